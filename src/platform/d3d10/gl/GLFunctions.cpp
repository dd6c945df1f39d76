// The GL entry points (see GLFunctions.h).
#include "GLFunctions.h"

namespace D3D10GL
{

// Each pointer starts null and stays null until LoadGLFunctions assigns it.
#define D3D10GL_DEFINE_GL_FUNCTION(type, name) type name = nullptr;
D3D10GL_GL_FUNCTIONS(D3D10GL_DEFINE_GL_FUNCTION)
#undef D3D10GL_DEFINE_GL_FUNCTION

const char* LoadGLFunctions(GLProcLoader getProcAddress)
{
    const char* missing = nullptr;
// Every pointer is assigned, even after a miss. Only the first missing name in list order is kept
// for the report.
#define D3D10GL_LOAD_GL_FUNCTION(type, name)                                                                 \
    name = reinterpret_cast<type>(getProcAddress(#name));                                                    \
    if (!name && !missing)                                                                                   \
        missing = #name;
    D3D10GL_GL_FUNCTIONS(D3D10GL_LOAD_GL_FUNCTION)
#undef D3D10GL_LOAD_GL_FUNCTION
    return missing;
}

} // namespace D3D10GL
