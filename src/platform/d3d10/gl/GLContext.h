// The one OpenGL 4.5 core context the device draws with: on an SDL window (the HWND the os layer
// hands out) when there is one, else a surfaceless EGL context (Mesa), which needs no display
// server at all: tests and video capture run with no DISPLAY set. Both were checked on Mesa 22.3
// llvmpipe; a window of SDL's "offscreen" video driver (SDL_VIDEODRIVER=offscreen, EGL) also
// takes a context, so a capture may keep its hidden window.
// Does not: create windows or choose pixel formats; the window's owner did that.
#pragma once

#include "Win32Types.h"

#include <memory>
#include <string>

namespace D3D10GL
{

class GLContext
{
public:
    virtual ~GLContext() = default;
    // window null: headless. Makes the new context current. Null with *error on failure.
    static std::unique_ptr<GLContext> Create(HWND window, std::string* error);

    virtual bool HasWindow() const = 0;
    // Pixels of the window's drawable (differs from the window size on high-DPI screens).
    virtual void GetDrawableSize(int* width, int* height) const = 0;
    // False when the driver cannot honour it (then the caller paces frames itself).
    virtual bool SetSwapInterval(int interval) = 0;
    virtual void SwapBuffers() = 0;
};

} // namespace D3D10GL
