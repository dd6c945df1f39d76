/*
 * Loads the sea scene's meshes, textures, relief and bounding spheres once, then draws its parts
 * each frame: every draw method culls against the shared camera view and passes what survives to
 * the edge filter. Floor tiles and weeds are laid out afresh around the camera every frame,
 * gathered into their visible arrays, and drawn from the first `shown` entries of those arrays.
 * The weed instances live in the global g_weeds, which the constructor zeroes and DrawWeedField
 * rewrites. LoadRelief must follow the creation of tileMesh and its RELIEF element.
 */
#include "effects/sea/SeaModels.h"

#include "System/Globals.h"
#include "director/SharedStates.h"
#include "effects/common/ModelBounds.h"
#include "effects/common/SceneNodes.h"
#include "effects/edges/EdgeFilter.h"
#include "effects/sea/SeaFloorRelief.h"

#include "DX10Wrapper/Mesh.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/Scene.h"

#include <Vesk/Camera.h>

#include <cmath>

// Filled with kWeedCount default weeds at static initialisation, because ScatterWeedField writes
// by index and wraps its ring at Count(), so it needs the full count up front.
Vesk::Array<Demo::Plante> g_weeds = []
{
    Vesk::Array<Demo::Plante> weeds;
    weeds.Reserve(Demo::SeaFloor::kWeedCount);
    for (int i = 0; i < Demo::SeaFloor::kWeedCount; ++i)
        weeds.Add(Demo::Plante{});
    return weeds;
}();

namespace
{
using Matrix = Vesk::Matrix4t<float>;

constexpr float kQuarterTurn = 1.5707964f;
constexpr int kReliefSlot = 2; // per-vertex, beside the model's own vertices and the tile instances

// What the shaders move beyond the models' own shapes. The floor's vertex shader lifts the ground
// by up to its kHeight (60) per unit of the displacement amount; the weed shader sways a point by
// up to 0.08 of its height along x and along y; the breathing pass moves a vertex 2 units along its
// normal, in the model's own units.
constexpr float kFloorLiftPerAmount = 60;
constexpr float kWeedSwayPerHeight = 0.08f * 1.4142136f;
constexpr float kBreath = 2;

BoundingSphere Grown(const BoundingSphere& sphere, float margin)
{
    return {sphere.centre, sphere.radius + margin};
}

DX10Wrapper::Texture2D* LoadTexture(const char* path)
{
    return g_proxy->GetTexture2D(path, true, false);
}

template <class T> void SetInstances(DX10Wrapper::Mesh* mesh, const Vesk::Array<T>& instances)
{
    mesh->SetInstanceBuffer(1, instances.data, int(sizeof(T)), instances.Count());
}

// The buffer keeps its full count, so it is rewritten in place; the draw takes the first `shown`.
template <class T> void SetInstances(DX10Wrapper::Mesh* mesh, const Vesk::Array<T>& instances, int shown)
{
    SetInstances(mesh, instances);
    mesh->instanceCount = shown;
}
} // namespace

SeaModels::SeaModels()
{
    // g_weeds is global, so a SeaModels built again starts from zeroed weeds rather than the
    // previous field.
    for (Demo::Plante& weed : g_weeds)
        weed = Demo::Plante{};

    weedMesh = FirstMesh("Data/plante.psg");
    weedMesh->AddInstanceElement("OFFSET", 0, DXGI_FORMAT_R32G32B32_FLOAT, 1, 0, 1);
    weedMesh->AddInstanceElement("COLOR", 0, DXGI_FORMAT_R32G32B32_FLOAT, 1, 12, 1);
    SetInstances(weedMesh, g_weeds);
    // visibleWeeds starts at the same count as g_weeds; the in-place rewrite in SetInstances
    // relies on the visible array keeping the buffer's full count.
    visibleWeeds = g_weeds;

    for (int i = 0; i < Demo::SeaFloor::kGrid * Demo::SeaFloor::kGrid; ++i)
        tileTransforms.Add(Matrix::Identity());
    // Same reasoning as for the weeds: the visible copy keeps the instance buffer's full count of
    // 25.
    visibleTiles = tileTransforms;
    tileMesh = FirstMesh("Data/chocolate.psg");
    AddMatrixElements(tileMesh, "TRANSFORM");
    // Slot 2 carries one Relief per model vertex; LoadRelief fills it from the same model's
    // positions, so the counts match.
    tileMesh->AddVertexElement("RELIEF", 0, DXGI_FORMAT_R32G32B32_FLOAT, kReliefSlot, 0);
    SetInstances(tileMesh, tileTransforms);

    sjefenScene = SceneWithNodes("Data/sjefen.psg", 5);
    DX10Wrapper::Scene* crash = SceneWithNodes("Data/crash/crash.psg", 3);
    squidlandScene = SceneWithNodes("Data/squidland.psg", 3);
    // Only the first three nodes of the wreck and of squidland are kept; SceneWithNodes is asked
    // for at least that many.
    for (int k = 0; k < 3; ++k)
    {
        crashMeshes[k] = crash->nodes[k].mesh;
        squidlandMeshes[k] = squidlandScene->nodes[k].mesh;
    }

    envMap = LoadTexture("Data/env.jpg");
    envMap2 = LoadTexture("Data/env2.jpg");
    envMap3 = LoadTexture("Data/env3.jpg");
    envMap4 = LoadTexture("Data/env4.jpg");
    dispMap = LoadTexture("Data/disp.jpg");
    LoadRelief();
    LoadBounds();
}

void SeaModels::LoadRelief()
{
    const Vesk::Array<Demo::Relief> relief =
        Demo::MeasureRelief(ReadNodePositions("Data/chocolate.psg", 0), *g_proxy->GetBitmap("Data/disp.jpg"));
    tileMesh->SetVertexBuffer(kReliefSlot, relief.data, int(sizeof(Demo::Relief)), relief.Count());
    // Remembers the vertex buffer the relief was measured under; DrawTiles compares it by pointer
    // to spot a rebuilt model.
    reliefMeasuredFor = tileMesh->GetVertexBuffer(0);
}

void SeaModels::LoadBounds()
{
    tileBounds = ReadNodeBounds("Data/chocolate.psg")[0];
    const BoundingSphere weed = ReadNodeBounds("Data/plante.psg")[0];
    // The sway grows with height, so the margin is taken at the sphere's top. For example,
    // centre.z 10 and radius 12 give a top of 22 and a margin of about 0.113 × 22 ≈ 2.5.
    weedBounds = Grown(weed, kWeedSwayPerHeight * (weed.centre.z + weed.radius));
    const Vesk::Array<BoundingSphere> crash = ReadNodeBounds("Data/crash/crash.psg");
    const Vesk::Array<BoundingSphere> squidland = ReadNodeBounds("Data/squidland.psg");
    const Vesk::Array<BoundingSphere> sjefen = ReadNodeBounds("Data/sjefen.psg");
    for (int k = 0; k < 3; ++k)
    {
        crashBounds[k] = crash[k];
        squidlandBounds[k] = squidland[k];
    }
    for (int k = 0; k < 5; ++k)
        sjefenBounds[k] = Grown(sjefen[k], kBreath);
}

void SeaModels::DrawTiles(float amount)
{
    const Vesk::Vector3t<float>& eye = Vesk::sharedCamera.position;
    Demo::LayTiles(eye.x, eye.y, tileTransforms.data);
    // A model built again while the demo runs brings new vertices: measure under them.
    if (tileMesh->GetVertexBuffer(0) != reliefMeasuredFor)
        LoadRelief();
    // fabs makes a negative amount enlarge the spheres as well; an amount of 0.5 gives a lift of
    // 30 units.
    const float lift = kFloorLiftPerAmount * std::fabs(amount);
    const int shown =
        GatherVisible(SharedCameraView(), tileTransforms, visibleTiles,
                      [&](const Matrix& tile) { return Grown(Transformed(tile, tileBounds), lift); });
    if (shown == 0)
        return;
    SetInstances(tileMesh, visibleTiles, shown);
    edgeFilter->DrawDisplacedInstances(tileMesh, envMap2, dispMap, amount);
}

void SeaModels::DrawWeedField()
{
    const Vesk::Vector3t<float>& eye = Vesk::sharedCamera.position;
    // The field is scattered again every frame; it only changes when the camera crosses into
    // another 500-unit cell.
    Demo::ScatterWeedField(eye.x, eye.y, g_weeds);
    const int shown = GatherVisible(SharedCameraView(), g_weeds, visibleWeeds,
                                    [&](const Demo::Plante& weed)
                                    {
                                        const Vesk::Vector3t<float> foot(weed.position[0], weed.position[1],
                                                                         weed.position[2]);
                                        // Weed instances are pure offsets with no scaling or
                                        // rotation, so the sphere is only moved to the weed's
                                        // foot.
                                        return BoundingSphere{weedBounds.centre + foot, weedBounds.radius};
                                    });
    if (shown == 0)
        return;
    SetInstances(weedMesh, visibleWeeds, shown);
    edgeFilter->DrawColoredInstances(weedMesh, envMap);
}

void SeaModels::DrawCrash()
{
    // The wreck is modelled Y-up: a quarter turn about X stands it on the sea bed.
    const Matrix world = Matrix::Rotation(1, 0, 0, kQuarterTurn) * Matrix::Scaling(2, 2, 2);
    DX10Wrapper::Texture2D* textures[3] = {envMap, envMap2, envMap3};
    const ViewFrustum view = SharedCameraView();
    for (int k = 0; k < 3; ++k)
        if (view.Touches(Transformed(world, crashBounds[k])))
            edgeFilter->DrawPlain(world, crashMeshes[k], textures[k]);
}

void SeaModels::DrawSquidland()
{
    const Matrix base = Matrix::Translation(200, 0, 10) * Matrix::Scaling(0.1f, 0.1f, 0.1f);
    DX10Wrapper::Texture2D* textures[3] = {envMap2, envMap, envMap3};
    const ViewFrustum view = SharedCameraView();
    for (int k = 0; k < 3; ++k)
    {
        // Each node's own transform sits under the shared placement, and its sphere is moved by
        // that same product.
        const Matrix world = base * squidlandScene->nodes[k].transform;
        if (view.Touches(Transformed(world, squidlandBounds[k])))
            edgeFilter->DrawPlain(world, squidlandMeshes[k], textures[k]);
    }
}

void SeaModels::DrawSjefen()
{
    // Body, fins, eyes and jaw breathe; the lure hangs still.
    const Matrix base = Matrix::Translation(0, -4000, 400) * Matrix::Scaling(0.8f, 0.8f, 0.8f);
    DX10Wrapper::Texture2D* textures[5] = {envMap2, envMap2, envMap4, envMap2, envMap};
    const ViewFrustum view = SharedCameraView();
    for (int k = 0; k < 5; ++k)
    {
        const DX10Wrapper::Scene::Node& node = sjefenScene->nodes[k];
        const Matrix world = base * node.transform;
        if (!view.Touches(Transformed(world, sjefenBounds[k])))
            continue;
        // Nodes 0 to 3 take the wobbling pass whose movement kBreath allows for; node 4, the lure,
        // is drawn plain.
        if (k < 4)
            edgeFilter->DrawWobble(world, node.mesh, textures[k]);
        else
            edgeFilter->DrawPlain(world, node.mesh, textures[k]);
    }
}
