// Headless windows for capture and tests: no X server at all.
#include "os/Displays.h"
#include "os/Messages.h"
#include "os/Window.h"

#include "scoped_no_display.h"

#include <gtest/gtest.h>

namespace
{

TEST(Offscreen, WindowOpensWithoutADisplay)
{
    // DISPLAY and WAYLAND_DISPLAY are unset before the offscreen driver is chosen, and the guard
    // restores both when the test ends.
    ScopedNoDisplay noDisplay;
    os::UseOffscreenVideo();
    os::WindowOptions options;
    options.title = "headless";
    options.width = 1280;
    options.height = 720;
    os::Window window(options);
    EXPECT_NE(window.Handle(), nullptr);
    EXPECT_EQ(window.ClientWidth(), 1280);
    EXPECT_EQ(window.ClientHeight(), 720);
    EXPECT_TRUE(os::PumpMessages());
    // Even offscreen, at least one display is listed.
    EXPECT_FALSE(os::EnumerateDisplays().empty());
}

} // namespace
