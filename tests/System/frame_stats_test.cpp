/*
 * Checks FrameStats, which stores each frame's time and call count under a timeline row, groups
 * frames into named sections and writes a JSON report, together with StepProfile and ProfiledStep,
 * which time named steps within a frame. Add records a frame and AddSteps records that frame's
 * step times at the same row; Json then gives each section its median, 95th percentile, frame rate
 * and mean call count, and each step its median over the frames that ran it. A ProfiledStep calls
 * the profile's wait callback when it starts and when it ends, and TakeFrame hands over the
 * frame's summed step times and starts the next frame empty.
 */
#include "System/FrameStats.h"
#include "System/StepProfile.h"

#include <gtest/gtest.h>

namespace
{
TEST(FrameStats, GroupsFramesBySectionWithMedianAndPercentile)
{
    FrameStats stats;
    for (int i = 1; i <= 100; ++i)
        stats.Add(100 + i, i / 1000.0, 50); // the wreck: 1 ms to 100 ms
    stats.Add(3000, 0.020, 10);             // the plant
    const std::string json = stats.Json(640, 360, 1.5);

    // The third argument to Json, 1.5 seconds, is reported as 1500 ms.
    EXPECT_NE(json.find("\"first_frame_ms\": 1500"), std::string::npos) << json;
    // Of 100 sorted times the median takes the upper middle one, 51 ms, and p95 is 95 ms; fps is
    // 1000 / 51, giving 19.6, and the call count is the mean of 50.
    EXPECT_NE(json.find("{\"name\": \"wreck\", \"from_row\": 32, \"frames\": 100, \"median_ms\": 51.000, "
                        "\"p95_ms\": 95.000, \"fps\": 19.6, \"gl_calls_per_frame\": 50.0}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"name\": \"plant\", \"from_row\": 2888, \"frames\": 1, \"median_ms\": 20.000"),
              std::string::npos)
        << json;
    EXPECT_EQ(json.find("opening"), std::string::npos) << "sections without frames are left out";
    EXPECT_EQ(json.find("steps_ms"), std::string::npos) << "no profile, no steps";
}

TEST(FrameStats, StepsGetTheirMedianOverTheFramesThatRanThem)
{
    FrameStats stats;
    for (int i = 1; i <= 5; ++i)
    {
        stats.Add(3000, 0.030, 10);
        StepProfile::StepTimes steps = {{"plant", i / 1000.0}, {"edge compose", 0.004}};
        if (i <= 2)
            steps.emplace_back("particles", 0.010 * i);
        stats.AddSteps(3000, steps);
    }
    // Steps recorded at a row with no added frame still show up under the section holding that
    // row.
    stats.AddSteps(100, {{"weed field", 0.012}});
    const std::string json = stats.Json(640, 360, 1.0);

    // The plant's 1 to 5 ms give a median of 3, and the steps keep the order in which they first
    // appeared.
    EXPECT_NE(json.find("\"steps_ms\": {\"plant\": 3.000, \"edge compose\": 4.000, \"particles\": 20.000}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"steps_ms\": {\"weed field\": 12.000}"), std::string::npos) << json;
}

TEST(StepProfile, AStepWaitsForTheGPUOnBothSidesAndStepsOfOneNameAddUp)
{
    int waits = 0;
    StepProfile profile([&] { ++waits; });
    for (int jellyfish = 0; jellyfish < 3; ++jellyfish)
        ProfiledStep step(&profile, "jellyfish");
    {
        // A null name or a null profile makes a step that neither waits nor records, so the count
        // stays at 3 * 2 = 6.
        ProfiledStep untimed(&profile, nullptr);
        ProfiledStep unprofiled(nullptr, "present");
    }
    EXPECT_EQ(waits, 6);
    const StepProfile::StepTimes frame = profile.TakeFrame();
    // Steps sharing a name are summed into one entry.
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].first, "jellyfish");
    EXPECT_GE(frame[0].second, 0.0);
    EXPECT_TRUE(profile.TakeFrame().empty()) << "the next frame starts empty";
}
} // namespace
