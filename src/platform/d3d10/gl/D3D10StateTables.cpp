// Enumeration tables (see D3D10StateTables.h). Each table is indexed by the Direct3D value, holds
// exactly as many entries as it is written with, and a static_assert checks that this is one per
// value up to the enumeration's last: a table one entry short would otherwise map that value to 0
// (GL_ZERO) without a word.
#include "D3D10StateTables.h"

#include <array>

namespace D3D10GL
{
namespace
{

template <class Table, class Enum> GLenum Lookup(const Table& table, Enum value)
{
    const auto index = static_cast<size_t>(value);
    return index < table.size() ? table[index] : Unsupported;
}

constexpr auto blendFactors = std::to_array<GLenum>({
    Unsupported,                 // 0: not a blend factor
    GL_ZERO,                     // D3D10_BLEND_ZERO
    GL_ONE,                      // D3D10_BLEND_ONE
    GL_SRC_COLOR,                // D3D10_BLEND_SRC_COLOR
    GL_ONE_MINUS_SRC_COLOR,      // D3D10_BLEND_INV_SRC_COLOR
    GL_SRC_ALPHA,                // D3D10_BLEND_SRC_ALPHA
    GL_ONE_MINUS_SRC_ALPHA,      // D3D10_BLEND_INV_SRC_ALPHA
    GL_DST_ALPHA,                // D3D10_BLEND_DEST_ALPHA
    GL_ONE_MINUS_DST_ALPHA,      // D3D10_BLEND_INV_DEST_ALPHA
    GL_DST_COLOR,                // D3D10_BLEND_DEST_COLOR
    GL_ONE_MINUS_DST_COLOR,      // D3D10_BLEND_INV_DEST_COLOR
    GL_SRC_ALPHA_SATURATE,       // D3D10_BLEND_SRC_ALPHA_SAT
    Unsupported,                 // 12: unused
    Unsupported,                 // 13: unused
    GL_CONSTANT_COLOR,           // D3D10_BLEND_BLEND_FACTOR
    GL_ONE_MINUS_CONSTANT_COLOR, // D3D10_BLEND_INV_BLEND_FACTOR
});
static_assert(blendFactors.size() == D3D10_BLEND_INV_BLEND_FACTOR + 1);

constexpr auto blendOperations = std::to_array<GLenum>({
    Unsupported,
    GL_FUNC_ADD,
    GL_FUNC_SUBTRACT,
    GL_FUNC_REVERSE_SUBTRACT,
    GL_MIN,
    GL_MAX,
});
static_assert(blendOperations.size() == D3D10_BLEND_OP_MAX + 1);

constexpr auto comparisons = std::to_array<GLenum>({
    Unsupported,
    GL_NEVER,
    GL_LESS,
    GL_EQUAL,
    GL_LEQUAL,
    GL_GREATER,
    GL_NOTEQUAL,
    GL_GEQUAL,
    GL_ALWAYS,
});
static_assert(comparisons.size() == D3D10_COMPARISON_ALWAYS + 1);

constexpr auto addressModes = std::to_array<GLenum>({
    Unsupported,
    GL_REPEAT,
    GL_MIRRORED_REPEAT,
    GL_CLAMP_TO_EDGE,
    GL_CLAMP_TO_BORDER,
    GL_MIRROR_CLAMP_TO_EDGE,
});
static_assert(addressModes.size() == D3D10_TEXTURE_ADDRESS_MIRROR_ONCE + 1);

constexpr auto primitiveModes = std::to_array<GLenum>({
    Unsupported,       // undefined
    GL_POINTS,         // POINTLIST
    GL_LINES,          // LINELIST
    GL_LINE_STRIP,     // LINESTRIP
    GL_TRIANGLES,      // TRIANGLELIST
    GL_TRIANGLE_STRIP, // TRIANGLESTRIP
    Unsupported, Unsupported, Unsupported,
    Unsupported,                 // 6 to 9: unused
    GL_LINES_ADJACENCY,          // LINELIST_ADJ
    GL_LINE_STRIP_ADJACENCY,     // LINESTRIP_ADJ
    GL_TRIANGLES_ADJACENCY,      // TRIANGLELIST_ADJ
    GL_TRIANGLE_STRIP_ADJACENCY, // TRIANGLESTRIP_ADJ
});
static_assert(primitiveModes.size() == D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP_ADJ + 1);

} // namespace

GLenum BlendFactor(D3D10_BLEND blend)
{
    return Lookup(blendFactors, blend);
}

GLenum BlendFactorForAlpha(D3D10_BLEND blend)
{
    switch (blend)
    {
    case D3D10_BLEND_SRC_COLOR:
    case D3D10_BLEND_INV_SRC_COLOR:
    case D3D10_BLEND_DEST_COLOR:
    case D3D10_BLEND_INV_DEST_COLOR:
        return Unsupported;
    default:
        return BlendFactor(blend);
    }
}

GLenum BlendOperation(D3D10_BLEND_OP op)
{
    return Lookup(blendOperations, op);
}
GLenum Comparison(D3D10_COMPARISON_FUNC func)
{
    return Lookup(comparisons, func);
}
GLenum AddressMode(D3D10_TEXTURE_ADDRESS_MODE mode)
{
    return Lookup(addressModes, mode);
}
GLenum PrimitiveMode(D3D10_PRIMITIVE_TOPOLOGY topology)
{
    return Lookup(primitiveModes, topology);
}

} // namespace D3D10GL
