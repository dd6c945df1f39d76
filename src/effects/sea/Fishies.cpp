#include "effects/sea/Fishies.h"

#include "System/Globals.h"
#include "director/SharedStates.h"
#include "effects/common/ModelBounds.h"
#include "effects/common/SceneNodes.h"
#include "effects/edges/EdgeFilter.h"

#include "DX10Wrapper/Mesh.h"
#include "DX10Wrapper/Proxy.h"

#include <Vesk/SharedRandom.h>

#include <cstring>

namespace Demo
{
namespace
{
float SharedSignedUnit()
{
    return Vesk::SharedRandom::NextSignedUnit();
}

Vesk::Matrix4t<float> TransformOf(const Fishies::Instance& instance)
{
    Vesk::Matrix4t<float> transform;
    std::memcpy(transform.m, instance.transform, sizeof transform.m);
    return transform;
}
} // namespace

Fishies::Fishies()
{
    // Every step of the swim paints the fish white; they are white from the start, so a school drawn
    // before its first step is not black.
    for (int i = 0; i < School::kFishCount; ++i)
        instances.Add(Instance{{}, {1, 1, 1}});
    envMap = g_proxy->GetTexture2D("Data/env2.jpg", true, false);
    PlaceSchool(fish, SharedSignedUnit);

    mesh = FirstMesh("Data/minifish.psg");
    AddMatrixElements(mesh, "Transform");
    mesh->AddInstanceElement("Color", 0, DXGI_FORMAT_R32G32B32_FLOAT, 1, 64, 1);
    mesh->SetInstanceBuffer(1, instances.data, int(sizeof(Instance)), instances.Count());
    visibleInstances = instances;
    bounds = ReadNodeBounds("Data/minifish.psg")[0];
}

void Fishies::SwimTowards(float x, float y, float z)
{
    CatchUp(fish, simTime, g_time, Vesk::Vector3t<float>(x, y, z), SharedSignedUnit);
    for (int i = 0; i < fish.Count(); ++i)
    {
        const Vesk::Matrix4t<float> transform = FishTransform(fish[i], i, g_time);
        std::memcpy(instances[i].transform, transform.m, sizeof transform.m);
    }
    const int shown =
        GatherVisible(SharedCameraView(), instances, visibleInstances,
                      [&](const Instance& instance) { return Transformed(TransformOf(instance), bounds); });
    if (shown == 0)
        return;
    // The buffer keeps its full count, so it is rewritten in place; the draw takes the first `shown`.
    mesh->SetInstanceBuffer(1, visibleInstances.data, int(sizeof(Instance)), visibleInstances.Count());
    mesh->instanceCount = shown;
    edgeFilter->DrawInstances(mesh, envMap);
}

void Fishies::MoveAll(float x, float y, float z)
{
    const Vesk::Vector3t<float> offset(x, y, z);
    for (Fish& f : fish)
        f.position = f.position + offset;
}

} // namespace Demo
