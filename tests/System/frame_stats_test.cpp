#include "System/FrameStats.h"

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

    EXPECT_NE(json.find("\"first_frame_ms\": 1500"), std::string::npos) << json;
    EXPECT_NE(json.find("{\"name\": \"wreck\", \"from_row\": 32, \"frames\": 100, \"median_ms\": 51.000, "
                        "\"p95_ms\": 95.000, \"fps\": 19.6, \"gl_calls_per_frame\": 50.0}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"name\": \"plant\", \"from_row\": 2888, \"frames\": 1, \"median_ms\": 20.000"),
              std::string::npos)
        << json;
    EXPECT_EQ(json.find("opening"), std::string::npos) << "sections without frames are left out";
}
} // namespace
