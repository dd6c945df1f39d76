#include "effects/sea/SeaModels.h"

#include "effects/edges/EdgeFilter.h"
#include "effects/common/SceneNodes.h"
#include "director/SharedStates.h"
#include "System/Globals.h"

#include "DX10Wrapper/Mesh.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/Scene.h"

#include <Vesk/Camera.h>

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

DX10Wrapper::Texture2D* LoadTexture(const char* path)
{
    return g_proxy->GetTexture2D(path, true, false);
}

template <class T> void SetInstances(DX10Wrapper::Mesh* mesh, const Vesk::Array<T>& instances)
{
    mesh->SetInstanceBuffer(1, instances.data, int(sizeof(T)), instances.Count());
}
} // namespace

SeaModels::SeaModels()
{
    for (Demo::Plante& weed : g_weeds)
        weed = Demo::Plante{};

    weedMesh = FirstMesh("Data/plante.psg");
    weedMesh->AddInstanceElement("OFFSET", 0, DXGI_FORMAT_R32G32B32_FLOAT, 1, 0, 1);
    weedMesh->AddInstanceElement("COLOR", 0, DXGI_FORMAT_R32G32B32_FLOAT, 1, 12, 1);
    SetInstances(weedMesh, g_weeds);

    for (int i = 0; i < Demo::SeaFloor::kGrid * Demo::SeaFloor::kGrid; ++i)
        tileTransforms.Add(Matrix::Identity());
    tileMesh = FirstMesh("Data/chocolate.psg");
    AddMatrixElements(tileMesh, "TRANSFORM");
    SetInstances(tileMesh, tileTransforms);

    sjefenScene = SceneWithNodes("Data/sjefen.psg", 5);
    DX10Wrapper::Scene* crash = SceneWithNodes("Data/crash/crash.psg", 3);
    squidlandScene = SceneWithNodes("Data/squidland.psg", 3);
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
}

void SeaModels::DrawTiles(float amount)
{
    const Vesk::Vector3t<float>& eye = Vesk::sharedCamera.position;
    Demo::LayTiles(eye.x, eye.y, tileTransforms.data);
    SetInstances(tileMesh, tileTransforms);
    edgeFilter->DrawDisplacedInstances(tileMesh, envMap2, dispMap, amount);
}

void SeaModels::DrawWeedField()
{
    const Vesk::Vector3t<float>& eye = Vesk::sharedCamera.position;
    Demo::ScatterWeedField(eye.x, eye.y, g_weeds);
    SetInstances(weedMesh, g_weeds);
    edgeFilter->DrawColoredInstances(weedMesh, envMap);
}

void SeaModels::DrawCrash()
{
    // The wreck is modelled Y-up: a quarter turn about X stands it on the sea bed.
    const Matrix world = Matrix::Rotation(1, 0, 0, kQuarterTurn) * Matrix::Scaling(2, 2, 2);
    DX10Wrapper::Texture2D* textures[3] = {envMap, envMap2, envMap3};
    for (int k = 0; k < 3; ++k)
        edgeFilter->DrawPlain(world, crashMeshes[k], textures[k]);
}

void SeaModels::DrawSquidland()
{
    const Matrix base = Matrix::Translation(200, 0, 10) * Matrix::Scaling(0.1f, 0.1f, 0.1f);
    DX10Wrapper::Texture2D* textures[3] = {envMap2, envMap, envMap3};
    for (int k = 0; k < 3; ++k)
        edgeFilter->DrawPlain(base * squidlandScene->nodes[k].transform, squidlandMeshes[k], textures[k]);
}

void SeaModels::DrawSjefen()
{
    // Body, fins, eyes and jaw breathe; the lure hangs still.
    const Matrix base = Matrix::Translation(0, -4000, 400) * Matrix::Scaling(0.8f, 0.8f, 0.8f);
    DX10Wrapper::Texture2D* textures[5] = {envMap2, envMap2, envMap4, envMap2, envMap};
    for (int k = 0; k < 5; ++k)
    {
        const DX10Wrapper::Scene::Node& node = sjefenScene->nodes[k];
        if (k < 4)
            edgeFilter->DrawWobble(base * node.transform, node.mesh, textures[k]);
        else
            edgeFilter->DrawPlain(base * node.transform, node.mesh, textures[k]);
    }
}
