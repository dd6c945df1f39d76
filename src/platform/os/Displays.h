// Monitors and their display modes, for the launcher's lists and for fullscreen windows.
// Does not change any mode itself: a fullscreen os::Window does that.
#pragma once

#include <string>
#include <vector>

namespace os
{

struct DisplayMode
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0; // Hz; 0 when the system does not say
};

struct Display
{
    std::string deviceName;
    std::vector<DisplayMode> modes; // every mode the display reports, in the order reported
};

// Every display once, in the system's order, each with its modes in a stable order.
// Empty when there is no display to ask.
std::vector<Display> EnumerateDisplays();

// True when a windowing system is reachable (an X11 or Wayland display is named in the environment).
bool HasDisplay();

} // namespace os
