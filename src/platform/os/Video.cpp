// Starting SDL video once. The choice of the offscreen driver is made here because SDL reads it only
// when the subsystem starts.
#include "os/Video.h"

#include "os/Window.h"

#include <SDL.h>

namespace os
{
namespace
{
bool offscreen = false;
bool started = false;
} // namespace

void UseOffscreenVideo()
{
    offscreen = true;
}

bool IsOffscreenVideo()
{
    return offscreen;
}

bool StartVideo()
{
    if (started)
        return true;
    if (offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // The demo decides when to stop; SDL must not turn a lost focus into a minimised fullscreen window.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    started = true;
    InstallEscapeLatch();
    return true;
}

bool IsVideoStarted()
{
    return started;
}

} // namespace os
