// The Escape key: SDL reports key presses as events, which the message pump takes off the queue.
// An event watch sees every event as it is queued, so a press is latched even when the pump has
// already consumed it by the time the key is queried.
#include "os/Keyboard.h"

#include "os/Video.h"

#include <SDL.h>

#include <atomic>

namespace os
{
namespace
{
// Events may be queued from SDL's own threads.
std::atomic<bool> escapeLatched{false};

int LatchEscape(void*, SDL_Event* event)
{
    if (event->type == SDL_KEYDOWN && event->key.keysym.scancode == SDL_SCANCODE_ESCAPE)
        escapeLatched = true;
    return 1;
}
} // namespace

void InstallEscapeLatch()
{
    SDL_AddEventWatch(LatchEscape, nullptr);
}

bool IsEscapePressed()
{
    if (!IsVideoStarted())
        return false;
    SDL_PumpEvents();
    bool latched = escapeLatched.exchange(false);
    return latched || SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_ESCAPE] != 0;
}

} // namespace os
