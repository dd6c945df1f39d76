// A GPU constant buffer of a size fixed at creation; its owner (a stage's constant set) keeps the
// CPU copy and knows the size.
#pragma once

#include "d3d10/d3d10.h"

namespace DX10Wrapper
{

class GraphicsDevice;

class ConstantBuffer
{
public:
    ID3D10Device* device = nullptr;
    ID3D10Buffer* buffer = nullptr;

    ConstantBuffer(GraphicsDevice* device, const void* data, int byteSize);
    ~ConstantBuffer();
    ConstantBuffer(const ConstantBuffer&) = delete;
    ConstantBuffer& operator=(const ConstantBuffer&) = delete;

    void Update(const void* data);
};

} // namespace DX10Wrapper
