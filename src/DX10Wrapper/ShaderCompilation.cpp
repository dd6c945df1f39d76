/*
 * Runs one HLSL entry point through a disk-cached compile, either in this process or in a child
 * process, and turns the compiler's message blob into text. CompileStage gives each stage its own
 * include handler and keeps the files it opened. The stand-alone path reads the file through the
 * global include proxy and throws on failure.
 */
#include "DX10Wrapper/ShaderCompilation.h"

#include "DX10Wrapper/IncludeHandler.h"
#include "DX10Wrapper/ShadersAhead.h"
#include "d3d10/compiler/CompileCache.h"
#include "d3d10/compiler/CompilerProcess.h"
#include "os/ExecutableFolder.h"

namespace DX10Wrapper
{

const D3D10GL::CompileCacheFolders& ShaderCacheFolders()
{
    // Worked out once on the first call, thread-safely by the rules for function statics. With no
    // known program folder, the shipped folder is "" rather than a bare relative "shader-cache".
    static const D3D10GL::CompileCacheFolders folders = []
    {
        const std::string programFolder = os::ExecutableFolder();
        return D3D10GL::CompileCacheFolders{
            D3D10GL::ShaderCacheFolder(), programFolder.empty() ? "" : programFolder + kShippedShaderFolder};
    }();
    return folders;
}

CompileResult CompileShader(const Vesk::String& source, const Vesk::String& fileName, ID3D10Include* include,
                            const char* entryPoint, const char* profile, CompileIn where)
{
    CompileResult result;
    if (where == CompileIn::ThisProcess)
        ClaimShaderCompile(fileName, entryPoint, profile);
    // Both compilers have the same signature, so the cache wraps whichever one runs the actual
    // compile.
    const auto compile = where == CompileIn::ChildProcess ? D3D10CompileShaderInChild : D3D10CompileShader;
    // What compiled before, unchanged, comes from the cache: start-up translates only the shaders
    // that changed since the build or the last run of this build.
    const HRESULT status =
        D3D10CompileShaderCached(ShaderCacheFolders(), D3D10GL::ProgramBuildId(), compile, source.CStr(),
                                 static_cast<SIZE_T>(source.Length()), fileName.CStr(), nullptr, include,
                                 entryPoint, profile, 0, &result.code, &result.errors);
    // Only this status marks a crash; any other failure shows as null code and the error blob.
    result.crashed = status == D3D10GL_E_COMPILER_CRASHED;
    return result;
}

StageCompile CompileStage(const Vesk::String& source, const Vesk::String& fileName, const char* entryPoint,
                          const char* profile, CompileIn where)
{
    IncludeHandler includes;
    StageCompile stage;
    stage.result = CompileShader(source, fileName, &includes, entryPoint, profile, where);
    stage.opened = includes.opened;
    stage.includeFailure = includes.FailureText();
    return stage;
}

Vesk::String CompilerText(ID3D10Blob* errors)
{
    if (!errors || errors->GetBufferSize() == 0)
        return Vesk::String();
    const char* text = static_cast<const char*>(errors->GetBufferPointer());
    int length = 0;
    // Stops at the first NUL or at the blob's end, whichever comes first, so a blob without a
    // terminator is not read past.
    while (length < static_cast<int>(errors->GetBufferSize()) && text[length])
        ++length;
    return Vesk::String(text, length);
}

} // namespace DX10Wrapper

#include "DX10Wrapper/Globals.h"
#include "DX10Wrapper/Proxy.h"

#include <Vesk/Exception.h>

namespace DX10Wrapper
{

ID3D10Blob* CompileStandaloneShader(const Vesk::String& fileName, const char* entryPoint, const char* profile)
{
    CompileResult result =
        CompileShader(g_includeProxy->ReadTextFile(fileName), fileName, nullptr, entryPoint, profile);
    Vesk::String text = CompilerText(result.errors);
    // The caller owns the returned code blob; the message blob is released here in both outcomes.
    if (result.errors)
        result.errors->Release();
    if (!result.code)
        throw Vesk::Exception(Vesk::String("Shader compile error in ") + fileName + ":" + entryPoint + ": " +
                              text);
    return result.code;
}

void CheckShaderCreated(HRESULT result, const Vesk::String& fileName, const char* entryPoint)
{
    if (FAILED(result))
        throw Vesk::Exception("Shader creation failed in " + fileName + ":" + entryPoint);
}

} // namespace DX10Wrapper
