// How the plant grows: a trunk of 150 segments lying on the floor, side branches hanging off it and
// branches off those down to depth 3, each segment a frame in the plant's own space with a birth
// time that rises along its branch. Every turn comes from a random source (the shared generator in
// the demo), drawn in a fixed order, so the same source state grows the same plant. No GPU here:
// the plant effect uploads the result.
#pragma once

#include <Vesk/Array.h>
#include <Vesk/Matrix4.h>
#include <Vesk/Vector3.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace Demo
{

constexpr int kPlantDepths = 4;
constexpr int kTrunkSegments = 150;

struct KeyMeta
{
    Vesk::Matrix4t<float> transform;
    float time = 0;
    int32_t depth = 0;
};

// One instance of a segment model, as the GPU reads it (stride 68).
struct Key
{
    float transform[16];
    float time;
};
static_assert(sizeof(Key) == 68);

using PlantGroups = std::array<std::vector<Key>, kPlantDepths>;

class PlantGrowth
{
public:
    // Values 0 ... 2^31 - 1, as the shared generator's Next hands them out.
    using RandomSource = std::function<int32_t()>;

    explicit PlantGrowth(RandomSource next);

    // The whole plant: the root, then the trunk and its branches in depth-first order.
    Vesk::Array<KeyMeta> Grow();
    // One instance list per depth, the segments in list order (draws one value per segment).
    PlantGroups Group(const Vesk::Array<KeyMeta>& segments);

    // A branch of count segments off one of the list entries [first, end), then its children.
    void GrowBranch(int depth, int first, int end, int count, Vesk::Array<KeyMeta>& list);
    // count segments of one branch from start onwards.
    void GrowSegments(int depth, const Vesk::Matrix4t<float>& start, float startTime, int count,
                      Vesk::Array<KeyMeta>& list);

    static Vesk::Matrix4t<float> StepTransform(const Vesk::Matrix4t<float>& previous, float ax, float ay,
                                               float az, float length);

private:
    static Vesk::Matrix4t<float> StepAboveFloor(const Vesk::Matrix4t<float>& previous,
                                                Vesk::Vector3t<float> turn, float length);
    float NextSignedUnit();

    RandomSource next;
};

} // namespace Demo
