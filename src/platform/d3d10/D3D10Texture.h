// ID3D10Texture1D/2D/3D on immutable-storage GL textures. Row 0 of every level is Direct3D's top
// row (texture coordinate v = 0), which the device's upper-left clip origin keeps consistent for
// drawing and sampling. Dynamic textures map to a CPU copy of the level that Unmap uploads;
// staging textures live in CPU memory only and are filled by CopyResource (read-back).
// Does not: texture arrays, cube maps, multisampling, typeless formats.
#pragma once

#include "ComObject.h"
#include "d3d10/gl/Formats.h"

#include <vector>

namespace D3D10GL
{

// The GL side shared by the three dimensions.
class Texture
{
public:
    struct Shape
    {
        D3D10_RESOURCE_DIMENSION dimension;
        UINT width, height, depth, mipLevels;
        DXGI_FORMAT format;
        D3D10_USAGE usage;
        UINT bindFlags, cpuAccess;
    };

    virtual ~Texture();

    GLuint Name() const { return name; }
    GLenum Target() const { return target; }
    const Shape& GetShape() const { return shape; }
    const TextureFormat& Format() const { return *format; }
    UINT LevelWidth(UINT mip) const;
    UINT LevelHeight(UINT mip) const;
    UINT LevelDepth(UINT mip) const;

    // box in texels, or null for the whole level; pitches in bytes (0: tightly packed).
    void Upload(UINT mip, const D3D10_BOX* box, const void* data, UINT rowPitch, UINT depthPitch);
    void CopyFrom(const Texture& source);

protected:
    Texture(const Shape& shape, const TextureFormat& format);
    // Creates the GL texture and uploads initial data. False on a GL failure.
    bool Initialise(const D3D10_SUBRESOURCE_DATA* initialData);
    HRESULT MapLevel(UINT subresource, D3D10_MAP type, void** data, UINT* rowPitch, UINT* depthPitch);
    void UnmapLevel(UINT subresource);

private:
    UINT RowBytes(UINT mip) const { return LevelWidth(mip) * format->bytesPerTexel; }
    UINT LevelBytes(UINT mip) const { return RowBytes(mip) * LevelHeight(mip) * LevelDepth(mip); }
    std::vector<unsigned char>& CpuLevel(UINT mip);
    void ReadLevel(UINT mip, std::vector<unsigned char>& into) const;

    Shape shape;
    const TextureFormat* format;
    GLuint name = 0; // 0 for staging textures
    GLenum target;
    std::vector<std::vector<unsigned char>> cpuLevels; // dynamic and staging textures
    std::vector<D3D10_MAP> mappedAs;
    std::vector<bool> mapped;
};

// Validates a description and, when it is sound, creates the texture.
HRESULT CreateTexture(Device& device, const Texture::Shape& shape, const D3D10_SUBRESOURCE_DATA* initialData,
                      ID3D10Resource** out);

// The texture behind a resource pointer, or null for buffers.
Texture* AsTexture(ID3D10Resource* resource);

} // namespace D3D10GL
