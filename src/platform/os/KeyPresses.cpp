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
// Shared between the event watch, which may run on SDL's threads, and TakeKeyPresses; guarded by
// pressesLock.
std::vector<KeyPress> presses;

struct NamedKey
{
    SDL_Keycode code;
    Key key;
};

constexpr NamedKey kNamedKeys[] = {
    {SDLK_SPACE, Key::Space},   {SDLK_LEFT, Key::Left},         {SDLK_RIGHT, Key::Right},
    {SDLK_PAGEUP, Key::PageUp}, {SDLK_PAGEDOWN, Key::PageDown}, {SDLK_HOME, Key::Home},
    {SDLK_RETURN, Key::Enter},  {SDLK_KP_ENTER, Key::Enter},    {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_r, Key::R},           {SDLK_ESCAPE, Key::Escape},
};

KeyPress Translate(const SDL_Keysym& symbol)
{
    const bool shift = (symbol.mod & KMOD_SHIFT) != 0;
    const SDL_Keycode code = symbol.sym;
    // The number row maps straight to its digit; keypad 1 to 9 are counted from SDLK_KP_1, and
    // keypad 0 is checked on its own.
    if (code >= SDLK_0 && code <= SDLK_9)
        return {Key::Digit, shift, int(code - SDLK_0)};
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
        return {Key::Digit, shift, int(code - SDLK_KP_1) + 1};
    if (code == SDLK_KP_0)
        return {Key::Digit, shift, 0};
    for (const NamedKey& named : kNamedKeys)
        if (named.code == code)
            return {named.key, shift, 0};
    return {Key::Other, shift, 0};
}

int CollectPress(void*, SDL_Event* event)
{
    if (event->type == SDL_KEYDOWN)
    {
        std::lock_guard<std::mutex> hold(pressesLock);
        presses.push_back(Translate(event->key.keysym));
    }
    // SDL ignores a watch's return value; the event stays queued for the pump either way.
    return 1;
}
} // namespace

void StartKeyPresses()
{
    static bool started = false;
    // Keeps the watch from being added twice, which would record every press twice.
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
    // Swapping hands out the collected presses and leaves the shared list empty, holding the lock
    // only briefly.
    taken.swap(presses);
    return taken;
}

} // namespace os
