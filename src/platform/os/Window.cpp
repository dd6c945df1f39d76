// The window on SDL2. The GL attributes must be set before the window exists: on X11 they choose the
// window's visual, which a context created later cannot change.
#include "os/Window.h"

#include "os/Video.h"

#include <Vesk/Exception.h>

#include <SDL.h>

namespace os
{
namespace
{

void RequestGlCoreContext()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window is only ever the target of a blit from the swap chain's own buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

[[noreturn]] void Fail(const std::string& what)
{
    throw Vesk::Exception(what.c_str());
}

Uint32 FlagsFor(const WindowOptions& options)
{
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (options.style == WindowStyle::BorderlessPopup)
        flags |= SDL_WINDOW_BORDERLESS;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN;
    return flags;
}

// The display's mode closest to the one asked for; the client size stands in for a mode left empty.
void ApplyFullscreenMode(SDL_Window* window, const WindowOptions& options)
{
    SDL_DisplayMode wanted{};
    wanted.w = options.mode.width > 0 ? options.mode.width : options.width;
    wanted.h = options.mode.height > 0 ? options.mode.height : options.height;
    wanted.refresh_rate = options.mode.refreshRate;
    SDL_DisplayMode closest;
    if (SDL_GetClosestDisplayMode(options.displayIndex, &wanted, &closest))
        SDL_SetWindowDisplayMode(window, &closest);
}

} // namespace

Window::Window(const WindowOptions& options) : className(options.className)
{
    if (!IsOffscreenVideo() && !HasDisplay())
        Fail("No display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set");
    if (!StartVideo())
        Fail(std::string("Cannot start the video system: ") + SDL_GetError());
    RequestGlCoreContext();
    int position = SDL_WINDOWPOS_CENTERED_DISPLAY(options.displayIndex);
    window = SDL_CreateWindow(options.title.c_str(), position, position, options.width, options.height,
                              FlagsFor(options) & ~SDL_WINDOW_FULLSCREEN);
    if (!window)
        Fail(std::string("Cannot create the window: ") + SDL_GetError());
    if (options.fullscreen)
    {
        // The mode must be set before going fullscreen, or SDL switches to the desktop's mode first.
        ApplyFullscreenMode(window, options);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
    }
}

Window::~Window()
{
    SDL_DestroyWindow(window);
}

HWND Window::Handle() const
{
    return reinterpret_cast<HWND>(window);
}

int Window::ClientWidth() const
{
    int width = 0;
    SDL_GetWindowSize(window, &width, nullptr);
    return width;
}

int Window::ClientHeight() const
{
    int height = 0;
    SDL_GetWindowSize(window, nullptr, &height);
    return height;
}

} // namespace os
