// The display settings the launcher chooses and the main loop reads: one global record,
// g_settings. Holds values only; the launcher fills it, the main loop applies it.
#pragma once

#include <cstdint>

struct DemoSettings
{
    int32_t width = 1280;
    int32_t height = 720;
    int32_t refreshRate = 100;
    // Physical width-to-height ratio of the screen. The initial 1.6 comes from single precision,
    // hence 1.600000023841858 and not 1.6.
    double screenAspect = double(1.6f);
    bool fullscreen = false;
    bool vsync = false;
};

extern DemoSettings g_settings;
