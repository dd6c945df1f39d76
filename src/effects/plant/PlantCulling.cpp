/*
 * Bounds each plant segment with a sphere as large as the plant shader can deform it, and keeps
 * the born segments that touch the view. ExtentOf measures a segment model's length along X and
 * its reach around that axis. SegmentBounds builds a local sphere from the extent, widened by
 * thickness, distance and pulse. It carries that sphere through the key's frame, lifts it by birth
 * time and moves it into world space. Finally it adds slack for the twist and the sideways sway.
 * GatherVisibleSegments tests the born keys in order and packs the survivors to the front of the
 * output.
 */
#include "effects/plant/PlantCulling.h"

#include <Vesk/Trig.h>

#include <algorithm>
#include <cmath>

namespace Demo
{
namespace
{
// The plant shader's shaping constants (Data/plante/plante.hlsl): keep them equal.
constexpr float kGirth = 2.2f;
constexpr float kMostGirth = 3.5f;
constexpr float kNearDepth = 120.0f;
constexpr float kLeafReach = 2.2f;
constexpr float kRootWidening = 1.15f;
constexpr float kPulseSwell = 0.9f;
constexpr float kRisePerTime = 7.0f;
constexpr float kLongestStepTime = 0.1f;
constexpr float kSwayPerHeight = 0.35f;
constexpr float kMostCurrent = 0.75f * 1.41421356f; // both components of the height map less 0.25
constexpr float kTwistWobble = 1.3f;
constexpr float kTwistPerReach = 0.004f, kTwistPerHeight = 0.01f;

using Vector = Vesk::Vector3t<float>;

Vector Apply(const Vesk::Matrix4t<float>& m, const Vector& p)
{
    // With w set to 1 the translation applies, and the result's xyz is taken without dividing by
    // w.
    const Vesk::Vector4t<float> q = m.Transform({p.x, p.y, p.z, 1});
    return {q.x, q.y, q.z};
}

float LargestScale(const float* m)
{
    float scale = 0;
    for (int column = 0; column < 3; ++column)
        scale = std::max(scale, Vector(m[4 * column], m[4 * column + 1], m[4 * column + 2]).Length());
    return scale;
}

float Saturate(float x) { return std::clamp(x, 0.0f, 1.0f); }

// The segment in its own frame, as large as the shader can make it.
BoundingSphere LocalBounds(const Key& key, const SegmentExtent& extent, const PlantShape& shape)
{
    // The length of the key's X axis, which carries the scale its branch was grown with.
    const float thickness = Vector(key.transform[0], key.transform[1], key.transform[2]).Length();
    const Vector root = Apply(shape.world, {key.transform[12], key.transform[13], key.transform[14]});
    // far is at least 1 and grows past kNearDepth. An eye 480 away gives far 4, which doubles the
    // girth.
    const float far = std::max(1.0f, (root - shape.eye).Length() / kNearDepth);
    // Thickness 1 gives 2.2. Thickness 0.25 gives 4.4, which is capped at 3.5.
    const float girth = std::min(kGirth / std::sqrt(thickness), kMostGirth) * std::sqrt(far);
    // Thickness 0.3 or more gives reach 1. Thickness 0.175 or less saturates to kLeafReach, 2.2.
    const float reach = 1.0f + (kLeafReach - 1.0f) * Saturate((0.3f - thickness) * 8.0f);
    const float swell = 1.0f + kPulseSwell * std::fabs(shape.pulse);
    const float halfLength = 0.5f * (extent.alongMax - extent.alongMin) * reach;
    const float around = extent.around * swell * girth * kRootWidening;
    // For alongMin 0, alongMax 2, reach 1, around 0.5 and no pulse, girth 2.2 gives around 1.265
    // and halfLength 1. The radius is then sqrt(1 + 1.6), about 1.61.
    return {{0.5f * (extent.alongMin + extent.alongMax) * reach, 0, 0},
            std::sqrt(halfLength * halfLength + around * around)};
}
} // namespace

SegmentExtent ExtentOf(const Vesk::Array<Vesk::Vector3t<float>>& positions)
{
    // With no positions, the extent stays all zero and the local sphere has radius 0 at the root.
    SegmentExtent extent;
    for (const Vector& p : positions)
    {
        extent.alongMin = std::min(extent.alongMin, p.x);
        extent.alongMax = std::max(extent.alongMax, p.x);
        // The farthest any vertex lies from the X axis.
        extent.around = std::max(extent.around, std::sqrt(p.y * p.y + p.z * p.z));
    }
    return extent;
}

BoundingSphere SegmentBounds(const Key& key, const SegmentExtent& extent, const PlantShape& shape)
{
    Vesk::Matrix4t<float> frame;
    std::copy(key.transform, key.transform + 16, frame.m);
    BoundingSphere inPlant = Transformed(frame, LocalBounds(key, extent, shape));
    // Lifted by kRisePerTime per unit of birth time. The radius gains 7 * 0.1 = 0.7 to cover the
    // shader's step.
    inPlant.centre.z += kRisePerTime * key.time;
    inPlant.radius += kRisePerTime * kLongestStepTime;
    BoundingSphere sphere = Transformed(shape.world, inPlant);

    // The twist turns the plant about its upright axis by an angle that grows with reach and height.
    Vector& c = sphere.centre;
    const float r = sphere.radius;
    // Distance from the upright axis, which is what the twist angle grows with.
    const float reachOut = std::sqrt(c.x * c.x + c.y * c.y);
    const float wobble = 1.0f + 0.3f * Vesk::Sin(shape.time * 0.6f);
    const float angle = shape.twist * (kTwistPerReach * reachOut + kTwistPerHeight * c.z) * wobble;
    // The centre turns by its own angle, but other points of the sphere sit at other reaches and
    // heights. The radius grows in proportion to r, with the wobble bounded by its largest value,
    // 1 + 0.3 = kTwistWobble.
    const float spread = std::fabs(shape.twist) * (kTwistPerReach + kTwistPerHeight) * kTwistWobble * r;
    const float cosine = Vesk::Cos(angle), sine = Vesk::Sin(angle);
    c = {cosine * c.x - sine * c.y, sine * c.x + cosine * c.y, c.z};
    sphere.radius += (reachOut + r) * spread;
    // The current pushes it sideways, more the higher it reaches.
    sphere.radius += kMostCurrent * std::fabs(shape.displace) * kSwayPerHeight * (std::fabs(c.z) + r);
    return sphere;
}

int GatherVisibleSegments(const ViewFrustum& view, const std::vector<Key>& keys, int born,
                          const SegmentExtent& extent, const PlantShape& shape, std::vector<Key>& visible)
{
    int kept = 0;
    // Only the first born keys are tested, and visible must hold at least that many entries.
    for (int i = 0; i < born; ++i)
        if (view.Touches(SegmentBounds(keys[std::size_t(i)], extent, shape)))
            visible[std::size_t(kept++)] = keys[std::size_t(i)];
    return kept;
}

} // namespace Demo
