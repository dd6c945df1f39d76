// D3D10CompileShader in a child process of its own, for source a maker has just edited: some
// malformed HLSL makes the compiler library itself dereference null, and there that ends the
// child, not the program. The child is a fork of this process that touches nothing but the
// compiler and one socket: each #include it meets is opened by the caller's handler, here, on the
// child's request, and the code and messages come back as bytes.
// Does not: time out (a compiler that never returns holds the caller, as in process); run on
// Windows, where it compiles in process.
#pragma once

#include "D3D10Compiler.h"

// The child ended without an answer (a crash in the compiler, or the child was killed). The
// messages say how it ended.
constexpr HRESULT D3D10GL_E_COMPILER_CRASHED = MakeHResult(0x80041001u);

// As D3D10CompileShader; D3D10GL_E_COMPILER_CRASHED when the compile ended the child, E_FAIL when
// no child could be started.
HRESULT D3D10CompileShaderInChild(LPCSTR pSrcData, SIZE_T SrcDataSize, LPCSTR pFileName,
                                  const D3D10_SHADER_MACRO* pDefines, ID3D10Include* pInclude,
                                  LPCSTR pFunctionName, LPCSTR pProfile, UINT Flags, ID3D10Blob** ppShader,
                                  ID3D10Blob** ppErrorMsgs);
