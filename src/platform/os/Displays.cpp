// Displays and modes from SDL. Bits per pixel count the storage of a pixel, as Windows does: the usual
// 8-bit-per-channel desktop format is 32 bits, although only 24 of them carry colour.
#include "os/Displays.h"

#include "os/Video.h"
#include "os/Window.h"

#include <SDL.h>

#include <cstdlib>

namespace os
{
namespace
{

int BitsPerPixel(Uint32 format)
{
    int bytes = SDL_BYTESPERPIXEL(format);
    return bytes > 0 ? bytes * 8 : SDL_BITSPERPIXEL(format);
}

std::vector<DisplayMode> ModesOf(int displayIndex)
{
    std::vector<DisplayMode> modes;
    int count = SDL_GetNumDisplayModes(displayIndex);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(displayIndex, i, &mode) == 0)
            modes.push_back({mode.w, mode.h, BitsPerPixel(mode.format), mode.refresh_rate});
    }
    return modes;
}

[[maybe_unused]] bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

bool HasDisplay()
{
#ifdef _WIN32
    return true; // a Windows session always has its desktop
#else
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
#endif
}

std::vector<Display> EnumerateDisplays()
{
    std::vector<Display> displays;
    if ((!HasDisplay() && !IsOffscreenVideo()) || !StartVideo())
        return displays;
    int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i)
    {
        const char* name = SDL_GetDisplayName(i);
        displays.push_back({name ? name : "", ModesOf(i)});
    }
    return displays;
}

} // namespace os
