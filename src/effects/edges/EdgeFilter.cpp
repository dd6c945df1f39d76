/*
 * Renders models into scene-sized colour and normal targets at once, sharing the main target's
 * depth. Compose then finds edges in the normals and merges them with the colour into the main
 * target. Each Draw* method sets its pass's camera and textures, binds both targets, draws, and
 * binds the main target back, so other effects drawing in between see the main target. Clear
 * empties the two targets; Compose reads what the draws since then left in them. Every mesh pass
 * copies the depth, rasterizer and blend states prepared once on meshPass.
 */
#include "effects/edges/EdgeFilter.h"

#include "director/SharedStates.h"
#include "System/Globals.h"
#include "System/RenderTarget2D.h"

#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/Texture2D.h"

#include <Vesk/Camera.h>

namespace
{
// The find, blur and merge passes run from y = 1 at the bottom to y = -1 at the top.
constexpr float kFlippedScreen[4] = {-1, 1, 1, -1};

RenderTarget2D* SceneTarget(DXGI_FORMAT format, int width, int height)
{
    return new RenderTarget2D(g_device->GetDevice(), format, width, height, true, false, DXGI_FORMAT_D32_FLOAT);
}

// Binds a single target with its own viewport; full-screen passes give no depth view, and
// restoring the main target gives its depth.
void BindAlone(RenderTarget2D* target, ID3D10DepthStencilView* depth)
{
    ID3D10Device* device = g_device->GetDevice();
    device->OMSetRenderTargets(1, &target->targetView, depth);
    device->RSSetViewports(1, &target->viewport);
}
} // namespace

// blendedPass loads the same program as plainPass but is its own Drawable, so its blend state can
// differ. The find and merge passes get the flipped screen corners.
EdgeFilter::EdgeFilter(int width, int height)
    : meshPass("Data/edgefilter/edgemesh.hlsl", false),
      plainPass("Data/edgefilter/edgemesh_plain.hlsl", false),
      instancedPass("Data/edgefilter/edgemesh_plain_instanced.hlsl", false),
      coloredPass("Data/edgefilter/edgemesh_plain_instanced_colored.hlsl", false),
      displacedPass("Data/edgefilter/edgemesh_plain_instanced_displaced.hlsl", false),
      wobblePass("Data/edgefilter/edgemesh_plain_wobble.hlsl", false),
      blendedPass("Data/edgefilter/edgemesh_plain.hlsl", false),
      findPass(kFlippedScreen, "Data/edgefilter/findblurredges.hlsl", false),
      mergePass(kFlippedScreen, "Data/edgefilter/mergeblurrededges.hlsl", false)
{
    normalTarget = SceneTarget(DXGI_FORMAT_R8G8B8A8_UNORM, width, height);
    colorTarget = SceneTarget(DXGI_FORMAT_R8G8B8A8_UNORM, width, height);
    // The edge target holds one channel, the edge strength that the merge pass reads.
    edgeTarget = SceneTarget(DXGI_FORMAT_R8_UNORM, width, height);
    SetUpMeshStates();
}

void EdgeFilter::SetUpMeshStates()
{
    // meshPass's states serve as the template: depth tested and written with LESS, and no culling.
    RenderState& shared = meshPass.renderState;
    shared.depthStencilDesc.DepthEnable = TRUE;
    shared.depthStencilDesc.DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ALL;
    shared.depthStencilDesc.DepthFunc = D3D10_COMPARISON_LESS;
    shared.rasterizerDesc.CullMode = D3D10_CULL_NONE;
    // Copied once here, so later changes to meshPass's states do not reach the other passes.
    for (Drawable* pass : {&plainPass, &wobblePass, &instancedPass, &coloredPass, &displacedPass, &blendedPass})
    {
        pass->renderState.blendDesc = shared.blendDesc;
        pass->renderState.rasterizerDesc = shared.rasterizerDesc;
        pass->renderState.depthStencilDesc = shared.depthStencilDesc;
    }
    // Colour is the source plus the destination times one minus the source. For example, 0.5 over
    // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. Alpha uses one minus the source alpha instead.
    D3D10_BLEND_DESC& blend = blendedPass.renderState.blendDesc;
    blend.BlendEnable[0] = TRUE;
    blend.SrcBlend = D3D10_BLEND_ONE;
    blend.DestBlend = D3D10_BLEND_INV_SRC_COLOR;
    blend.BlendOp = D3D10_BLEND_OP_ADD;
    blend.SrcBlendAlpha = D3D10_BLEND_ONE;
    blend.DestBlendAlpha = D3D10_BLEND_INV_SRC_ALPHA;
}

void EdgeFilter::Clear()
{
    // Only the two colour targets are cleared; the depth the models test against is the main
    // target's and is left as it is.
    const float black[4] = {0, 0, 0, 1};
    ID3D10Device* device = g_device->GetDevice();
    device->ClearRenderTargetView(colorTarget->targetView, black);
    device->ClearRenderTargetView(normalTarget->targetView, black);
}

void EdgeFilter::BindTargets()
{
    // Render target 0 gets colour and 1 gets normals, in the order of the programs' outputs. The
    // main depth view is bound so the models are hidden by what the main target already holds.
    ID3D10RenderTargetView* targets[2] = {colorTarget->targetView, normalTarget->targetView};
    ID3D10Device* device = g_device->GetDevice();
    device->OMSetRenderTargets(2, targets, g_mainTarget->depthView);
    device->RSSetViewports(1, &g_mainTarget->viewport);
}

void EdgeFilter::SetCamera(Drawable& pass, bool withView)
{
    // One view matrix serves both ViewProj and, for the instanced passes, View.
    const Vesk::Matrix4t<float> view = Vesk::sharedCamera.View();
    const Vesk::Matrix4t<float> viewProj = Vesk::sharedCamera.Projection() * view;
    pass.SetMatrix("ViewProj", viewProj.m);
    if (withView)
        pass.SetMatrix("View", view.m);
}

void EdgeFilter::DrawMeshPass(Drawable& pass, DX10Wrapper::Mesh* mesh, bool instanced)
{
    BindTargets();
    if (instanced)
        pass.DrawInstanced(mesh);
    else
        pass.Draw(mesh);
    // The main target is restored after every draw, so nothing afterwards writes into the colour
    // or normal targets by accident.
    BindAlone(g_mainTarget, g_mainTarget->depthView);
}

void EdgeFilter::DrawPlaced(Drawable& pass, const Vesk::Matrix4t<float>& world, DX10Wrapper::Mesh* mesh,
                            DX10Wrapper::Texture2D* envMap)
{
    SetCamera(pass, false);
    // View times world gives the model-to-view transform; World is set as well for the programs
    // that need world space.
    const Vesk::Matrix4t<float> worldView = Vesk::sharedCamera.View() * world;
    pass.SetMatrix("WorldView", worldView.m);
    pass.SetMatrix("World", world.m);
    pass.SetTexture("EnvMap", envMap->GetResourceView());
    pass.SetSampler("EnvSampler", linearClampSampler);
    DrawMeshPass(pass, mesh, false);
}

void EdgeFilter::DrawPlain(const Vesk::Matrix4t<float>& world, DX10Wrapper::Mesh* mesh, DX10Wrapper::Texture2D* envMap)
{
    DrawPlaced(plainPass, world, mesh, envMap);
}

void EdgeFilter::DrawWobble(const Vesk::Matrix4t<float>& world, DX10Wrapper::Mesh* mesh, DX10Wrapper::Texture2D* envMap)
{
    // The wobble pass alone takes the time before the shared placing code draws it.
    wobblePass.SetFloat("Time", float(g_time));
    DrawPlaced(wobblePass, world, mesh, envMap);
}

void EdgeFilter::DrawColoredInstances(DX10Wrapper::Mesh* mesh, DX10Wrapper::Texture2D* envMap)
{
    SetCamera(coloredPass, true);
    coloredPass.SetTexture("EnvMap", envMap->GetResourceView());
    coloredPass.SetSampler("EnvSampler", linearClampSampler);
    coloredPass.SetFloat("Time", float(g_time));
    DrawMeshPass(coloredPass, mesh, true);
}

void EdgeFilter::DrawDisplacedInstances(DX10Wrapper::Mesh* mesh, DX10Wrapper::Texture2D* envMap,
                                        DX10Wrapper::Texture2D* dispMap, float amount)
{
    SetCamera(displacedPass, true);
    displacedPass.SetFloat("Displace", amount);
    displacedPass.SetTexture("EnvMap", envMap->GetResourceView());
    displacedPass.SetTexture("DispMap", dispMap->GetResourceView());
    // The displaced pass samples with wrap, while the other passes clamp.
    displacedPass.SetSampler("EnvSampler", linearWrapSampler);
    DrawMeshPass(displacedPass, mesh, true);
}

void EdgeFilter::DrawInstances(DX10Wrapper::Mesh* mesh, DX10Wrapper::Texture2D* envMap)
{
    SetCamera(instancedPass, true);
    instancedPass.SetTexture("EnvMap", envMap->GetResourceView());
    instancedPass.SetSampler("EnvSampler", linearClampSampler);
    instancedPass.SetFloat("Time", float(g_time));
    DrawMeshPass(instancedPass, mesh, true);
}

void EdgeFilter::DrawInto(RenderTarget2D* target, Drawable& pass)
{
    // No depth is bound, so a full-screen pass is never rejected by the scene's depth.
    BindAlone(target, nullptr);
    pass.Draw(nullptr);
}

void EdgeFilter::Compose()
{
    // Two passes: edges found and softened across, then softened down and merged. The kernel is
    // the five-tap binomial that two three-tap blurs each way would make, without the four passes.
    findPass.SetTexture("NormalMap", normalTarget->view);
    // Point sampling keeps neighbouring normals from being averaged before the edges are found.
    findPass.SetSampler("NormalSampler", pointClampSampler);
    DrawInto(edgeTarget, findPass);

    // The main target and its depth are bound again before merging, because the find pass left the
    // edge target bound with no depth.
    BindAlone(g_mainTarget, g_mainTarget->depthView);
    mergePass.SetTexture("EdgeMap", edgeTarget->view);
    mergePass.SetTexture("ColorMap", colorTarget->view);
    mergePass.SetSampler("TexSampler", pointClampSampler);
    mergePass.Draw(nullptr);
}
