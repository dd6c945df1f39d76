/*
 * Sets an SDL window's title through its Win32-shaped handle, and does nothing for a null handle.
 */
#include "os/WindowTitle.h"

#include <SDL.h>

namespace os
{

void SetWindowTitle(HWND window, const std::string& title)
{
    // The handle is the SDL_Window* that Window::Handle wraps.
    if (window)
        SDL_SetWindowTitle(reinterpret_cast<SDL_Window*>(window), title.c_str());
}

} // namespace os
