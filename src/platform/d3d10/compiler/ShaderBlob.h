// Blobs and the layout of our shader code blobs. A code blob is a small header (magic, format
// version, stage) followed by the SPIR-V words the HLSL front end produced; everything the GL
// side and reflection need is derived from the SPIR-V again when asked for.
// Does not: keep GLSL or GL objects; a code blob is plain bytes that may be copied around.
#pragma once

#include "D3D10Compiler.h"
#include "d3d10/gl/ShaderProgram.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace D3D10GL
{

// A new blob holding a copy of the bytes, with one reference for the caller.
ID3D10Blob* CreateBlob(const void* bytes, std::size_t size);

// A blob of text, 0-terminated (the terminator counts in its size, as Direct3D's messages do).
ID3D10Blob* CreateTextBlob(std::string_view text);

std::vector<unsigned char> PackShaderCode(ShaderStage stage, const std::uint32_t* words,
                                          std::size_t wordCount);

struct ShaderCode
{
    ShaderStage stage = ShaderStage::Vertex;
    std::vector<std::uint32_t> spirv;
};

// False for bytes that are not a whole code blob of ours.
bool UnpackShaderCode(const void* bytes, std::size_t size, ShaderCode* code);

} // namespace D3D10GL
