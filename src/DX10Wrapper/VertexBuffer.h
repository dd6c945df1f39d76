// A GPU vertex buffer of `count` vertices of `stride` bytes, optionally also a stream-output
// target. Does not map: contents change only by replacing the whole buffer.
#pragma once

#include "d3d10/d3d10.h"

namespace DX10Wrapper
{

class GraphicsDevice;

class VertexBuffer
{
public:
    ID3D10Device* device = nullptr;
    ID3D10Buffer* buffer = nullptr; // effects bind it directly, e.g. as a stream-output target
    int stride = 0;
    int count = 0;
    unsigned extraBindFlags = 0; // on top of D3D10_BIND_VERTEX_BUFFER

    // With null data the contents are undefined until the first Update or stream output.
    VertexBuffer(GraphicsDevice* device, const void* data, int stride, int count, unsigned extraBindFlags);
    ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    void Bind(int slot);
    void Unbind(int slot);
    // data holds stride * count bytes.
    void Update(const void* data);
};

} // namespace DX10Wrapper
