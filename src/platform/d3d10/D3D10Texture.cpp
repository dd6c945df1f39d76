// GL textures behind ID3D10Texture1D/2D/3D (see D3D10Texture.h).
#include "D3D10Texture.h"

#include "D3D10Device.h"

#include <algorithm>
#include <cstring>

namespace D3D10GL
{
namespace
{

// Largest edge allowed for 1D and 2D textures. ValidShape tests the biggest of width, height and
// depth against it.
constexpr UINT MaxSize2D = 16384;
constexpr UINT MaxSize3D = 2048;

// Counts levels by halving the largest edge, rounding down, until it reaches 1, and counts the
// starting level too. For example, 300 x 100 x 1 goes 300, 150, 75, 37, 18, 9, 4, 2, 1, which
// gives 9 levels.
UINT FullMipChain(UINT width, UINT height, UINT depth)
{
    UINT largest = std::max({width, height, depth}), levels = 1;
    while (largest > 1)
    {
        largest /= 2;
        ++levels;
    }
    return levels;
}

// Any dimension other than 1D or 3D maps to GL_TEXTURE_2D. CreateTexture's switch rejects other
// dimensions before a texture object is built.
GLenum TargetOf(D3D10_RESOURCE_DIMENSION dimension)
{
    switch (dimension)
    {
    case D3D10_RESOURCE_DIMENSION_TEXTURE1D:
        return GL_TEXTURE_1D;
    case D3D10_RESOURCE_DIMENSION_TEXTURE3D:
        return GL_TEXTURE_3D;
    default:
        return GL_TEXTURE_2D;
    }
}

// Dynamic textures must be write-only, have one level and be bound only for sampling. Immutable
// textures need initial data. Staging textures must have no bind flags and some CPU access. Any
// other usage value fails.
bool ValidUsage(const Texture::Shape& shape, const D3D10_SUBRESOURCE_DATA* initialData)
{
    switch (shape.usage)
    {
    case D3D10_USAGE_DEFAULT:
        return shape.cpuAccess == 0;
    case D3D10_USAGE_IMMUTABLE:
        return shape.cpuAccess == 0 && initialData;
    case D3D10_USAGE_DYNAMIC:
        return shape.cpuAccess == D3D10_CPU_ACCESS_WRITE && shape.mipLevels == 1 &&
               shape.bindFlags == D3D10_BIND_SHADER_RESOURCE;
    case D3D10_USAGE_STAGING:
        return shape.bindFlags == 0 && shape.cpuAccess != 0;
    default:
        return false;
    }
}

// The shape is taken by non-const reference because mipLevels 0 is rewritten here to the full
// chain, and CreateTexture goes on to use that count.
bool ValidShape(Texture::Shape& shape, const TextureFormat& format, const D3D10_SUBRESOURCE_DATA* initialData)
{
    const UINT maxSize = shape.dimension == D3D10_RESOURCE_DIMENSION_TEXTURE3D ? MaxSize3D : MaxSize2D;
    if (shape.width == 0 || shape.height == 0 || shape.depth == 0 ||
        std::max({shape.width, shape.height, shape.depth}) > maxSize)
        return false;
    // Resolving the count before the usage check matters: a dynamic texture requested with 0
    // levels becomes the full chain and then fails the single-level rule, unless it is 1 x 1 x 1.
    const UINT fullChain = FullMipChain(shape.width, shape.height, shape.depth);
    if (shape.mipLevels == 0)
        shape.mipLevels = fullChain;
    if (shape.mipLevels > fullChain)
        return false;
    // Any bind flag outside these three rejects the description.
    constexpr UINT known = D3D10_BIND_SHADER_RESOURCE | D3D10_BIND_RENDER_TARGET | D3D10_BIND_DEPTH_STENCIL;
    if (shape.bindFlags & ~known)
        return false;
    if ((shape.bindFlags & D3D10_BIND_RENDER_TARGET) && !format.renderable)
        return false;
    // A depth format must be bound as depth-stencil and any other format must not be. Staging
    // textures, which have no bind flags, are exempt, so a staging copy of a depth texture is
    // accepted.
    const bool depthTarget = shape.bindFlags & D3D10_BIND_DEPTH_STENCIL;
    if (format.depth != depthTarget && shape.usage != D3D10_USAGE_STAGING)
        return false;
    // A depth target must be 2D and carry the depth-stencil flag alone, so it cannot also be
    // sampled.
    if (depthTarget && (shape.dimension != D3D10_RESOURCE_DIMENSION_TEXTURE2D ||
                        shape.bindFlags != D3D10_BIND_DEPTH_STENCIL))
        return false;
    return ValidUsage(shape, initialData);
}

// The three interfaces differ only in their Map and GetDesc signatures.
template <class Interface> class TextureObject : public DeviceChild<Interface>, public Texture
{
public:
    TextureObject(Device& device, const Shape& shape, const TextureFormat& format)
        : DeviceChild<Interface>(device), Texture(shape, format)
    {
    }
    // Derived destructors run before ~Texture, so the device's GL state forgets the name before
    // the base class deletes it.
    ~TextureObject() override { this->device.GL().ForgetTexture(Name()); }
    using Texture::Initialise;
    void GetType(D3D10_RESOURCE_DIMENSION* dimension) override { *dimension = GetShape().dimension; }
    void Unmap(UINT subresource) override { UnmapLevel(subresource); }
};

class Texture1DObject final : public TextureObject<ID3D10Texture1D>
{
public:
    using TextureObject::TextureObject;
    // 1D maps report no pitches, only the level's data pointer. The map-flags argument is ignored
    // by all three Map overloads.
    HRESULT Map(UINT subresource, D3D10_MAP type, UINT, void** data) override
    {
        return MapLevel(subresource, type, data, nullptr, nullptr);
    }
    void GetDesc(D3D10_TEXTURE1D_DESC* desc) override
    {
        const Shape& s = GetShape();
        *desc = {s.width, s.mipLevels, 1, s.format, s.usage, s.bindFlags, s.cpuAccess, 0};
    }
};

class Texture2DObject final : public TextureObject<ID3D10Texture2D>
{
public:
    using TextureObject::TextureObject;
    HRESULT Map(UINT subresource, D3D10_MAP type, UINT, D3D10_MAPPED_TEXTURE2D* mapped) override
    {
        if (!mapped)
            return E_INVALIDARG;
        return MapLevel(subresource, type, &mapped->pData, &mapped->RowPitch, nullptr);
    }
    void GetDesc(D3D10_TEXTURE2D_DESC* desc) override
    {
        const Shape& s = GetShape();
        *desc = {s.width, s.height, s.mipLevels, 1, s.format, {1, 0}, s.usage, s.bindFlags, s.cpuAccess, 0};
    }
};

class Texture3DObject final : public TextureObject<ID3D10Texture3D>
{
public:
    using TextureObject::TextureObject;
    HRESULT Map(UINT subresource, D3D10_MAP type, UINT, D3D10_MAPPED_TEXTURE3D* mapped) override
    {
        if (!mapped)
            return E_INVALIDARG;
        return MapLevel(subresource, type, &mapped->pData, &mapped->RowPitch, &mapped->DepthPitch);
    }
    void GetDesc(D3D10_TEXTURE3D_DESC* desc) override
    {
        const Shape& s = GetShape();
        *desc = {s.width, s.height, s.depth, s.mipLevels, s.format, s.usage, s.bindFlags, s.cpuAccess, 0};
    }
};

// *out is written only on success. After a failed Initialise the new object is released and
// E_OUTOFMEMORY is returned.
template <class Object>
HRESULT Make(Device& device, const Texture::Shape& shape, const TextureFormat& format,
             const D3D10_SUBRESOURCE_DATA* initialData, ID3D10Resource** out)
{
    auto* texture = new Object(device, shape, format);
    if (!texture->Initialise(initialData))
    {
        texture->Release();
        return E_OUTOFMEMORY;
    }
    *out = texture;
    return S_OK;
}

} // namespace

// Validation runs on a copy, so a mipLevels of 0 can become the full chain without touching the
// caller's shape. A valid description with a null out returns S_FALSE and creates nothing.
HRESULT CreateTexture(Device& device, const Texture::Shape& requested,
                      const D3D10_SUBRESOURCE_DATA* initialData, ID3D10Resource** out)
{
    const TextureFormat* format = FindTextureFormat(requested.format);
    Texture::Shape shape = requested;
    if (!format || !ValidShape(shape, *format, initialData))
        return E_INVALIDARG;
    if (!out)
        return S_FALSE;
    switch (shape.dimension)
    {
    case D3D10_RESOURCE_DIMENSION_TEXTURE1D:
        return Make<Texture1DObject>(device, shape, *format, initialData, out);
    case D3D10_RESOURCE_DIMENSION_TEXTURE2D:
        return Make<Texture2DObject>(device, shape, *format, initialData, out);
    case D3D10_RESOURCE_DIMENSION_TEXTURE3D:
        return Make<Texture3DObject>(device, shape, *format, initialData, out);
    default:
        return E_INVALIDARG;
    }
}

// GetType picks the concrete class. Casting the ID3D10Resource pointer to it, then converting to
// Texture*, gives the Texture base of the same object.
Texture* AsTexture(ID3D10Resource* resource)
{
    if (!resource)
        return nullptr;
    D3D10_RESOURCE_DIMENSION dimension;
    resource->GetType(&dimension);
    switch (dimension)
    {
    case D3D10_RESOURCE_DIMENSION_TEXTURE1D:
        return static_cast<Texture1DObject*>(resource);
    case D3D10_RESOURCE_DIMENSION_TEXTURE2D:
        return static_cast<Texture2DObject*>(resource);
    case D3D10_RESOURCE_DIMENSION_TEXTURE3D:
        return static_cast<Texture3DObject*>(resource);
    default:
        return nullptr;
    }
}

// ---- Texture -------------------------------------------------------------------------------

Texture::Texture(const Shape& shape, const TextureFormat& format)
    : shape(shape), format(&format), target(TargetOf(shape.dimension)), mappedAs(shape.mipLevels),
      mapped(shape.mipLevels)
{
}

// Staging textures keep name 0 and have no GL texture to delete.
Texture::~Texture()
{
    if (name)
        GL_CALL(glDeleteTextures(1, &name));
}

// Each mip halves the edge, rounded down, with a floor of 1. For example, width 300 is 37 at mip 3
// and 1 at mip 10.
UINT Texture::LevelWidth(UINT mip) const
{
    return std::max(1u, shape.width >> mip);
}
UINT Texture::LevelHeight(UINT mip) const
{
    return std::max(1u, shape.height >> mip);
}
UINT Texture::LevelDepth(UINT mip) const
{
    return std::max(1u, shape.depth >> mip);
}

// Dynamic and staging textures get one CPU buffer slot per level. Staging textures fill every slot
// now and create no GL texture, so name stays 0. Upload, CopyFrom and UnmapLevel use that 0 to
// tell the two kinds apart. Dynamic levels are sized later, when CpuLevel is first called at map
// time.
bool Texture::Initialise(const D3D10_SUBRESOURCE_DATA* initialData)
{
    if (shape.usage == D3D10_USAGE_DYNAMIC || shape.usage == D3D10_USAGE_STAGING)
        cpuLevels.resize(shape.mipLevels);
    if (shape.usage == D3D10_USAGE_STAGING)
    {
        for (UINT mip = 0; mip < shape.mipLevels; ++mip)
            CpuLevel(mip);
        return true;
    }
    GL_CALL(glCreateTextures(target, 1, &name));
    const auto levels = static_cast<GLsizei>(shape.mipLevels);
    const GLenum internal = format->internalFormat;
    switch (target)
    {
    case GL_TEXTURE_1D:
        GL_CALL(glTextureStorage1D(name, levels, internal, shape.width));
        break;
    case GL_TEXTURE_2D:
        GL_CALL(glTextureStorage2D(name, levels, internal, shape.width, shape.height));
        break;
    default:
        GL_CALL(glTextureStorage3D(name, levels, internal, shape.width, shape.height, shape.depth));
        break;
    }
    // Integer textures are incomplete under GL's default linear filter even for texelFetch.
    if (format->pixelFormat == GL_RED_INTEGER || format->pixelFormat == GL_RGBA_INTEGER)
    {
        GL_CALL(glTextureParameteri(name, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST));
        GL_CALL(glTextureParameteri(name, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
    }
    // initialData must hold one entry per level. Each entry is uploaded as the whole level with
    // its own pitches.
    if (initialData)
        for (UINT mip = 0; mip < shape.mipLevels; ++mip)
            Upload(mip, nullptr, initialData[mip].pSysMem, initialData[mip].SysMemPitch,
                   initialData[mip].SysMemSlicePitch);
    return true;
}

// Resizing to the same size keeps the existing bytes, so later calls return the level's current
// contents.
std::vector<unsigned char>& Texture::CpuLevel(UINT mip)
{
    auto& level = cpuLevels[mip];
    level.resize(LevelBytes(mip));
    return level;
}

// Copies `slices` x `rows` rows of `rowBytes` between two pitched layouts.
static void CopyRows(unsigned char* to, size_t toRowPitch, size_t toSlicePitch, const unsigned char* from,
                     size_t fromRowPitch, size_t fromSlicePitch, size_t rowBytes, UINT rows, UINT slices)
{
    // Only rowBytes are copied per row. Any padding between rows or slices in either layout is
    // left untouched.
    for (UINT z = 0; z < slices; ++z)
        for (UINT y = 0; y < rows; ++y)
            std::memcpy(to + z * toSlicePitch + y * toRowPitch, from + z * fromSlicePitch + y * fromRowPitch,
                        rowBytes);
}

// Returns silently on an out-of-range mip, null data, an empty box, or a box that extends past the
// level. The right, bottom and back edges are exclusive.
void Texture::Upload(UINT mip, const D3D10_BOX* box, const void* data, UINT rowPitch, UINT depthPitch)
{
    if (mip >= shape.mipLevels || !data)
        return;
    const D3D10_BOX whole{0, 0, 0, LevelWidth(mip), LevelHeight(mip), LevelDepth(mip)};
    const D3D10_BOX& b = box ? *box : whole;
    if (b.left >= b.right || b.top >= b.bottom || b.front >= b.back || b.right > whole.right ||
        b.bottom > whole.bottom || b.back > whole.back)
        return;
    const UINT width = b.right - b.left, height = b.bottom - b.top, depth = b.back - b.front;
    const UINT row = width * format->bytesPerTexel;
    // Zero pitches mean tight packing. For example, a box 10 texels wide at 4 bytes per texel with
    // 3 rows gets a rowPitch of 40 and a depthPitch of 120.
    if (rowPitch == 0)
        rowPitch = row;
    if (depthPitch == 0)
        depthPitch = rowPitch * height;
    const auto* source = static_cast<const unsigned char*>(data);

    if (!name)
    { // staging: the CPU copy is the texture
        // The staging level is tightly packed. For a 64-texel-wide level at 4 bytes per texel,
        // levelRow is 256, and a box at left 2, top 3, front 0 starts 3*256 + 8 = 776 bytes in.
        const size_t levelRow = RowBytes(mip), levelSlice = levelRow * whole.bottom;
        unsigned char* corner = CpuLevel(mip).data() + b.front * levelSlice + b.top * levelRow +
                                size_t(b.left) * format->bytesPerTexel;
        CopyRows(corner, levelRow, levelSlice, source, rowPitch, depthPitch, row, height, depth);
        return;
    }
    // GL wants the box's rows back to back: repack when the caller's pitches leave gaps.
    std::vector<unsigned char> packed;
    // A row pitch of 64 for 40-byte rows triggers a repack. The depth pitch only matters when the
    // box has more than one slice.
    if (rowPitch != row || (depth > 1 && depthPitch != row * height))
    {
        packed.resize(size_t(row) * height * depth);
        CopyRows(packed.data(), row, size_t(row) * height, source, rowPitch, depthPitch, row, height, depth);
        source = packed.data();
    }
    const GLenum pixels = format->pixelFormat, type = format->pixelType;
    switch (target)
    {
    case GL_TEXTURE_1D:
        GL_CALL(glTextureSubImage1D(name, mip, b.left, width, pixels, type, source));
        break;
    case GL_TEXTURE_2D:
        GL_CALL(glTextureSubImage2D(name, mip, b.left, b.top, width, height, pixels, type, source));
        break;
    default:
        GL_CALL(glTextureSubImage3D(name, mip, b.left, b.top, b.front, width, height, depth, pixels, type,
                                    source));
        break;
    }
}

// Reads a whole GL level into a vector sized to the tightly packed level. CopyFrom uses it to fill
// a staging destination.
void Texture::ReadLevel(UINT mip, std::vector<unsigned char>& into) const
{
    into.resize(LevelBytes(mip));
    GL_CALL(glGetTextureImage(name, mip, format->pixelFormat, format->pixelType,
                              static_cast<GLsizei>(into.size()), into.data()));
}

// Does nothing unless dimension, all three sizes, level count and format all match. Each level
// then takes one of three paths. If both textures are GL textures, it is a GL-to-GL copy. If only
// the source is a GL texture, the destination is staging and is read back. If the source is
// staging, its CPU level is passed to Upload, which writes GL or, for a staging destination, CPU
// memory.
void Texture::CopyFrom(const Texture& source)
{
    const Shape& s = source.shape;
    if (s.dimension != shape.dimension || s.width != shape.width || s.height != shape.height ||
        s.depth != shape.depth || s.mipLevels != shape.mipLevels || s.format != shape.format)
        return;
    for (UINT mip = 0; mip < shape.mipLevels; ++mip)
    {
        if (name && source.name)
            GL_CALL(glCopyImageSubData(source.name, source.target, mip, 0, 0, 0, name, target, mip, 0, 0, 0,
                                       LevelWidth(mip), LevelHeight(mip), LevelDepth(mip)));
        else if (source.name)
            source.ReadLevel(mip, CpuLevel(mip));
        else
            Upload(mip, nullptr, source.cpuLevels[mip].data(), 0, 0);
    }
}

// Dynamic textures allow only WRITE_DISCARD. Staging textures allow READ, WRITE or READ_WRITE,
// each only if the texture has the matching CPU access flag. Default and immutable textures never
// map. A level that is already mapped is rejected.
HRESULT Texture::MapLevel(UINT subresource, D3D10_MAP type, void** data, UINT* rowPitch, UINT* depthPitch)
{
    if (!data || subresource >= shape.mipLevels || mapped[subresource])
        return E_INVALIDARG;
    const bool reads = type == D3D10_MAP_READ || type == D3D10_MAP_READ_WRITE;
    const bool writes = type != D3D10_MAP_READ;
    bool allowed = false;
    if (shape.usage == D3D10_USAGE_DYNAMIC)
        allowed = type == D3D10_MAP_WRITE_DISCARD;
    else if (shape.usage == D3D10_USAGE_STAGING)
        allowed = type <= D3D10_MAP_READ_WRITE && (!reads || (shape.cpuAccess & D3D10_CPU_ACCESS_READ)) &&
                  (!writes || (shape.cpuAccess & D3D10_CPU_ACCESS_WRITE));
    if (!allowed)
        return E_INVALIDARG;
    *data = CpuLevel(subresource).data();
    // Pitches are tight. For example, mip 1 of a 64-wide texture at 4 bytes per texel has width 32
    // and a row pitch of 128, and its depth pitch is that row pitch times the level height.
    if (rowPitch)
        *rowPitch = RowBytes(subresource);
    if (depthPitch)
        *depthPitch = RowBytes(subresource) * LevelHeight(subresource);
    mapped[subresource] = true;
    // The map type is recorded so UnmapLevel can skip the upload after a read-only map.
    mappedAs[subresource] = type;
    return S_OK;
}

// Ignores a level that is not mapped. For a GL-backed (dynamic) texture, any mapping other than
// READ re-uploads the whole CPU level. Staging textures need nothing more, since their CPU copy is
// the texture.
void Texture::UnmapLevel(UINT subresource)
{
    if (subresource >= shape.mipLevels || !mapped[subresource])
        return;
    mapped[subresource] = false;
    if (name && mappedAs[subresource] != D3D10_MAP_READ)
        Upload(subresource, nullptr, cpuLevels[subresource].data(), 0, 0);
}

} // namespace D3D10GL
