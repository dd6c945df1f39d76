// GL context creation: SDL on a window; without one, EGL surfaceless on Linux and a hidden SDL
// window on Windows, which has no EGL (see GLContext.h). Either way the GL entry points are then
// loaded through the context's own loader.
#include "GLContext.h"

#include "GLCall.h"

#include <SDL2/SDL.h>
#ifndef _WIN32
#include <EGL/egl.h>
#include <EGL/eglext.h>
#endif

namespace D3D10GL
{
namespace
{

// A context on an SDL window. With ownsWindow set, the window is the hidden one made for headless
// use: it is destroyed with the context, reports a 0x0 drawable, never swaps, and accepts any swap
// interval.
class WindowContext final : public GLContext
{
public:
    WindowContext(SDL_Window* window, SDL_GLContext context, bool ownsWindow = false)
        : window(window), context(context), ownsWindow(ownsWindow)
    {
    }
    ~WindowContext() override
    {
        // The context is deleted before the window it was created on.
        SDL_GL_DeleteContext(context);
        if (ownsWindow)
            SDL_DestroyWindow(window);
    }

    // A window of our own only carries a headless context: it is never shown or presented.
    bool HasWindow() const override { return !ownsWindow; }
    void GetDrawableSize(int* width, int* height) const override
    {
        if (ownsWindow)
            *width = *height = 0;
        else
            SDL_GL_GetDrawableSize(window, width, height);
    }
    bool SetSwapInterval(int interval) override
    {
        // SDL reports success as 0. An owned hidden window reports success without asking the
        // driver, since it is never presented.
        return ownsWindow || SDL_GL_SetSwapInterval(interval) == 0;
    }
    void SwapBuffers() override
    {
        if (!ownsWindow)
            SDL_GL_SwapWindow(window);
    }

private:
    SDL_Window* window;
    SDL_GLContext context;
    bool ownsWindow;
};

// Turns the first missing entry point into the error text, for example "The OpenGL driver lacks
// glClipControl".
bool LoadFunctions(GLProcLoader getProcAddress, std::string* error)
{
    if (const char* missing = LoadGLFunctions(getProcAddress))
    {
        *error = std::string("The OpenGL driver lacks ") + missing;
        return false;
    }
    return true;
}

#ifndef _WIN32

class SurfacelessContext final : public GLContext
{
public:
    SurfacelessContext(EGLDisplay display, EGLContext context) : display(display), context(context) {}
    // Releases the context from the current thread before destroying it.
    ~SurfacelessContext() override
    {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    }

    bool HasWindow() const override { return false; }
    void GetDrawableSize(int* width, int* height) const override { *width = *height = 0; }
    bool SetSwapInterval(int) override { return true; }
    void SwapBuffers() override {}

private:
    EGLDisplay display;
    EGLContext context;
};
#endif

std::unique_ptr<GLContext> CreateWindowContext(SDL_Window* window, bool ownsWindow, std::string* error)
{
    // SDL reads these attributes when the context is created, so they must be set first. The debug
    // flag follows SALTMARSH_GL_DEBUG.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, DebugEnabled() ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        *error = std::string("Cannot create an OpenGL 4.5 core context: ") + SDL_GetError();
        // No WindowContext owns the window yet, so an owned window has to be destroyed here or
        // nothing would destroy it.
        if (ownsWindow)
            SDL_DestroyWindow(window);
        return nullptr;
    }
    // The entry points are loaded only after this context is current, which is when the driver
    // hands them out.
    SDL_GL_MakeCurrent(window, context);
    auto created = std::make_unique<WindowContext>(window, context, ownsWindow);
    // On a load failure, created is destroyed on return, which deletes the context and any owned
    // window.
    if (!LoadFunctions(SDL_GL_GetProcAddress, error))
        return nullptr;
    return created;
}

#ifdef _WIN32
// WGL makes contexts for windows only: a hidden one stands in for a surface.
std::unique_ptr<GLContext> CreateHeadlessContext(std::string* error)
{
    // Starts SDL's video subsystem only if it is not already running. The 16x16 window is created
    // hidden and is never shown.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        *error = std::string("Cannot start SDL's video: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
    {
        *error = std::string("Cannot create a hidden window for OpenGL: ") + SDL_GetError();
        return nullptr;
    }
    return CreateWindowContext(window, true, error);
}
#else
// Adapts eglGetProcAddress, which returns a function-pointer type, to the void* signature of
// GLProcLoader.
void* EglProcAddress(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

std::unique_ptr<GLContext> CreateSurfacelessContext(std::string* error)
{
    // eglGetPlatformDisplayEXT is an extension, so it is looked up at run time. If it is absent,
    // display stays null and the error below is reported.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay
                             ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                             : nullptr;
    if (!display || !eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_API))
    {
        *error = "Cannot open a surfaceless EGL display (Mesa's EGL_MESA_platform_surfaceless)";
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 4,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 5,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_CONTEXT_OPENGL_DEBUG,
                                 DebugEnabled() ? EGL_TRUE : EGL_FALSE,
                                 EGL_NONE};
    // EGL_NO_CONFIG_KHR is passed because the context never has a surface. The context is then
    // made current with no draw or read surface.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    {
        *error = "Cannot create a surfaceless OpenGL 4.5 core context";
        return nullptr;
    }
    auto created = std::make_unique<SurfacelessContext>(display, context);
    if (!LoadFunctions(EglProcAddress, error))
        return nullptr;
    return created;
}

std::unique_ptr<GLContext> CreateHeadlessContext(std::string* error)
{
    return CreateSurfacelessContext(error);
}
#endif

} // namespace

std::unique_ptr<GLContext> GLContext::Create(HWND window, std::string* error)
{
    // The HWND handed out by the os layer is used directly as the SDL_Window pointer.
    if (window)
        return CreateWindowContext(reinterpret_cast<SDL_Window*>(window), false, error);
    return CreateHeadlessContext(error);
}

} // namespace D3D10GL
