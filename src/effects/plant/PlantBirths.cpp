#include "effects/plant/PlantBirths.h"

#include <algorithm>

namespace Demo
{

void SortByBirth(std::vector<Key>& keys)
{
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

std::vector<float> BirthTimes(const std::vector<Key>& keys)
{
    std::vector<float> births;
    births.reserve(keys.size());
    for (const Key& key : keys)
        births.push_back(key.time);
    return births;
}

// The program shows a segment while (growTime - birth) / kPlantUnrollTime + 1 > 0, computed in
// single precision: the same comparison here keeps every segment it shows.
int ShownCount(const std::vector<float>& sortedBirths, float growTime)
{
    const auto shown = std::partition_point(sortedBirths.begin(), sortedBirths.end(), [&](float birth)
                                            { return (growTime - birth) / kPlantUnrollTime + 1.0f > 0.0f; });
    return int(shown - sortedBirths.begin());
}

} // namespace Demo
