// Key presses through an SDL event watch, which sees every event as it is queued (possibly from
// SDL's own threads), before the message pump drains the queue.
#include "os/KeyPresses.h"

#include "os/Video.h"

#include <SDL.h>

#include <mutex>

namespace os
{
namespace
{
std::mutex pressesLock;
std::vector<KeyPress> presses;

KeyPress Translate(const SDL_Keysym& symbol)
{
    KeyPress press;
    press.shift = (symbol.mod & KMOD_SHIFT) != 0;
    const SDL_Keycode code = symbol.sym;
    if (code >= SDLK_0 && code <= SDLK_9)
        return {Key::Digit, press.shift, int(code - SDLK_0)};
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
        return {Key::Digit, press.shift, int(code - SDLK_KP_1) + 1};
    switch (code)
    {
    case SDLK_KP_0:
        return {Key::Digit, press.shift, 0};
    case SDLK_SPACE:
        press.key = Key::Space;
        break;
    case SDLK_LEFT:
        press.key = Key::Left;
        break;
    case SDLK_RIGHT:
        press.key = Key::Right;
        break;
    case SDLK_PAGEUP:
        press.key = Key::PageUp;
        break;
    case SDLK_PAGEDOWN:
        press.key = Key::PageDown;
        break;
    case SDLK_HOME:
        press.key = Key::Home;
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        press.key = Key::Enter;
        break;
    case SDLK_BACKSPACE:
        press.key = Key::Backspace;
        break;
    case SDLK_r:
        press.key = Key::R;
        break;
    case SDLK_ESCAPE:
        press.key = Key::Escape;
        break;
    default:
        break;
    }
    return press;
}

int CollectPress(void*, SDL_Event* event)
{
    if (event->type == SDL_KEYDOWN)
    {
        std::lock_guard<std::mutex> hold(pressesLock);
        presses.push_back(Translate(event->key.keysym));
    }
    return 1;
}
} // namespace

void StartKeyPresses()
{
    static bool started = false;
    if (!started)
        SDL_AddEventWatch(CollectPress, nullptr);
    started = true;
}

std::vector<KeyPress> TakeKeyPresses()
{
    if (IsVideoStarted())
        SDL_PumpEvents();
    std::lock_guard<std::mutex> hold(pressesLock);
    std::vector<KeyPress> taken;
    taken.swap(presses);
    return taken;
}

} // namespace os
