/*
 * Checks that RadialBlurPassCount truncates a track value toward zero and keeps the result within
 * 0 to 8, while negative values, either infinity and NaN all give no passes.
 */
#include "effects/post/PostProcess.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

TEST(PostProcess, PassCountFromTheTrackStaysBounded)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const struct
    {
        float track;
        int passes;
    } cases[] = {
        {2.0f, 2},
        {2.9f, 2},
        {0.0f, 0},
        {8.0f, 8},
        {8.5f, 8},
        {1e9f, 8},
        {-1.0f, 0},
        {-1e9f, 0},
        {kInfinity, 0},
        {-kInfinity, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.passes, RadialBlurPassCount(c.track)) << "track value " << c.track;
}

} // namespace
