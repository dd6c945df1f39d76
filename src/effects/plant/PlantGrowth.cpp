#include "effects/plant/PlantGrowth.h"

#include <Vesk/SharedRandom.h>
#include <Vesk/Vector3.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Demo
{
namespace
{
using Matrix = Vesk::Matrix4t<float>;

// The base turn of a segment about its X, Y and Z axes, by depth. The trunk turns about Z only, so
// it stays flat on the floor.
constexpr float kBranchAngles[kPlantDepths][3] = {
    {0.0f, 0.0f, 0.2f},
    {0.1f, 0.1f, 0.0f},
    {0.1f, 0.1f, 0.0f},
    {0.1f, 0.1f, 0.1f},
};

constexpr float kSegmentLength = 2.0f;
constexpr float kFirstSegmentLength = 4.0f;
constexpr float kFirstSegmentTurn = 2.0f; // radians away from the parent's frame

// Moves a random turn at least one base angle away from zero, keeping its sign.
float AwayFromZero(float angle, float base)
{
    return angle + (angle < 0 ? -base : base);
}
} // namespace

PlantGrowth::PlantGrowth(RandomSource next) : next(std::move(next)) {}

float PlantGrowth::NextSignedUnit()
{
    return Vesk::SharedRandom::UnitOf(next());
}

Matrix PlantGrowth::StepTransform(const Matrix& previous, float ax, float ay, float az, float length)
{
    return previous * Matrix::Rotation(1, 0, 0, ax) * Matrix::Rotation(0, 1, 0, ay) *
           Matrix::Rotation(0, 0, 1, az) * Matrix::Translation(length, 0, 0);
}

// Turns the step further about X (doubling the angle each try) until it no longer dips below the
// floor. No X turn lifts a segment that heads steeply down, and none at all turns one that starts
// below the floor: doubling on, the angle would overflow to infinity and the frame (with every
// branch off it) turn to NaN, or, from zero, stay zero for ever. Such a segment keeps the try that
// came closest to the floor. Any non-zero angle overflows within kMaxFloorTries doublings, so the
// bound only ends the tries of a zero one.
Matrix PlantGrowth::StepAboveFloor(const Matrix& previous, Vesk::Vector3t<float> turn, float length)
{
    constexpr int kMaxFloorTries = 300; // a float doubles from its least step past its greatest in 277
    Matrix best = StepTransform(previous, turn.x, turn.y, turn.z, length);
    for (int tries = 1; best.m[14] < 0 && tries < kMaxFloorTries; ++tries)
    {
        turn.x *= 2;
        if (!std::isfinite(turn.x))
            break;
        const Matrix p = StepTransform(previous, turn.x, turn.y, turn.z, length);
        if (!(p.m[14] < 0))
            return p;
        if (p.m[14] > best.m[14])
            best = p;
    }
    return best;
}

void PlantGrowth::GrowSegments(int depth, const Matrix& start, float startTime, int count,
                               Vesk::Array<KeyMeta>& list)
{
    const double dt = double(0.1f) / (depth * double(0.9f) + 1);
    const float* base = kBranchAngles[depth];
    Matrix m = start;
    float t = startTime;
    for (int i = 0; i < count; ++i)
    {
        const float r1 = NextSignedUnit();
        const float r2 = NextSignedUnit();
        const float r3 = NextSignedUnit();
        Vesk::Vector3t<float> turn(AwayFromZero(base[0] * r3, base[0]), AwayFromZero(base[1] * r2, base[1]),
                                   AwayFromZero(base[2] * r1, base[2]));
        float length = kSegmentLength;
        if (i == 0)
        {
            turn = turn.Normalized() * kFirstSegmentTurn;
            length = kFirstSegmentLength + float(std::min(depth, 0));
        }
        m = StepAboveFloor(m, turn, length);
        t = float(t + dt);
        list.Add(KeyMeta{m, t, depth});
    }
}

void PlantGrowth::GrowBranch(int depth, int first, int end, int count, Vesk::Array<KeyMeta>& list)
{
    if (depth >= kPlantDepths)
        return;
    const KeyMeta parent = list[first + next() % (end - first)];
    const float s = 1.0f / (depth * 0.4f + 1.0f);
    const int start = list.Count();
    GrowSegments(depth, parent.transform * Matrix::Scaling(s, s, s), parent.time, count, list);
    const int stop = list.Count();
    for (int child = 0; child < count / 5; ++child)
    {
        const int childCount = next() % (count / 4 + 1) + count / 10 + 2;
        GrowBranch(depth + 1, start, stop, childCount, list);
    }
}

Vesk::Array<KeyMeta> PlantGrowth::Grow()
{
    Vesk::Array<KeyMeta> list;
    list.Add(KeyMeta{Matrix::Identity(), 0, 0});
    for (int i = 0; i < 16; ++i)
        next();
    GrowBranch(0, 0, 1, kTrunkSegments, list);
    return list;
}

PlantGroups PlantGrowth::Group(const Vesk::Array<KeyMeta>& segments)
{
    PlantGroups groups;
    for (const KeyMeta& segment : segments)
    {
        next();
        Key key;
        std::copy(std::begin(segment.transform.m), std::end(segment.transform.m), key.transform);
        key.time = segment.time;
        groups[segment.depth].push_back(key);
    }
    return groups;
}

} // namespace Demo
