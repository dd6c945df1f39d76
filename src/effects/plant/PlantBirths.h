// Which of the plant's segments are on screen at a grow time. The plant program collapses a
// segment to nothing until the grow time comes within kPlantUnrollTime of its birth; with each
// depth's instances in order of birth, the ones it shows are a prefix, and only that is drawn.
#pragma once

#include "effects/plant/PlantGrowth.h"

#include <vector>

namespace Demo
{

// The span of grow time over which a segment unrolls to its full size ("kUnrollTime" in
// Data/plante/plante.hlsl, which a media test holds to this value).
constexpr float kPlantUnrollTime = 0.45f;

// Puts the instances in order of birth, those born together in the order they were grown.
void SortByBirth(std::vector<Key>& keys);

// The birth times of keys, in their order.
std::vector<float> BirthTimes(const std::vector<Key>& keys);

// How many of the first instances, born at sortedBirths, the program shows at growTime.
int ShownCount(const std::vector<float>& sortedBirths, float growTime);

} // namespace Demo
