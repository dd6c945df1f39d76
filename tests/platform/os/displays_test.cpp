/*
 * Checks display enumeration against a virtual X server. A display must be present, and the first
 * listed display must have a name and a 1920x1080 mode, with every mode at 32 bits a pixel. Two
 * calls in a row must list displays and modes in the same order.
 */
#include "os/Displays.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// The virtual X server runs one 1920x1080 screen at 24 bits of colour.
TEST(Displays, TheVirtualScreenIsListedWithItsModes)
{
    ASSERT_TRUE(os::HasDisplay());
    std::vector<os::Display> displays = os::EnumerateDisplays();
    ASSERT_FALSE(displays.empty());
    const os::Display& first = displays.front();
    EXPECT_FALSE(first.deviceName.empty());
    ASSERT_FALSE(first.modes.empty());
    // any_of is used because only the presence of the screen's own size is asserted, not its
    // position among the modes.
    bool hasScreenMode = std::any_of(first.modes.begin(), first.modes.end(), [](const os::DisplayMode& m) {
        return m.width == 1920 && m.height == 1080;
    });
    EXPECT_TRUE(hasScreenMode);
    for (const os::DisplayMode& mode : first.modes)
    {
        EXPECT_GT(mode.width, 0);
        EXPECT_GT(mode.height, 0);
        // 8 bits a channel is stored in 32 bits, and the launcher offers nothing below 24.
        EXPECT_EQ(mode.bitsPerPixel, 32) << mode.width << "x" << mode.height;
    }
}

TEST(Displays, OrderIsStableFromCallToCall)
{
    std::vector<os::Display> a = os::EnumerateDisplays();
    std::vector<os::Display> b = os::EnumerateDisplays();
    // Sizes are asserted first so that b is never indexed past its end; the ASSERT stops the test
    // on a mismatch.
    ASSERT_EQ(a.size(), b.size());
    for (size_t d = 0; d < a.size(); ++d)
    {
        EXPECT_EQ(a[d].deviceName, b[d].deviceName);
        // The same guard holds per display before its modes are compared index by index.
        ASSERT_EQ(a[d].modes.size(), b[d].modes.size());
        for (size_t m = 0; m < a[d].modes.size(); ++m)
        {
            EXPECT_EQ(a[d].modes[m].width, b[d].modes[m].width);
            EXPECT_EQ(a[d].modes[m].height, b[d].modes[m].height);
            EXPECT_EQ(a[d].modes[m].refreshRate, b[d].modes[m].refreshRate);
        }
    }
}

} // namespace
