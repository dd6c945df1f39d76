// Compiling one entry point of HLSL source text, with the compiler's messages turned into the
// text of an exception. Internal to Program and the stand-alone shaders.
#pragma once

#include "d3d10/compiler/CompileCache.h"
#include "d3d10/d3d10.h"

#include <Vesk/Array.h>
#include <Vesk/String.h>

namespace DX10Wrapper
{

// Where a compile runs. Shaders from the archive compile in this process; a shader a maker has just
// edited compiles in a child process first, because some malformed HLSL crashes the compiler
// library itself, and that must end the child, not the demo.
enum class CompileIn
{
    ThisProcess,
    ChildProcess,
};

struct CompileResult
{
    ID3D10Blob* code = nullptr;   // null when the compile failed
    ID3D10Blob* errors = nullptr; // the compiler's messages, or null
    bool crashed = false;         // the compiler ended its process; errors say how
};

// Where compiled shaders are kept between runs: the user's cache folder, and the folder the build
// filled beside the program (kShippedShaderFolder), read only.
const D3D10GL::CompileCacheFolders& ShaderCacheFolders();
constexpr const char* kShippedShaderFolder = "shader-cache";

// fileName names the source in the compiler's messages ("Data/x.hlsl:12: error: ...").
CompileResult CompileShader(const Vesk::String& source, const Vesk::String& fileName, ID3D10Include* include,
                            const char* entryPoint, const char* profile,
                            CompileIn where = CompileIn::ThisProcess);

// One stage's compile through an IncludeHandler of its own, with what its includes left: it holds
// nothing shared, so stages of one program can compile on different threads.
struct StageCompile
{
    CompileResult result;
    Vesk::Array<Vesk::String> opened; // every file the compiler asked for
    Vesk::String includeFailure;      // "" or why the first failing include was not read
};
StageCompile CompileStage(const Vesk::String& source, const Vesk::String& fileName, const char* entryPoint,
                          const char* profile, CompileIn where);

// The messages of a compile as text ("" without any).
Vesk::String CompilerText(ID3D10Blob* errors);

} // namespace DX10Wrapper

namespace DX10Wrapper
{

// One entry point of an archive file, compiled without an include handler (an #include fails).
// Throws "Shader compile error in " + fileName + ":" + entryPoint + ": " + the compiler's text.
ID3D10Blob* CompileStandaloneShader(const Vesk::String& fileName, const char* entryPoint,
                                    const char* profile);

// Code that compiled can still be refused when the shader object is made; without a shader the
// effect would draw nothing and say nothing. Throws "Shader creation failed in " + fileName + ":" +
// entryPoint when `result` is a failure.
void CheckShaderCreated(HRESULT result, const Vesk::String& fileName, const char* entryPoint);

} // namespace DX10Wrapper
