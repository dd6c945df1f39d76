// The demo's one top-level window: class "SMSH", title "Saltmarsh Invitation", a borderless popup
// (or a framed window) whose client area is exactly the size asked for.
// Does not pump messages or draw: closing it ends the frame loop through the quit message, and
// every picture reaches it through the swap chain of GraphicsDevice.
#pragma once

#include "Win32Types.h"

#include <memory>

namespace os
{
class Window;
}

namespace DX10Wrapper
{

class Window
{
public:
    HWND handle = nullptr;
    int width = 0; // client size in pixels, as asked for
    int height = 0;

    // Throws Vesk::Exception when the window cannot be made, rather than leaving a null handle
    // for the device to trip over later.
    Window(int width, int height, bool framed);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

private:
    std::unique_ptr<os::Window> window;
};

} // namespace DX10Wrapper

using DX10Wrapper::Window;
