// Direct3D's constant-buffer packing, applied to the SPIR-V of the HLSL front end.
// glslang already keeps variables inside 16-byte registers, but it pads every array and matrix
// to whole registers, where Direct3D lets the next variable use the rest of the last register
// (`float a[2]; float b;` puts b at offset 20, not 32). This pass recomputes the offsets of every
// uniform block member and the strides of their arrays by Direct3D's rules, so that reflection
// and the GL programs both use the layout a Direct3D application would fill.
// Does not: touch anything but Offset and ArrayStride decorations of uniform blocks and of the
// structs and arrays inside them; validate the module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace D3D10GL
{

// False with *error when the module cannot be read, or when a constant buffer still holds an
// integer constant (one that StoreIntegerConstantsAsFloats could not convert): the GL side keeps
// constant buffers as arrays of vec4, which hold floats only.
bool ApplyDirect3DPacking(std::vector<std::uint32_t>* spirv, std::string* error);

} // namespace D3D10GL
