// Messages for the user. Standard error always gets the text, so that a run without a display (or
// with its output captured) still tells what went wrong.
#include "os/MessageBox.h"

#include "os/Displays.h"
#include "os/Window.h"

#include <SDL.h>

#include <cstdio>
#ifdef _WIN32
#include <io.h>
#endif

namespace os
{
namespace
{
// A Windows program started from a command line, or with its output captured, has said it there
// (see System/windows/Console.cpp); a box would only stop a script. Double-clicked, it has no
// standard error and shows the box.
bool SaidOnStandardError()
{
#ifdef _WIN32
    return _get_osfhandle(2) >= 0;
#else
    return false;
#endif
}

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
    if (!HasDisplay() || IsOffscreenVideo() || SaidOnStandardError())
        return;
    SDL_ShowSimpleMessageBox(FlagsFor(icon), caption, text, reinterpret_cast<SDL_Window*>(owner));
}

} // namespace os
