// How the plant grows, from a random source whose state the test fixes (the same recurrence as the
// shared generator, on a state of its own).
#include "effects/plant/PlantGrowth.h"

#include <Vesk/SharedRandom.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using Matrix = Vesk::Matrix4t<float>;

// The shared generator's sequence from a chosen state, counting what it hands out.
struct Source
{
    int32_t state;
    int draws = 0;

    int32_t Next()
    {
        ++draws;
        state = Vesk::SharedRandom::Step(state);
        return Vesk::SharedRandom::ValueOf(state);
    }
};

Demo::PlantGrowth GrowthFrom(Source& source)
{
    return Demo::PlantGrowth([&source] { return source.Next(); });
}

Vesk::Array<Demo::KeyMeta> Root()
{
    Vesk::Array<Demo::KeyMeta> list;
    list.Add(Demo::KeyMeta{Matrix::Identity(), 0, 0});
    return list;
}

Vesk::Vector3t<float> Origin(const Matrix& m)
{
    return {m.m[12], m.m[13], m.m[14]};
}

TEST(PlantGrowth, NothingGrowsPastDepthThreeOrFromAnEmptyRun)
{
    Source source{1};
    Demo::PlantGrowth growth = GrowthFrom(source);
    Vesk::Array<Demo::KeyMeta> list = Root();
    growth.GrowBranch(4, 0, 1, 150, list);
    growth.GrowSegments(1, Matrix::Identity(), 0, 0, list);
    growth.GrowSegments(1, Matrix::Identity(), 0, -3, list);
    EXPECT_EQ(1, list.Count());
    EXPECT_EQ(0, source.draws);
}

TEST(PlantGrowth, ARunStartsWithATwoRadianTurnAndADoubleLengthStep)
{
    Source source{12345};
    Demo::PlantGrowth growth = GrowthFrom(source);
    Vesk::Array<Demo::KeyMeta> list = Root();
    growth.GrowSegments(0, Matrix::Identity(), 0, 3, list);
    ASSERT_EQ(4, list.Count());
    // The trunk turns about Z only: its first frame's X axis lies two radians from the root's.
    const Matrix& first = list[1].transform;
    EXPECT_NEAR(std::cos(2.0f), first.m[0], 1e-6f);
    EXPECT_NEAR(2.0f, std::abs(std::atan2(first.m[1], first.m[0])), 1e-6f);
    EXPECT_NEAR(4.0f, Origin(first).Length(), 1e-5f);
    for (int i = 2; i < 4; ++i)
        EXPECT_NEAR(2.0f, (Origin(list[i].transform) - Origin(list[i - 1].transform)).Length(), 1e-5f) << i;
    // Birth times rise by 0.1 a segment on the trunk.
    EXPECT_FLOAT_EQ(0.1f, list[1].time);
    EXPECT_FLOAT_EQ(0.3f, list[3].time);
}

bool Finite(const Matrix& m)
{
    for (float value : m.m)
        if (!std::isfinite(value))
            return false;
    return true;
}

TEST(PlantGrowth, EverySegmentIsAFiniteFrameAndTheTrunkLiesOnTheFloor)
{
    Source source{1};
    const Vesk::Array<Demo::KeyMeta> plant = GrowthFrom(source).Grow();
    int trunk = 0, aboveFloor = 0;
    for (const Demo::KeyMeta& segment : plant)
    {
        const Matrix& m = segment.transform;
        ASSERT_TRUE(Finite(m)) << "segment " << &segment - plant.begin();
        aboveFloor += m.m[14] >= 0;
        if (segment.depth == 0)
        {
            ++trunk;
            EXPECT_EQ(0.0f, m.m[14]);
            EXPECT_EQ(0.0f, m.m[2]); // its X axis stays level
        }
    }
    EXPECT_EQ(1 + Demo::kTrunkSegments, trunk);
    EXPECT_GT(aboveFloor, plant.Count() * 95 / 100);
}

// Turning about X cannot lift a branch that heads straight down: it keeps its closest try to the
// floor instead of doubling the angle until it overflows.
TEST(PlantGrowth, ABranchHeadingIntoTheFloorStaysFinite)
{
    Source source{5};
    Vesk::Array<Demo::KeyMeta> list = Root();
    const Matrix down = Matrix::Rotation(0, 1, 0, 1.5707964f); // X axis along -Z
    GrowthFrom(source).GrowSegments(1, down, 0, 3, list);
    ASSERT_EQ(4, list.Count());
    for (int i = 1; i < 4; ++i)
    {
        EXPECT_TRUE(Finite(list[i].transform)) << i;
        EXPECT_GT(list[i].transform.m[14], -4.0f * i) << i;
    }
}

// The trunk turns about Z only: doubling its zero X turn lifts nothing, so a trunk run that starts
// below the floor keeps each segment's one try and ends.
TEST(PlantGrowth, ATrunkRunBelowTheFloorKeepsItsOnlyTries)
{
    Source source{5};
    Vesk::Array<Demo::KeyMeta> list = Root();
    GrowthFrom(source).GrowSegments(0, Matrix::Translation(0, 0, -100), 0, 3, list);
    ASSERT_EQ(4, list.Count());
    for (int i = 1; i < 4; ++i)
    {
        EXPECT_TRUE(Finite(list[i].transform)) << i;
        EXPECT_EQ(-100.0f, list[i].transform.m[14]) << i;
    }
    EXPECT_EQ(9, source.draws);
}

// A run at depth 3 has children whose branches grow nothing, so what it draws beyond its parent
// (one value) and its segments (three values each) is one value per child.
TEST(PlantGrowth, ARunOfCountSegmentsHasCountOverFiveChildren)
{
    const struct
    {
        int count, children;
    } cases[] = {{150, 30}, {17, 3}, {4, 0}};
    for (const auto& c : cases)
    {
        Source source{99};
        Vesk::Array<Demo::KeyMeta> list = Root();
        GrowthFrom(source).GrowBranch(3, 0, 1, c.count, list);
        EXPECT_EQ(1 + c.count, list.Count()) << "run of " << c.count;
        EXPECT_EQ(1 + 3 * c.count + c.children, source.draws) << "run of " << c.count;
    }
}

TEST(PlantGrowth, TheTrunkCarriesThirtySideBranchesOfSeventeenToFiftyFourSegments)
{
    Source whole{1};
    const Vesk::Array<Demo::KeyMeta> plant = GrowthFrom(whole).Grow();
    int depthOne = 0;
    for (const Demo::KeyMeta& segment : plant)
        depthOne += segment.depth == 1;
    EXPECT_GE(depthOne, 30 * 17);
    EXPECT_LE(depthOne, 30 * 54);
}

TEST(PlantGrowth, GroupsHoldEachDepthInListOrderWithTheRootFirst)
{
    Source source{1};
    Demo::PlantGrowth growth = GrowthFrom(source);
    const Vesk::Array<Demo::KeyMeta> plant = growth.Grow();
    const int drawsBefore = source.draws;
    const Demo::PlantGroups groups = growth.Group(plant);
    EXPECT_EQ(plant.Count(), source.draws - drawsBefore);

    std::size_t total = 0;
    for (const auto& group : groups)
    {
        EXPECT_FALSE(group.empty());
        total += group.size();
    }
    EXPECT_EQ(std::size_t(plant.Count()), total);
    const Demo::Key& root = groups[0][0];
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(Matrix::Identity().m[k], root.transform[k]);
    EXPECT_EQ(0.0f, root.time);
    EXPECT_EQ(plant[1].time, groups[0][1].time);
}

// A fixed generator state grows a fixed plant; from the generator's seed it is this one.
TEST(PlantGrowth, TheSameStateGrowsTheSamePlantAndTheNextGrowsAnother)
{
    Source first{1}, again{1};
    const Vesk::Array<Demo::KeyMeta> a = GrowthFrom(first).Grow();
    const Vesk::Array<Demo::KeyMeta> b = GrowthFrom(again).Grow();
    EXPECT_EQ(4123, a.Count());
    ASSERT_EQ(a.Count(), b.Count());
    EXPECT_EQ(a[a.Count() - 1].transform.m[12], b[b.Count() - 1].transform.m[12]);

    Demo::PlantGrowth growth = GrowthFrom(first);
    const Vesk::Array<Demo::KeyMeta> next = growth.Grow();
    EXPECT_TRUE(next.Count() != a.Count() || next[40].transform.m[12] != a[40].transform.m[12]);
}
} // namespace
