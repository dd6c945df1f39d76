// Every GL call of the Direct3D stand-in goes through GL_CALL, so that the calls actually made
// can be counted (benchmarks print them per draw) and, with SALTMARSH_GL_DEBUG=1 in the
// environment, each one is checked with glGetError and the driver's debug output is printed.
// Does not: filter redundant calls; that is GLStateCache's job.
#pragma once

#include "GLFunctions.h"
#include <cstdint>

namespace D3D10GL
{

struct GLCallStats
{
    std::uint64_t calls = 0;
    std::uint64_t errors = 0;
};

// The counters of this process's one GL context (one device per process).
GLCallStats& CallStats();

// True when SALTMARSH_GL_DEBUG=1: read once, at the first question.
bool DebugEnabled();

// Reports a GL error raised by `call`; only called in debug mode.
void CheckCall(const char* call, const char* file, int line);

// Installs the driver's debug message callback (debug mode only).
void InstallDebugOutput();

} // namespace D3D10GL

#define GL_CALL(expr)                                                                                        \
    do                                                                                                       \
    {                                                                                                        \
        expr;                                                                                                \
        ++::D3D10GL::CallStats().calls;                                                                      \
        if (::D3D10GL::DebugEnabled())                                                                       \
            ::D3D10GL::CheckCall(#expr, __FILE__, __LINE__);                                                 \
    } while (0)

// For calls whose result is needed: `GLuint x = GL_RESULT(glCreateShader(...));`
#define GL_RESULT(expr)                                                                                      \
    [&]()                                                                                                    \
    {                                                                                                        \
        auto result_ = expr;                                                                                 \
        ++::D3D10GL::CallStats().calls;                                                                      \
        if (::D3D10GL::DebugEnabled())                                                                       \
            ::D3D10GL::CheckCall(#expr, __FILE__, __LINE__);                                                 \
        return result_;                                                                                      \
    }()
