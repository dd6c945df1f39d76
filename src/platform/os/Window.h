// The demo's one top-level window on SDL2, made ready for an OpenGL 4.5 core context.
// Does not create the GL context (the swap chain of the Direct3D stand-in does that on this window)
// and does not pump events (os/Messages.h does).
#pragma once

#include "Win32Types.h"
#include "os/Displays.h"

#include <string>

struct SDL_Window;

namespace os
{

enum class WindowStyle
{
    BorderlessPopup, // no frame: the outer size is the client size
    Framed,
};

struct WindowOptions
{
    std::string title;
    std::string className; // kept for diagnostics only
    int width = 0;         // client size in pixels
    int height = 0;
    WindowStyle style = WindowStyle::BorderlessPopup;
    bool fullscreen = false;
    int displayIndex = 0;    // the display the window opens on
    DisplayMode mode;        // fullscreen mode; fields left 0 take the client size and the current mode
};

class Window
{
public:
    // Throws Vesk::Exception when there is no display (and offscreen video was not chosen) or when
    // SDL cannot create the window.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The SDL_Window* in a Win32-shaped handle; turn it back with reinterpret_cast<SDL_Window*>.
    HWND Handle() const;
    const std::string& ClassName() const { return className; }

    // The client area as the windowing system reports it now, in window coordinates.
    int ClientWidth() const;
    int ClientHeight() const;

private:
    SDL_Window* window = nullptr;
    std::string className;
};

// Renders without any display through SDL's "offscreen" video driver, for headless capture and tests.
// Must be called before the first window or display query.
void UseOffscreenVideo();
bool IsOffscreenVideo();

} // namespace os
