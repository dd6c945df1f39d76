// The message pump over SDL's event queue. A window's close button and SDL's own quit event (the last
// window closed, or a termination signal) both count as the quit message.
#include "os/Messages.h"

#include "os/Video.h"

#include <SDL.h>

namespace os
{
namespace
{
bool quitPosted = false;

bool IsQuit(const SDL_Event& event)
{
    return event.type == SDL_QUIT ||
           (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}
} // namespace

bool PumpMessages()
{
    if (quitPosted)
    {
        quitPosted = false;
        return false;
    }
    if (!IsVideoStarted())
        return true;
    // The whole queue is drained even after a quit: SDL ends each round of polling at a marker it
    // queues, and leaving the round early would hold back the events behind it for one more turn.
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        quit = quit || IsQuit(event);
    return !quit;
}

void PostQuitMessage()
{
    quitPosted = true;
}

} // namespace os
