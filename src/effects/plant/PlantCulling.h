// Which of the plant's segments can show this frame. Each segment is bounded by a sphere around it
// as the plant's vertex stage shapes it (unrolled, widened, swollen, lifted by its birth, twisted
// and swayed), so that a segment wholly outside the view is not handed to the rasterizer at all.
// Conservative: the bounds take the largest each shaping can do, so no visible segment is lost.
#pragma once

#include "effects/common/ViewFrustum.h"
#include "effects/plant/PlantGrowth.h"

#include <Vesk/Array.h>
#include <Vesk/Matrix4.h>

#include <vector>

namespace Demo
{

// A segment model's extent: from its root along +X, and around that axis.
struct SegmentExtent
{
    float alongMin = 0, alongMax = 0; // always reaching back to the root at 0
    float around = 0;
};

SegmentExtent ExtentOf(const Vesk::Array<Vesk::Vector3t<float>>& positions);

// This frame's shaping values, as the plant's shader receives them.
struct PlantShape
{
    Vesk::Matrix4t<float> world;
    Vesk::Vector3t<float> eye;
    float twist = 0, pulse = 0, displace = 0, time = 0;
};

BoundingSphere SegmentBounds(const Key& key, const SegmentExtent& extent, const PlantShape& shape);

// Copies those of the first `born` keys that touch the view, in their order, to the front of
// `visible` (which keeps the keys' count, so its instance buffer is rewritten in place), and
// returns how many.
int GatherVisibleSegments(const ViewFrustum& view, const std::vector<Key>& keys, int born,
                          const SegmentExtent& extent, const PlantShape& shape, std::vector<Key>& visible);

} // namespace Demo
