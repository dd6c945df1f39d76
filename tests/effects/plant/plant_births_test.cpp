// The plant draws, of each depth's instances in order of birth, the prefix its program shows.
#include "effects/plant/PlantBirths.h"

#include <gtest/gtest.h>

namespace
{

// Born sets only the birth time and a marker in transform[12], so the sort's result can be told
// apart even among keys with equal times.
Demo::Key Born(float time, float marker)
{
    Demo::Key key{};
    key.time = time;
    key.transform[12] = marker; // tells keys born together apart
    return key;
}

TEST(PlantBirths, SortingKeepsTheGrowingOrderOfSegmentsBornTogether)
{
    std::vector<Demo::Key> keys = {Born(0.3f, 0), Born(0.1f, 1), Born(0.3f, 2), Born(0.0f, 3), Born(0.1f, 4)};
    Demo::SortByBirth(keys);
    // A stable sort by time gives marker 3 (0.0), then 1 and 4 (both 0.1, in input order), then 0
    // and 2 (both 0.3); an unstable sort could swap either tied pair.
    const float expectedMarkers[] = {3, 1, 4, 0, 2};
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i].transform[12], expectedMarkers[i]) << "place " << i;
    EXPECT_EQ(Demo::BirthTimes(keys), (std::vector<float>{0.0f, 0.1f, 0.1f, 0.3f, 0.3f}));
}

TEST(PlantBirths, ShownAreThoseBornWithinTheUnrollSpanOfTheGrowTime)
{
    const std::vector<float> births = {0.0f, 0.1f, 0.2f, 1.0f, 1.0f, 5.0f};
    struct Case
    {
        float growTime;
        int shown;
        const char* what;
    };
    // The births are already sorted, so the shown count is the length of a prefix. A segment
    // counts once the grow time plus kPlantUnrollTime passes its birth; at exactly
    // -kPlantUnrollTime the first birth sits on that edge and is not yet counted.
    const Case cases[] = {
        {-1.0f, 0, "before the first birth's unrolling"},
        {-Demo::kPlantUnrollTime, 0, "the first segment still has no size"},
        {-0.4f, 1, "the first segment starts to unroll before its birth time"},
        {0.5f, 3, "segments born at 1.0 are still nothing"},
        {0.6f, 5, "both born at 1.0 unroll together"},
        {100.0f, 6, "all grown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Demo::ShownCount(births, c.growTime), c.shown) << c.what;
    // An empty list gives zero even when the grow time is large.
    EXPECT_EQ(Demo::ShownCount({}, 10.0f), 0) << "an empty group";
}

} // namespace
