// Counting and checking of GL calls (see GLCall.h).
#include "GLCall.h"

#include "d3d10/D3D10DeviceStats.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace D3D10GL
{

// A function-local static, built at first use, so GL calls made before any other setup are still
// counted. There is one set of counters for the whole process.
GLCallStats& CallStats()
{
    static GLCallStats stats;
    return stats;
}

bool DebugEnabled()
{
    // Only the exact string "1" turns debug mode on; "true" or "01" do not. The lambda runs once
    // and its result is kept for the life of the process.
    static const bool enabled = []
    {
        const char* value = std::getenv("SALTMARSH_GL_DEBUG");
        return value && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

static const char* ErrorName(GLenum error)
{
    switch (error)
    {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default:
        return "unknown GL error";
    }
}

void CheckCall(const char* call, const char* file, int line)
{
    // Each glGetError call returns only one recorded error flag, so the loop drains them until
    // GL_NO_ERROR. Each error found adds one to the error count.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
    {
        ++CallStats().errors;
        std::fprintf(stderr, "GL error %s (0x%x) in %s at %s:%d\n", ErrorName(error), error, call, file,
                     line);
    }
}

static void APIENTRY PrintDebugMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei,
                                       const GLchar* message, const void*)
{
    // Portability remarks (severity low) would drown the messages that matter.
    if (type != GL_DEBUG_TYPE_ERROR && severity != GL_DEBUG_SEVERITY_HIGH &&
        severity != GL_DEBUG_SEVERITY_MEDIUM)
        return;
    std::fprintf(stderr, "GL debug (%s): %s\n", type == GL_DEBUG_TYPE_ERROR ? "error" : "note", message);
}

void InstallDebugOutput()
{
    if (!DebugEnabled())
        return;
    glEnable(GL_DEBUG_OUTPUT);
    // Synchronous output makes the driver call the callback inside the GL call that raised the
    // message, so the printed line comes right after that call's output.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(PrintDebugMessage, nullptr);
}

} // namespace D3D10GL

// The device argument is not used; the counters are process-wide.
UINT64 GetGLCallCount(ID3D10Device*)
{
    return D3D10GL::CallStats().calls;
}

UINT64 GetGLErrorCount(ID3D10Device*)
{
    return D3D10GL::CallStats().errors;
}
