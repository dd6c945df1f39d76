// DXGI format tables. Each table lists one entry per supported format, checked by size against
// the number of formats it is meant to hold, and is searched by value.
#include "Formats.h"

#include <array>

namespace D3D10GL
{
namespace
{

// Pairs a DXGI format with its GL description. The tables below are searched in order and Find
// returns the first match, so each format should appear once per table.
struct TextureEntry
{
    DXGI_FORMAT format;
    TextureFormat gl;
};

// Colour formats a render target or texture may have; render targets are 2, 10, 28 and 61.
constexpr std::array<TextureEntry, 12> textureFormats{{
    {DXGI_FORMAT_R32G32B32A32_FLOAT, {GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, true, false}},
    {DXGI_FORMAT_R16G16B16A16_FLOAT, {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8, true, false}},
    {DXGI_FORMAT_R16G16B16A16_UNORM, {GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, 8, true, false}},
    {DXGI_FORMAT_R32G32_FLOAT, {GL_RG32F, GL_RG, GL_FLOAT, 8, true, false}},
    {DXGI_FORMAT_R8G8B8A8_UNORM, {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, true, false}},
    {DXGI_FORMAT_R8G8B8A8_UINT, {GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE, 4, false, false}},
    {DXGI_FORMAT_D32_FLOAT, {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4, false, true}},
    {DXGI_FORMAT_R32_FLOAT, {GL_R32F, GL_RED, GL_FLOAT, 4, true, false}},
    {DXGI_FORMAT_R8G8_UNORM, {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2, true, false}},
    {DXGI_FORMAT_R16_UNORM, {GL_R16, GL_RED, GL_UNSIGNED_SHORT, 2, true, false}},
    {DXGI_FORMAT_R8_UNORM, {GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, true, false}},
    {DXGI_FORMAT_R8_UINT, {GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE, 1, false, false}},
}};

// The same pairing for vertex attributes. A format such as R8_UINT appears in both tables with
// different meanings: an integer texture in one, an integer attribute in the other. That is why
// the two lookups keep separate tables.
struct VertexEntry
{
    DXGI_FORMAT format;
    VertexFormat gl;
};

// The 22 vertex formats a mesh may use (4 x float, 1/2/4 x 8-bit and 16-bit UINT, UNORM, SNORM).
constexpr std::array<VertexEntry, 22> vertexFormats{{
    {DXGI_FORMAT_R8_UINT, {1, GL_UNSIGNED_BYTE, false, true, 1}},
    {DXGI_FORMAT_R8G8_UINT, {2, GL_UNSIGNED_BYTE, false, true, 2}},
    {DXGI_FORMAT_R8G8B8A8_UINT, {4, GL_UNSIGNED_BYTE, false, true, 4}},
    {DXGI_FORMAT_R16_UINT, {1, GL_UNSIGNED_SHORT, false, true, 2}},
    {DXGI_FORMAT_R16G16_UINT, {2, GL_UNSIGNED_SHORT, false, true, 4}},
    {DXGI_FORMAT_R16G16B16A16_UINT, {4, GL_UNSIGNED_SHORT, false, true, 8}},
    {DXGI_FORMAT_R32_FLOAT, {1, GL_FLOAT, false, false, 4}},
    {DXGI_FORMAT_R32G32_FLOAT, {2, GL_FLOAT, false, false, 8}},
    {DXGI_FORMAT_R32G32B32_FLOAT, {3, GL_FLOAT, false, false, 12}},
    {DXGI_FORMAT_R32G32B32A32_FLOAT, {4, GL_FLOAT, false, false, 16}},
    {DXGI_FORMAT_R8_UNORM, {1, GL_UNSIGNED_BYTE, true, false, 1}},
    {DXGI_FORMAT_R8G8_UNORM, {2, GL_UNSIGNED_BYTE, true, false, 2}},
    {DXGI_FORMAT_R8G8B8A8_UNORM, {4, GL_UNSIGNED_BYTE, true, false, 4}},
    {DXGI_FORMAT_R16_UNORM, {1, GL_UNSIGNED_SHORT, true, false, 2}},
    {DXGI_FORMAT_R16G16_UNORM, {2, GL_UNSIGNED_SHORT, true, false, 4}},
    {DXGI_FORMAT_R16G16B16A16_UNORM, {4, GL_UNSIGNED_SHORT, true, false, 8}},
    {DXGI_FORMAT_R8_SNORM, {1, GL_BYTE, true, false, 1}},
    {DXGI_FORMAT_R8G8_SNORM, {2, GL_BYTE, true, false, 2}},
    {DXGI_FORMAT_R8G8B8A8_SNORM, {4, GL_BYTE, true, false, 4}},
    {DXGI_FORMAT_R16_SNORM, {1, GL_SHORT, true, false, 2}},
    {DXGI_FORMAT_R16G16_SNORM, {2, GL_SHORT, true, false, 4}},
    {DXGI_FORMAT_R16G16B16A16_SNORM, {4, GL_SHORT, true, false, 8}},
}};

// A table declared larger than its initialiser would hold zero entries: catch that at build time.
template <class Table> constexpr bool EveryEntryNamed(const Table& table)
{
    // A std::array given fewer initialisers than its size value-initialises the rest to format 0,
    // DXGI_FORMAT_UNKNOWN. Any such entry fails the check: for example, 11 entries written into
    // the 12-slot texture table.
    for (const auto& entry : table)
        if (entry.format == DXGI_FORMAT_UNKNOWN)
            return false;
    return true;
}
static_assert(EveryEntryNamed(textureFormats));
static_assert(EveryEntryNamed(vertexFormats));

// Linear search that returns a pointer into the static table, valid for the whole program, or null
// when the format is absent. The return type follows the table: const TextureFormat* or const
// VertexFormat*.
template <class Table> auto Find(const Table& table, DXGI_FORMAT format) -> decltype(&table[0].gl)
{
    for (const auto& entry : table)
        if (entry.format == format)
            return &entry.gl;
    return nullptr;
}

} // namespace

// Null means the format cannot be a texture or render target here. For example, R16G16_UNORM is
// only in the vertex table, so it gives null.
const TextureFormat* FindTextureFormat(DXGI_FORMAT format)
{
    return Find(textureFormats, format);
}

const VertexFormat* FindVertexFormat(DXGI_FORMAT format)
{
    return Find(vertexFormats, format);
}

// Only R16_UINT and R32_UINT are index formats. Zero is not a GL type, so a caller can test the
// result against 0 to reject the format.
GLenum IndexType(DXGI_FORMAT format)
{
    switch (format)
    {
    case DXGI_FORMAT_R16_UINT:
        return GL_UNSIGNED_SHORT;
    case DXGI_FORMAT_R32_UINT:
        return GL_UNSIGNED_INT;
    default:
        return 0;
    }
}

// Bytes per index: 4 for R32_UINT, and 2 for every other format, including those IndexType maps to
// 0.
UINT IndexSize(DXGI_FORMAT format)
{
    return IndexType(format) == GL_UNSIGNED_INT ? 4 : 2;
}

} // namespace D3D10GL
