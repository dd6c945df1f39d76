// What each DXGI format this program uses means to GL: as a texture or render target, as a
// vertex attribute, as an index type. Unknown formats give null: they are rejected, never guessed.
#pragma once

#include "d3d10/dxgi.h"

#include "GLTypes.h"

namespace D3D10GL
{

struct TextureFormat
{
    GLenum internalFormat; // for glTextureStorage*
    GLenum pixelFormat;    // for uploads and read-back
    GLenum pixelType;
    UINT bytesPerTexel;
    bool renderable; // may be a render target
    bool depth;      // a depth format (depth-stencil views only)
};

struct VertexFormat
{
    GLint components;
    GLenum type;
    bool normalized;
    bool integer; // UINT formats: integer data, fed as integers to integer inputs
    UINT bytes;
};

const TextureFormat* FindTextureFormat(DXGI_FORMAT format);
const VertexFormat* FindVertexFormat(DXGI_FORMAT format);
// GL_UNSIGNED_SHORT, GL_UNSIGNED_INT, or 0 for a format that is not an index format.
GLenum IndexType(DXGI_FORMAT format);
UINT IndexSize(DXGI_FORMAT format);

} // namespace D3D10GL
