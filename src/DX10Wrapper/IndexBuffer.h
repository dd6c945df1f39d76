// A GPU index buffer of 16- or 32-bit indices. The stride is checked when the buffer is bound,
// not when it is made, so a mesh may be filled before its indices are known to be valid.
#pragma once

#include "d3d10/d3d10.h"

namespace DX10Wrapper
{

class GraphicsDevice;

class IndexBuffer
{
public:
    ID3D10Device* device = nullptr;
    ID3D10Buffer* buffer = nullptr;
    int stride = 0; // bytes per index: 2 or 4
    int count = 0;

    IndexBuffer(GraphicsDevice* device, const void* data, int stride, int count);
    ~IndexBuffer();
    IndexBuffer(const IndexBuffer&) = delete;
    IndexBuffer& operator=(const IndexBuffer&) = delete;

    // Throws "Invalid index buffer stride" for a stride other than 2 or 4.
    void Bind();
    void Unbind();
    void Update(const void* data);
};

} // namespace DX10Wrapper

using DX10Wrapper::IndexBuffer;
