// GL context creation: SDL on a window, EGL surfaceless without one (see GLContext.h).
#include "GLContext.h"

#include "GLCall.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL2/SDL.h>

namespace D3D10GL
{
namespace
{

class WindowContext final : public GLContext
{
public:
    WindowContext(SDL_Window* window, SDL_GLContext context) : window(window), context(context) {}
    ~WindowContext() override { SDL_GL_DeleteContext(context); }

    bool HasWindow() const override { return true; }
    void GetDrawableSize(int* width, int* height) const override
    {
        SDL_GL_GetDrawableSize(window, width, height);
    }
    bool SetSwapInterval(int interval) override { return SDL_GL_SetSwapInterval(interval) == 0; }
    void SwapBuffers() override { SDL_GL_SwapWindow(window); }

private:
    SDL_Window* window;
    SDL_GLContext context;
};

class SurfacelessContext final : public GLContext
{
public:
    SurfacelessContext(EGLDisplay display, EGLContext context) : display(display), context(context) {}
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

std::unique_ptr<GLContext> CreateWindowContext(SDL_Window* window, std::string* error)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, DebugEnabled() ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        *error = std::string("Cannot create an OpenGL 4.5 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    return std::make_unique<WindowContext>(window, context);
}

std::unique_ptr<GLContext> CreateSurfacelessContext(std::string* error)
{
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
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    {
        *error = "Cannot create a surfaceless OpenGL 4.5 core context";
        return nullptr;
    }
    return std::make_unique<SurfacelessContext>(display, context);
}

} // namespace

std::unique_ptr<GLContext> GLContext::Create(HWND window, std::string* error)
{
    if (window)
        return CreateWindowContext(reinterpret_cast<SDL_Window*>(window), error);
    return CreateSurfacelessContext(error);
}

} // namespace D3D10GL
