/*
 * Tests for Demo::Timeline, which takes a frame's row, time and camera and answers with the
 * ordered steps to run for that frame. TimelineRun gives it a track reader backed by FakeTracks,
 * so each track is a constant the test chooses. Decide keeps state between calls: triggers fire
 * once, when a frame's row passes them. The order of At calls in a test therefore matters, and
 * Rearm(row) prepares the timeline for a jump. Pictures, Find, Has and Count pick out of one
 * frame's steps what a test checks.
 */
#include "director/Timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
using Demo::Timeline;
using Demo::TimelineInput;
using Demo::TimelineStep;
using K = TimelineStep::Kind;

// Tracks read as constants the test sets; a track not set reads 0.
struct FakeTracks
{
    // Track name to constant; any name not in the map reads 0.
    std::map<std::string, float> values;
    // The row argument is ignored, so a set track stays flat over the whole demo.
    float operator()(const char* name, double) const
    {
        auto it = values.find(name);
        return it == values.end() ? 0.0f : it->second;
    }
};

// The timeline's reader captures this, so it always reads this object's tracks; a copy of a
// TimelineRun would still read the original's.
struct TimelineRun
{
    FakeTracks tracks;
    Timeline timeline{[this](const char* name, double row) { return tracks(name, row); }};

    // Every frame sees the camera at (10, 20, 30) looking along -Y. Decide reports in n how many
    // leading steps belong to this frame, and only those are copied out.
    std::vector<TimelineStep> At(double row, double time = 0)
    {
        TimelineInput in;
        in.row = row;
        in.time = time;
        in.cameraPosition = {10, 20, 30};
        in.cameraForward = {0, -1, 0};
        std::size_t n = 0;
        const auto& steps = timeline.Decide(in, n);
        return {steps.begin(), steps.begin() + n};
    }

    // Kinds only, in order, at frame time 0; used where order or presence is all a test needs.
    std::vector<K> KindsAt(double row)
    {
        std::vector<K> kinds;
        for (const TimelineStep& s : At(row))
            kinds.push_back(s.kind);
        return kinds;
    }
};

// Picture indices of both kinds of emission, in step order, so one list covers the title, credits,
// greetings and scroller.
std::vector<int> Pictures(const std::vector<TimelineStep>& steps)
{
    std::vector<int> pictures;
    for (const TimelineStep& s : steps)
        if (s.kind == K::EmitImage || s.kind == K::EmitScrolled)
            pictures.push_back(s.emission.picture);
    return pictures;
}

// On a miss it records a non-fatal failure and returns a static Exit step, so the caller can still
// read fields without a dangling reference.
const TimelineStep& Find(const std::vector<TimelineStep>& steps, K kind)
{
    for (const TimelineStep& s : steps)
        if (s.kind == kind)
            return s;
    ADD_FAILURE() << "no step of kind " << kind;
    static const TimelineStep none{K::Exit};
    return none;
}

bool Has(const std::vector<K>& kinds, K kind)
{
    for (K k : kinds)
        if (k == kind)
            return true;
    return false;
}

struct SectionCase
{
    double row;
    std::vector<K> steps;
};

// Each row's steps in order, on a timeline that has already passed every trigger below the row,
// so that only the sections themselves show.
TEST(Timeline, SectionsAtTheirBoundaries)
{
    // Row 31.9 yields nothing, since drawing starts at 32. Between 2880 and 2888 DrawParticles
    // drops out, and from 4192 three DrawJellyfish steps lead the frame. The loop below first
    // visits only those warm-up rows under the row tested: for 2080 it visits 40, 600 and 1100 but
    // not 2100. One-shot steps such as clock settings and fish moves have then fired already and
    // stay out of the compared list.
    const std::vector<SectionCase> cases = {
        {31.9, {}},
        {32.0,
         {K::DrawWeedField, K::DrawTiles, K::DrawCrash, K::SwimTowards, K::DrawSjefen, K::Compose,
          K::DrawSkyDome}},
        {544.0,
         {K::DrawWeedField, K::DrawTiles, K::DrawCrash, K::SwimTowards, K::Compose, K::DrawSkyDome, K::EmitImage,
          K::DrawParticles}},
        {1632.0,
         {K::DrawWeedField, K::DrawTiles, K::DrawCrash, K::SwimTowards, K::DrawSjefen, K::Compose,
          K::DrawSkyDome, K::DrawParticles}},
        {2080.0,
         {K::DrawTiles, K::DrawSquidland, K::SwimTowards, K::DrawSquid, K::Compose, K::DrawSkyDome,
          K::DrawParticles}},
        {2850.0,
         {K::DrawTiles, K::DrawSquidland, K::SwimTowards, K::DrawSquid, K::DrawPlant, K::Compose, K::DrawSkyDome,
          K::DrawParticles}},
        {2880.0, {K::DrawTiles, K::DrawPlant, K::Compose, K::DrawSkyDome, K::DrawParticles}},
        {2888.0, {K::DrawTiles, K::DrawPlant, K::Compose, K::DrawSkyDome}},
        {4192.0,
         {K::DrawJellyfish, K::DrawJellyfish, K::DrawJellyfish, K::DrawTiles, K::DrawPlant, K::Compose,
          K::DrawSkyDome}},
        {5036.0,
         {K::DrawJellyfish, K::DrawJellyfish, K::DrawJellyfish, K::DrawTiles, K::DrawPlant, K::Compose,
          K::DrawSkyDome, K::EmitScrolled, K::DrawParticles}},
    };
    for (const SectionCase& c : cases)
    {
        SCOPED_TRACE("row " + std::to_string(c.row));
        TimelineRun run;
        for (double before : {40.0, 600.0, 1100.0, 2100.0, 4200.0})
            if (before < c.row)
                run.At(before);
        // Whole vectors are compared, so an extra, missing or reordered step fails.
        EXPECT_EQ(run.KindsAt(c.row), c.steps);
    }
}

TEST(Timeline, TriggersAreStrictAndFireOnce)
{
    TimelineRun run;
    EXPECT_FALSE(Has(run.KindsAt(32.0), K::SetFishClock));
    const auto fired = run.At(32.5, 7.25);
    ASSERT_EQ(fired[1].kind, K::SetFishClock);
    EXPECT_EQ(fired[1].time, 7.25);
    EXPECT_FALSE(Has(run.KindsAt(33.0), K::SetFishClock));
    // Never re-armed, even if the row goes back.
    EXPECT_FALSE(Has(run.KindsAt(32.5), K::SetFishClock));

    // The particle clock at 544 follows the same rule: 544.0 is silent, 544.1 fires, 544.2 does
    // not fire again.
    EXPECT_FALSE(Has(run.KindsAt(544.0), K::SetParticleClock));
    EXPECT_TRUE(Has(run.KindsAt(544.1), K::SetParticleClock));
    EXPECT_FALSE(Has(run.KindsAt(544.2), K::SetParticleClock));
}

// Exact float equality works because the clock steps carry the input time through, and 4.6875 and
// 56.25 are exact in binary.
int Count(const std::vector<TimelineStep>& steps, K kind, double time)
{
    int n = 0;
    for (const TimelineStep& s : steps)
        if (s.kind == kind && s.time == time)
            ++n;
    return n;
}

// The preview moves the row; a section entered again starts as from its first frame.
TEST(Timeline, AJumpSetsTheClocksAtTheNextFrameAndRearmsTheirTriggers)
{
    TimelineRun run;
    // Played past the fish trigger at 32, the particle trigger at 544 and into the row-2100 part
    // before any jump.
    run.At(32.5, 1.5);
    run.At(600, 28);
    run.At(2100, 98);

    // Row 100 lies past the fish trigger and before the particle trigger at 544. The first frame
    // there sets two fish clocks and one particle clock, all at 4.6875, and row 101 repeats none
    // of them.
    run.timeline.Rearm(100);
    const auto first = run.At(100, 4.6875);
    // Both clocks are set at once, and the wreck's own trigger fires again, all to the present.
    EXPECT_EQ(Count(first, K::SetFishClock, 4.6875), 2);
    EXPECT_EQ(Count(first, K::SetParticleClock, 4.6875), 1);
    EXPECT_FALSE(Has(run.KindsAt(101), K::SetFishClock));
    EXPECT_FALSE(Has(run.KindsAt(101), K::SetParticleClock));
    // The 544 trigger was rearmed by the jump back, so reaching 600 fires it again.
    EXPECT_TRUE(Has(run.KindsAt(600), K::SetParticleClock));

    // Into the middle of a section that was under way: its clock is set though its start is behind.
    run.timeline.Rearm(1200);
    // At 1200, one fish clock and two particle clocks come at once, and the trigger reached at
    // 2081 is armed again because 1200 lies before it.
    const auto middle = run.At(1200, 56.25);
    EXPECT_EQ(Count(middle, K::SetFishClock, 56.25), 1);
    EXPECT_EQ(Count(middle, K::SetParticleClock, 56.25), 2);
    EXPECT_TRUE(Has(run.KindsAt(2081), K::SetParticleClock));
}

TEST(Timeline, FishAreMovedAgainOnlyAfterAJumpBackToOrBeforeTheirRow)
{
    struct Case
    {
        double playedTo, jumpTo;
        std::vector<double> then;
        int moves;
    };
    // Each case plays to playedTo, jumps with Rearm to jumpTo, visits the rows in then and counts
    // the frames that move the fish. The cases put their trigger between 1056 and 1056.5.
    const Case cases[] = {
        {1100, 1500, {1500, 1600}, 0}, // moved already, jumped on: not again
        {1100, 1000, {1000, 1057}, 1}, // back before their row: moved again when passing it
        {1100, 1056, {1056.5}, 1},
        {600, 1500, {1500, 1600}, 1}, // jumped over their row: moved at the first frame after
    };
    for (const Case& c : cases)
    {
        TimelineRun run;
        run.At(c.playedTo);
        run.timeline.Rearm(c.jumpTo);
        int moves = 0;
        for (double row : c.then)
            moves += Has(run.KindsAt(row), K::MoveFish);
        EXPECT_EQ(moves, c.moves) << "played to " << c.playedTo << ", jumped to " << c.jumpTo;
    }
}

TEST(Timeline, FishAreMovedOnceAtTheCredits)
{
    TimelineRun run;
    run.At(1000);
    std::vector<TimelineStep> steps = run.At(1056.5);
    const TimelineStep* move = nullptr;
    for (const TimelineStep& s : steps)
        if (s.kind == K::MoveFish)
            move = &s;
    ASSERT_NE(move, nullptr);
    // (10, -980, -70) is the fixed camera (10, 20, 30) shifted by (0, -1000, -100).
    EXPECT_EQ(move->vector, (std::array<float, 3>{10, 20 - 1000, 30 - 100}));
    EXPECT_FALSE(Has(run.KindsAt(1057), K::MoveFish));
}

TEST(Timeline, FishFollowTheCameraDuringTheCredits)
{
    TimelineRun run;
    // Works out to (10, -60, 80), that is, the camera at (10, 20, 30) plus (0, -80, 50).
    EXPECT_EQ(Find(run.At(1200, 0.0), K::SwimTowards).vector, (std::array<float, 3>{10 + 0, 20 - 100 + 20, 30 + 50}));
}

TEST(Timeline, TitleAndCreditsEmitInTheirWindows)
{
    TimelineRun run;
    const auto title = run.At(544.0);
    ASSERT_EQ(Pictures(title), std::vector<int>{0});
    for (const TimelineStep& s : title)
    {
        if (s.kind == K::EmitImage)
        {
            EXPECT_EQ(s.emission.delay, 12.0f);
            EXPECT_EQ(s.emission.rate, 40000);
            // A rotation about X by 1.5707964, the float nearest half of pi.
            EXPECT_EQ(s.emission.axisAngle, (std::array<float, 4>{1, 0, 0, 1.5707964f}));
            EXPECT_EQ(s.emission.position, (std::array<float, 3>{0, 0, 100}));
        }
    }
    // The title's window closes before 576; the later rows each show the single credit picture due
    // at that row, and 1632 shows none.
    EXPECT_EQ(Pictures(run.At(576.0)), std::vector<int>{});
    EXPECT_EQ(Pictures(run.At(1056.0)), std::vector<int>{2});
    EXPECT_EQ(Pictures(run.At(1439.9)), std::vector<int>{8});
    EXPECT_EQ(Pictures(run.At(1600.0)), std::vector<int>{1});
    EXPECT_EQ(Pictures(run.At(1632.0)), std::vector<int>{});
}

TEST(Timeline, GreetingsComeInPairs)
{
    TimelineRun run;
    // The window is 0.4 of the spacing, so 2144 + window already lies after the first pair's
    // emission.
    const double spacing = 30.608695652173914, window = 12.243478260869566;
    EXPECT_EQ(Pictures(run.At(2143.9)), std::vector<int>{});
    // The pair at step i shows pictures 9 + 2i and 10 + 2i; at i = 11 only 31 is left, and 32 is
    // the scroller's picture.
    EXPECT_EQ(Pictures(run.At(2144.0)), (std::vector<int>{9, 10}));
    EXPECT_EQ(Pictures(run.At(2144.0 + window)), std::vector<int>{});
    EXPECT_EQ(Pictures(run.At(2144.0 + spacing)), (std::vector<int>{11, 12}));
    EXPECT_EQ(Pictures(run.At(2144.0 + 11 * spacing)), std::vector<int>{31}); // the 23rd greeting alone

    for (const TimelineStep& s : run.At(2144.0 + spacing))
    {
        // With k = 3 the expected angle is -3 times pi/4, and the position uses sin(2k), sin(2.5k)
        // and cos(3k): 6, 7.5 and 9.
        if (s.kind == K::EmitImage && s.emission.picture == 12) // k = 3
        {
            EXPECT_FLOAT_EQ(s.emission.axisAngle[3], float(-0.7853981633974483 * 3));
            EXPECT_FLOAT_EQ(s.emission.position[0], float(200 * std::sin(6.0) + 500));
            EXPECT_FLOAT_EQ(s.emission.position[1], float(35 * std::sin(7.5) - 125));
            EXPECT_FLOAT_EQ(s.emission.position[2], float(3 * std::cos(9.0) + 5));
        }
    }
}

TEST(Timeline, ScrollerFollowsItsTrack)
{
    struct Case
    {
        float fooo;
        double row;
        bool emits;
        float delay;
    };
    // Whether the scroller emits, and with which delay, depends on both the FOOO track and the
    // row: -899 emits at 4300 but not at 4400, and -898.5 at 4500 emits with delay 1. The track
    // value itself becomes the emission's offset.
    const Case cases[] = {
        {-899.0f, 4300, true, 21.5f}, {-899.0f, 4400, false, 0}, {-898.5f, 4500, true, 1.0f}, {-1000, 4399, true, 21.5f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("FOOO " + std::to_string(c.fooo) + " at row " + std::to_string(c.row));
        TimelineRun run;
        run.tracks.values["FOOO"] = c.fooo;
        const auto steps = run.At(c.row);
        EXPECT_EQ(Pictures(steps).size(), c.emits ? 1u : 0u);
        for (const TimelineStep& s : steps)
        {
            if (s.kind == K::EmitScrolled)
            {
                EXPECT_EQ(s.emission.delay, c.delay);
                EXPECT_EQ(s.emission.picture, 32);
                EXPECT_EQ(s.emission.offset, c.fooo);
            }
        }
        // Whatever the case, the following row still draws particles.
        EXPECT_TRUE(Has(run.KindsAt(c.row + 1), K::DrawParticles));
    }
}

TEST(Timeline, TracksDriveTheirParameters)
{
    TimelineRun run;
    run.tracks.values["Displace"] = 0.25f;
    run.tracks.values["ParticleGlow"] = 3.5f;
    const auto squid = run.At(2500);
    EXPECT_EQ(Find(squid, K::DrawTiles).value, 0.25f);
    EXPECT_EQ(Find(squid, K::DrawParticles).value, 3.5f);
    // Displace is still 0.25 in this run, yet at row 100 the tiles take 1, so that part does not
    // read the track.
    EXPECT_EQ(Find(run.At(100), K::DrawTiles).value, 1.0f);
}

TEST(Timeline, EndsAfterTheLastRow)
{
    TimelineRun run;
    // Row 5036.0 still draws normally. From 5036.5 Exit comes last, after that frame's steps, and
    // by 6000 it is the only step.
    EXPECT_FALSE(Has(run.KindsAt(5036.0), K::Exit));
    EXPECT_EQ(run.KindsAt(5036.5).back(), K::Exit);
    EXPECT_EQ(run.KindsAt(6000.0), std::vector<K>{K::Exit});
}
} // namespace
