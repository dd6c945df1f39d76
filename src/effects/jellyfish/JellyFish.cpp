#include "effects/jellyfish/JellyFish.h"

#include "effects/edges/EdgeFilter.h"
#include "effects/common/LitCamera.h"
#include "effects/common/SceneNodes.h"
#include "director/SharedStates.h"
#include "System/Globals.h"
#include "effects/jellyfish/ThreadMesh.h"

#include "DX10Wrapper/Drawable.h"
#include "DX10Wrapper/DrawableScene.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/Texture2D.h"

#include <Vesk/Camera.h>
#include <Vesk/Exception.h>
#include <Vesk/Managed.h>
#include <Vesk/PsgScene.h>
#include <Vesk/Stream.h>
#include <sync/SyncValue.h>

#include <memory>

namespace
{
// The bell's shader squeezes its rim, lifts its top and sways its arms by a few units; the
// threads' shader widens them by up to 0.0012 of the distance (12 units at the far plane).
constexpr float kBellMotionMargin = 10;
constexpr float kThreadWidthMargin = 15;

constexpr const char* kBellModel = "Data/jelly/jelly.psg";
constexpr const char* kThreadModel = "Data/jelly/threads.psg";

std::unique_ptr<DX10Wrapper::DrawableScene> LoadBell(const char* programFile, BOOL depthTest)
{
    auto bell = std::make_unique<DX10Wrapper::DrawableScene>(g_device, SceneWithNodes(kBellModel, 1),
                                                             g_proxy->GetProgram(programFile, false));
    RenderState& state = bell->nodes[0].drawable->renderState;
    state.depthStencilDesc.DepthEnable = depthTest;
    state.depthStencilDesc.DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ALL;
    state.depthStencilDesc.DepthFunc = D3D10_COMPARISON_LESS;
    state.SetAdditiveBlending();
    return bell;
}

// The model at the archive path as a Psg scene, read through the proxy's checks: the jellyfish keeps its
// vertices on the CPU.
Vesk::PsgScene* ReadModel(const char* path)
{
    return g_proxy->ReadScene(path);
}

// What every pass of a jellyfish shares: the camera and the light.
void SetView(Drawable& pass, const Vesk::Matrix4t<float>& viewProj)
{
    SetCameraAndLight(pass, viewProj);
    pass.SetSampler("S", linearClampSampler);
}
} // namespace

JellyFish::JellyFish(int)
{
    LoadThreads();
    LoadBellBounds();
    body = LoadBell("Data/jelly/jelly.hlsl", FALSE);
    body2 = LoadBell("Data/jelly/jelly2.hlsl", TRUE);

    threadDrawable =
        std::make_unique<Drawable>(g_device, g_proxy->GetProgram("Data/jelly/threads.hlsl", false));
    DX10Wrapper::Mesh& mesh = *threadDrawable->mesh;
    mesh.AddVertexElement("Position", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0);
    mesh.AddVertexElement("Normal", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12);
    mesh.SetIndexBuffer(motion.threadIndices.data, 2, motion.threadIndices.Count());
    mesh.SetVertexBuffer(0, motion.threadVertices.data, sizeof(Vertex), motion.threadVertices.Count());
    mesh.topology = D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST;
    threadDrawable->renderState.depthStencilDesc.DepthEnable = TRUE;
    threadDrawable->renderState.depthStencilDesc.DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ALL;
    threadDrawable->renderState.depthStencilDesc.DepthFunc = D3D10_COMPARISON_LESS;

    bodyEnvMap = g_proxy->GetTexture2D("Data/env2.jpg", true, false);
    threadEnvMap = g_proxy->GetTexture2D("Data/env2.jpg", true, false);
}

JellyFish::~JellyFish() = default;

void JellyFish::LoadThreads()
{
    const Vesk::Array<Vesk::Vector3t<float>> points = ParseAttachmentPoints(kThreadAttachmentText);
    DX10Wrapper::NamingPath(kThreadModel,
                            [&]
                            {
                                Vesk::Array<Vertex> vertices;
                                Vesk::Array<unsigned short> indices;
                                {
                                    Vesk::Managed<Vesk::PsgScene> scene(ReadModel(kThreadModel));
                                    ReadThreadMesh(*scene, vertices, indices);
                                }
                                motion.AttachThreads(vertices, indices, points);
                            });
}

void JellyFish::LoadBellBounds()
{
    Vesk::Array<Vertex> vertices;
    DX10Wrapper::NamingPath(kBellModel,
                            [&]
                            {
                                Vesk::Managed<Vesk::PsgScene> scene(ReadModel(kBellModel));
                                ReadMeshPositions(*scene, "bell", vertices);
                            });
    bellBounds = SphereAround(vertices.data, vertices.Count(), sizeof(Vertex));
    bellBounds.radius += kBellMotionMargin;
}

void JellyFish::Draw()
{
    motion.Update(GetSyncValue(kJellyTimeTrack, g_row), g_frameDelta);
    threadDrawable->mesh->SetVertexBuffer(0, motion.threadVertices.data, sizeof(Vertex),
                                          motion.threadVertices.Count());
    edgeFilter->BindTargets();
    const Vesk::Matrix4t<float> viewProj = Vesk::sharedCamera.Projection() * Vesk::sharedCamera.View();
    const ViewFrustum view(viewProj);
    for (int i = 0; i < JellyMotion::kPlacements; ++i)
        DrawPlacement(motion.Placement(i), viewProj, view);
}

void JellyFish::DrawPlacement(const Vesk::Matrix4t<float>& placement, const Vesk::Matrix4t<float>& viewProj,
                              const ViewFrustum& view)
{
    // The thread vertices are in the world already: only the placement moves them.
    BoundingSphere threads = Transformed(placement, motion.threadBounds);
    threads.radius += kThreadWidthMargin;
    if (view.Touches(threads))
    {
        SetView(*threadDrawable, viewProj);
        threadDrawable->SetMatrix("World", placement.m);
        threadDrawable->SetTexture("EnvMap", threadEnvMap->GetResourceView());
        threadDrawable->Draw();
    }

    // Both bells come from one scene, so the first bell's node transform serves the second too.
    const Vesk::Matrix4t<float> bellWorld = placement * motion.world * body->nodes[0].transform;
    if (!view.Touches(Transformed(bellWorld, bellBounds)))
        return;
    const float bellTime = static_cast<float>(g_time - motion.params[3]);
    // The glow's shader adds its light twice over in one draw: drawing it twice would cost the
    // bell's whole area again for the same sum.
    for (Drawable* bell : {body->nodes[0].drawable, body2->nodes[0].drawable})
    {
        SetView(*bell, viewProj);
        bell->SetMatrix("World", bellWorld.m);
        bell->SetFloat("Time", bellTime);
        bell->SetTexture("EnvMap", bodyEnvMap->GetResourceView());
        bell->Draw();
    }
}
