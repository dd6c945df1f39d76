/*
 * Grows the plant once at construction. Its segments are grouped by depth, sorted by birth, and
 * each non-empty depth gets its own instanced scene. The vectors nodes, scenes, births, models,
 * keys, visible, extents and extentsMeasuredFor share one index k. Empty depths are skipped, so k
 * is not always the depth. Each frame, Draw first measures the segment models again if a vertex
 * buffer changed. It then reads the shaping tracks and counts the segments born by the grow value.
 * If culling is on, it keeps only those that touch the view, and it issues one instanced draw per
 * node.
 */
#include "effects/plant/GrowingPlant.h"

#include "effects/edges/EdgeFilter.h"
#include "effects/common/LitCamera.h"
#include "effects/common/ModelBounds.h"
#include "effects/plant/PlantBirths.h"
#include "effects/plant/PlantGrowth.h"
#include "effects/common/SceneNodes.h"
#include "director/SharedStates.h"
#include "director/Tracks.h"
#include "System/Globals.h"

#include "DX10Wrapper/Drawable.h"
#include "DX10Wrapper/Mesh.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/Scene.h"
#include "DX10Wrapper/Texture2D.h"

#include <Vesk/Camera.h>
#include <Vesk/SharedRandom.h>
#include <sync/SyncValue.h>

#include <cstdio>

namespace
{
// The segment model of each branch depth: trunk, stem, twig, leaf.
constexpr const char* kModels[Demo::kPlantDepths] = {"Data/plante/ding2.psg", "Data/plante/ding1.psg",
                                                     "Data/plante/ding0.psg", "Data/plante/ding4.psg"};
// Slot 0 is read as the vertex buffer (see MeasureSegments); the per-instance Keys go in slot 1.
constexpr int kInstanceSlot = 1;

// Tracks are cached by the address of their name, so each name is one object.
constexpr const char* kGrowTrack = Tracks::PGrow;
constexpr const char* kTwistTrack = Tracks::PTwist;
constexpr const char* kPulseTrack = Tracks::PPulse;
constexpr const char* kDisplaceTrack = Tracks::Displace;

// The diagnostic the plant leaves on standard output: how many segments it grew.
void ReportSegmentCount(int count)
{
    // Flushed so the count appears at once even when standard output is buffered.
    std::printf("%d\n", count);
    std::fflush(stdout);
}

std::unique_ptr<DX10Wrapper::DrawableScene> BuildScene(const char* model, const std::vector<Demo::Key>& keys)
{
    DX10Wrapper::Scene* scene = SceneWithNodes(model, 1);
    DX10Wrapper::Mesh* mesh = scene->nodes[0].mesh;
    // Transform is four float4 rows at byte offsets 0, 16, 32 and 48, and Time sits at 64.
    // Together they match Key's 16 floats followed by time, a stride of 68.
    for (int row = 0; row < 4; ++row)
        mesh->AddInstanceElement("Transform", row, DXGI_FORMAT_R32G32B32A32_FLOAT, kInstanceSlot, 16 * row,
                                 1);
    mesh->AddInstanceElement("Time", 0, DXGI_FORMAT_R32_FLOAT, kInstanceSlot, 64, 1);
    // The buffer is created with every key of the depth. Later uploads keep that count and only
    // change which keys come first.
    mesh->SetInstanceBuffer(kInstanceSlot, keys.data(), sizeof(Demo::Key), int(keys.size()), 0);
    return std::make_unique<DX10Wrapper::DrawableScene>(
        g_device, scene, g_proxy->GetProgram("Data/plante/plante.hlsl", false));
}
} // namespace

GrowingPlant::GrowingPlant()
{
    // Both Grow and Group draw from the shared generator, and Group takes one value per segment.
    Demo::PlantGrowth growth(Vesk::SharedRandom::Next);
    const Vesk::Array<Demo::KeyMeta> segments = growth.Grow();
    ReportSegmentCount(segments.Count());
    Demo::PlantGroups groups = growth.Group(segments);
    for (int depth = 0; depth < Demo::kPlantDepths; ++depth)
        if (!groups[depth].empty())
        {
            // In order of birth, so that the segments not yet born are the end of the buffer.
            Demo::SortByBirth(groups[depth]);
            // Taken after the sort, so each births list is ascending, as ShownCount's
            // partition_point requires.
            births.push_back(Demo::BirthTimes(groups[depth]));
            scenes.push_back(BuildScene(kModels[depth], groups[depth]));
            nodes.Add(scenes.back()->nodes[0]);
            models.push_back(kModels[depth]);
            keys.push_back(groups[depth]);
        }
    // visible starts as a full copy, so each list has as many entries as keys.
    // GatherVisibleSegments then overwrites its front without resizing it.
    visible = keys;
    // Must come after nodes and models are filled, since it walks both.
    MeasureSegments();
    envMap = g_proxy->GetTexture2D("Data/env.jpg", true, false);
    dispMap = g_proxy->GetTexture2D("Data/disp.jpg", true, false);
}

void GrowingPlant::MeasureSegments()
{
    extents.clear();
    extentsMeasuredFor.clear();
    for (int k = 0; k < nodes.Count(); ++k)
    {
        extents.push_back(Demo::ExtentOf(ReadNodePositions(models[std::size_t(k)], 0)));
        // The buffer's address is stored so that Draw can detect a model that was built anew.
        extentsMeasuredFor.push_back(nodes[k].drawable->mesh->GetVertexBuffer(0));
    }
}

// Of the born segments, those that can reach the view, written to the front of the node's
// instance buffer.
int GrowingPlant::DrawnInstances(int node, int born, const Demo::PlantShape& shape, const ViewFrustum& view)
{
    DX10Wrapper::Mesh& mesh = *nodes[node].drawable->mesh;
    const std::size_t k = std::size_t(node);
    // With culling off, the full key list is uploaded again, which replaces any culled order left
    // from an earlier frame.
    if (!cullOutsideView)
    {
        mesh.SetInstanceBuffer(kInstanceSlot, keys[k].data(), sizeof(Demo::Key), int(keys[k].size()));
        return born;
    }
    // When no segment is kept, the upload is skipped; Draw sees 0 and skips this node.
    const int kept = Demo::GatherVisibleSegments(view, keys[k], born, extents[k], shape, visible[k]);
    if (kept > 0)
        mesh.SetInstanceBuffer(kInstanceSlot, visible[k].data(), sizeof(Demo::Key), int(visible[k].size()));
    return kept;
}

void GrowingPlant::Draw()
{
    edgeFilter->BindTargets();
    // One changed buffer is enough to measure every node again, which is why the loop stops after
    // the first.
    for (int k = 0; k < nodes.Count(); ++k)
        if (nodes[k].drawable->mesh->GetVertexBuffer(0) != extentsMeasuredFor[std::size_t(k)])
        {
            MeasureSegments();
            break;
        }
    Demo::PlantShape shape;
    shape.twist = GetSyncValue(kTwistTrack, g_row);
    shape.pulse = GetSyncValue(kPulseTrack, g_row);
    shape.displace = GetSyncValue(kDisplaceTrack, g_row);
    shape.time = float(g_time);
    shape.eye = Vesk::sharedCamera.position;
    // Drives both how many segments are born (through ShownCount) and the shader's GrowTime.
    const float grow = GetSyncValue(kGrowTrack, g_row);
    const ViewFrustum view = SharedCameraView();
    drawnSegments = 0;
    for (int k = 0; k < nodes.Count(); ++k)
    {
        DX10Wrapper::DrawableScene::Node& node = nodes[k];
        Drawable& pass = *node.drawable;
        // Each node's own transform goes into the culling shape, so its bounds land in world
        // space.
        shape.world = node.transform;
        // Segments not yet born would be shaded only to collapse to nothing: draw the born ones.
        const int shown = DrawnInstances(k, Demo::ShownCount(births[std::size_t(k)], grow), shape, view);
        if (shown == 0)
            continue;
        drawnSegments += shown;
        // Only the first shown instances of the buffer are drawn.
        pass.mesh->instanceCount = shown;
        pass.SetTexture("DispMap", dispMap->GetResourceView());
        pass.SetTexture("EnvMap", envMap->GetResourceView());
        SetCameraAndLight(pass);
        pass.SetMatrix("World", node.transform.m);
        pass.SetFloat("GrowTime", grow);
        pass.SetFloat("Twist", shape.twist);
        pass.SetFloat("Pulse", shape.pulse);
        pass.SetFloat("Time", shape.time);
        pass.SetFloat("Displace", shape.displace);
        pass.SetSampler("S", linearWrapSampler);
        // Depth testing with writes and a less-than test is set on every draw.
        pass.renderState.depthStencilDesc.DepthEnable = TRUE;
        pass.renderState.depthStencilDesc.DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ALL;
        pass.renderState.depthStencilDesc.DepthFunc = D3D10_COMPARISON_LESS;
        pass.DrawInstanced(nullptr);
    }
}
