// The school of fish without a GPU: where the fish start, how one step decides each fish's heading,
// the catching up with the music and the transform each fish is drawn with.
#include "effects/sea/FishSchool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Demo::Fish;
using Vec3 = Vesk::Vector3t<float>;

// Hands out the given values in order, then zeros (no random turn).
struct Values
{
    std::vector<float> values;
    std::size_t next = 0;
    int drawn = 0;
    float operator()()
    {
        ++drawn;
        return next < values.size() ? values[next++] : 0.0f;
    }
};

Vesk::Array<Fish> School(std::initializer_list<Fish> fish)
{
    Vesk::Array<Fish> school;
    for (const Fish& f : fish)
        school.Add(f);
    return school;
}

Fish At(Vec3 position, Vec3 direction = {1, 0, 0}, float speed = 1)
{
    return Fish{position, direction, speed};
}

TEST(FishSchool, OneStepChoosesEachFishsGoal)
{
    // Fish 0 heads along +X at the origin; the target lies along +Y, so turning towards +Y means it
    // heads for the target, towards -Y that it avoids or joins the neighbour placed at -Y.
    const Vec3 target(0, 100, 0);
    const struct
    {
        const char* name;
        Vec3 neighbour;
        float expectedTurnY; // sign
    } cases[] = {
        {"a neighbour 14 behind is not repelled: no score above 0, crowded, so the target", {-14, 0, 0}, +1},
        {"a neighbour 50 behind: crowding 0.02 but no score above 0, so the target", {-50, 0, 0}, +1},
        {"a neighbour 14 ahead and to the side is avoided", {10, 10, 0}, -1},
        {"a neighbour 14 beside (dot 0) is avoided", {0, 14, 0}, -1},
        {"a neighbour ahead at 45 units is joined", {40, -20, 0}, -1},
        {"lonely (crowding below 0.01) heads for the target even with a neighbour to join",
         {200, -100, 0},
         +1},
    };
    for (const auto& c : cases)
    {
        Vesk::Array<Fish> school = School({At({0, 0, 0}), At(c.neighbour, {0, 0, 1})});
        Values random;
        Demo::StepSchool(school, target, std::ref(random));
        const Fish& f = school[0];
        EXPECT_EQ(f.direction.y > 0 ? 1.0f : -1.0f, c.expectedTurnY) << c.name;
        EXPECT_NEAR(f.direction.Length(), 1, 1e-6) << c.name;
        EXPECT_NEAR((f.position - f.direction * 0.5f).Length(), 0, 1e-6)
            << c.name << ": half a stride at speed 1";
        EXPECT_EQ(random.drawn, 2) << c.name << ": one value per fish";
    }
}

TEST(FishSchool, ARandomTurnTakesThreeMoreValuesAndReplacesTheSteering)
{
    Vesk::Array<Fish> school = School({At({0, 0, 0}), At({0, 14, 0})});
    Values random{{0.999f, 0.5f, -0.5f, 1.0f}};
    Demo::StepSchool(school, {0, 100, 0}, std::ref(random));
    // direction - 0.2 (c, b, a), with a, b, c drawn in that order; no steering after the turn.
    const Vec3 expected = Vec3(1 - 0.2f * 1.0f, 0 + 0.2f * 0.5f, 0 - 0.2f * 0.5f).Normalized();
    EXPECT_NEAR(school[0].direction.x, expected.x, 1e-6);
    EXPECT_NEAR(school[0].direction.y, expected.y, 1e-6);
    EXPECT_NEAR(school[0].direction.z, expected.z, 1e-6);
    EXPECT_EQ(random.drawn, 5);

    Values atThreshold{{0.995f}};
    school = School({At({0, 0, 0}), At({0, 14, 0})});
    Demo::StepSchool(school, {0, 100, 0}, std::ref(atThreshold));
    EXPECT_EQ(atThreshold.drawn, 2) << "0.995 itself is no turn";
}

TEST(FishSchool, LaterFishSeeTheEarlierFishAlreadyMoved)
{
    // Fish 0 (fast, heading -Y for fish 1) stops 13 units beside fish 1: fish 1 avoids it (turns
    // to -Y) instead of heading for the target at +Y, as it would with fish 0 still 25 away.
    Vesk::Array<Fish> school = School({At({0, 25, 0}, {0, -1, 0}, 24), At({0, 0, 0})});
    Values random;
    Demo::StepSchool(school, {0, 100, 0}, std::ref(random));
    EXPECT_NEAR(school[0].position.y, 13, 1e-5);
    EXPECT_LT(school[1].direction.y, 0);
}

TEST(FishSchool, CrowdingIsMeasuredBeforeAnyoneMoves)
{
    // Fish 0 races from 174 units away to 45 units ahead of fish 1. Measured before the move, fish
    // 1 is lonely and heads for the target (+Y); measured after, it would join fish 0 (at -Y).
    Vesk::Array<Fish> school = School({At({40, -170, 0}, {0, 1, 0}, 300), At({0, 0, 0})});
    Values random;
    Demo::StepSchool(school, {40, 1000, 0}, std::ref(random));
    EXPECT_NEAR(school[0].position.y, -20, 1e-4);
    EXPECT_GT(school[1].direction.y, 0);
}

TEST(FishSchool, CatchUpRunsHundredStepsASecondAndNoneTwice)
{
    Vesk::Array<Fish> school = School({At({0, 0, 0}), At({30, 0, 0})});
    double simTime = 0;
    Values random;
    EXPECT_EQ(Demo::CatchUp(school, simTime, 1.0, {0, 0, 100}, std::ref(random)), 100);
    EXPECT_GE(simTime, 1.0);
    const Vec3 before = school[0].position;
    EXPECT_EQ(Demo::CatchUp(school, simTime, 1.0, {0, 0, 100}, std::ref(random)), 0) << "same music time";
    EXPECT_EQ(school[0].position, before);
    EXPECT_EQ(Demo::CatchUp(school, simTime, 0.5, {0, 0, 100}, std::ref(random)), 0) << "time went back";
}

TEST(FishSchool, PlacementFillsTheBoxWithUnitHeadingsAndOneSpeedValueEach)
{
    Vesk::Array<Fish> school;
    Values speeds{{1.0f, -1.0f, 0.5f}};
    Demo::PlaceSchool(school, std::ref(speeds));
    ASSERT_EQ(school.Count(), 100);
    EXPECT_EQ(speeds.drawn, 100);
    EXPECT_FLOAT_EQ(school[0].speed, 1.2f);
    EXPECT_FLOAT_EQ(school[1].speed, 0.8f);
    EXPECT_FLOAT_EQ(school[2].speed, 1.1f);
    EXPECT_FLOAT_EQ(school[3].speed, 1.0f);
    for (const Fish& f : school)
    {
        EXPECT_GE(f.position.x, -100);
        EXPECT_LT(f.position.x, 100);
        EXPECT_GE(f.position.y, -100);
        EXPECT_LT(f.position.y, 100);
        EXPECT_GE(f.position.z, 100);
        EXPECT_LT(f.position.z, 300);
        EXPECT_NEAR(f.direction.Length(), 1, 1e-6);
    }
    Vesk::Array<Fish> again;
    Values zeros;
    Demo::PlaceSchool(again, std::ref(zeros));
    EXPECT_EQ(again[57].position, school[57].position) << "positions come from the fixed local sequence";
}

TEST(FishSchool, EachFishIsDrawnNoseAlongItsHeadingAtATenth)
{
    // The model's nose is 20 units along +X; drawn, it is 2 units along the heading, whatever the
    // heading (straight back along -X included) and whatever the roll.
    const Vec3 headings[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}, Vec3(1, 2, -2).Normalized()};
    for (const Vec3& heading : headings)
        for (double time : {0.0, 1.3})
        {
            const Fish f = At({5, -6, 7}, heading);
            const Vesk::Vector4t<float> nose = Demo::FishTransform(f, 3, time).Transform({20, 0, 0, 1});
            EXPECT_NEAR(nose.x, 5 + 2 * heading.x, 1e-5) << heading.x << " " << heading.y << " " << heading.z;
            EXPECT_NEAR(nose.y, -6 + 2 * heading.y, 1e-5);
            EXPECT_NEAR(nose.z, 7 + 2 * heading.z, 1e-5);
        }
    // The roll turns the back (+Z of the model) about the length axis by sin(index + time).
    const Vesk::Vector4t<float> back = Demo::FishTransform(At({0, 0, 0}), 1, 0.5).Transform({0, 0, 10, 0});
    EXPECT_NEAR(back.y, -std::sin(std::sin(1.5)), 1e-5);
    EXPECT_NEAR(back.z, std::cos(std::sin(1.5)), 1e-5);
}
} // namespace
