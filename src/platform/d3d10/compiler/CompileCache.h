// Compile results kept on disk between runs: HLSL to SPIR-V is most of what start-up costs, and the
// same shaders compile to the same code every time, so a run translates only what changed since.
// An entry holds everything that decided its result: the build of this program (its build id: the
// compiler, its passes and the libraries are linked into it), the source with its file name, entry
// point, profile and macros, and the bytes of every file it included, in the order the compiler
// asked for them. A lookup opens those includes again through the caller's handler (so the caller
// sees the same requests as a compile makes) and compiles afresh when anything differs, when the
// entry is damaged or when it belongs to another build; the new result then replaces it. Each
// source name, entry point, profile and set of macro names has one slot, so the folder holds one
// entry per shader stage whatever the edits and builds that came before.
// Entries are written to a temporary file and renamed into place: a reader (another run, another
// thread) sees a whole entry or none. A second folder, read only, may hold entries made by the build
// for the program beside it, so that its first run finds the archive's shaders translated already.
// Does not: fail a compile. A folder that cannot be made, read or written means compiling every
// time; only successful compiles are kept (a failure is compiled again, with its messages).
// Does not: cache on systems where the program has no build id (Windows): nothing would tell a
// stale entry from a fresh one.
#pragma once

#include "D3D10Compiler.h"

#include <string>

// D3D10CompileShader, or its child-process form.
using D3D10CompileFunction = HRESULT (*)(LPCSTR pSrcData, SIZE_T SrcDataSize, LPCSTR pFileName,
                                         const D3D10_SHADER_MACRO* pDefines, ID3D10Include* pInclude,
                                         LPCSTR pFunctionName, LPCSTR pProfile, UINT Flags,
                                         ID3D10Blob** ppShader, ID3D10Blob** ppErrorMsgs);

namespace D3D10GL
{

struct CompileCacheFolders
{
    std::string user;    // read and written; "" for none
    std::string shipped; // read only, looked in after the user's; "" for none
};

// The user's cache folder for compiled shaders: $XDG_CACHE_HOME/saltmarsh/shaders, or
// ~/.cache/saltmarsh/shaders; "" when there is neither (the folder itself may not exist yet).
std::string ShaderCacheFolder();

// The build id of the running program as hex text; "" when it has none.
const std::string& ProgramBuildId();

} // namespace D3D10GL

// `compile` with its result taken from the cache in `folders`, or added to the user's folder, for a
// program whose build is `buildId` ("" compiles without a cache). Results, messages and the include
// handler's calls are as `compile` gives them.
HRESULT D3D10CompileShaderCached(const D3D10GL::CompileCacheFolders& folders, const std::string& buildId,
                                 D3D10CompileFunction compile, LPCSTR pSrcData, SIZE_T SrcDataSize,
                                 LPCSTR pFileName, const D3D10_SHADER_MACRO* pDefines,
                                 ID3D10Include* pInclude, LPCSTR pFunctionName, LPCSTR pProfile, UINT Flags,
                                 ID3D10Blob** ppShader, ID3D10Blob** ppErrorMsgs);
