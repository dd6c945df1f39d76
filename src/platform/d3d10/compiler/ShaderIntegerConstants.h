// Integer constants (int, uint, and bool, which HLSL keeps as uint) in constant buffers, stored
// as floats. The GL side keeps each constant buffer as an array of vec4 (see ShaderProgram.cpp),
// which can only hold one basic type; so the members of int and uint type become float members,
// and every read of one is a read of the float followed by a reinterpretation of its bits. The
// bytes of the buffer, and so what the application writes, do not change.
// Does not: convert members inside nested structs, or buffers whose integers are read other than
// one scalar or vector at a time; those modules are left as they are (and then refused, with a
// message, by the packing pass).
#pragma once

#include <cstdint>
#include <vector>

namespace D3D10GL
{

void StoreIntegerConstantsAsFloats(std::vector<std::uint32_t>* spirv);

} // namespace D3D10GL
