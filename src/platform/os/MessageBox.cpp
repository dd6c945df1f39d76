// Messages for the user. Standard error always gets the text, so that a run without a display (or
// with its output captured) still tells what went wrong.
#include "os/MessageBox.h"

#include "os/Displays.h"
#include "os/Window.h"

#include <SDL.h>

#include <cstdio>

namespace os
{
namespace
{
Uint32 FlagsFor(MessageIcon icon)
{
    switch (icon)
    {
    case MessageIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageIcon::Warning:
        return SDL_MESSAGEBOX_WARNING;
    case MessageIcon::Information:
    case MessageIcon::None:
        break;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}
} // namespace

void ShowMessageBox(HWND owner, const char* text, const char* caption, MessageIcon icon)
{
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
    if (!HasDisplay() || IsOffscreenVideo())
        return;
    SDL_ShowSimpleMessageBox(FlagsFor(icon), caption, text, reinterpret_cast<SDL_Window*>(owner));
}

} // namespace os
