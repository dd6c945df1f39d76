/*
 * Wraps one Direct3D constant buffer. The constructor creates it at byteSize bytes from data,
 * Update overwrites all of it at once, and the destructor releases it.
 */
#include "DX10Wrapper/ConstantBuffer.h"

#include "DX10Wrapper/BufferCreation.h"
#include "DX10Wrapper/GraphicsDevice.h"

namespace DX10Wrapper
{

ConstantBuffer::ConstantBuffer(GraphicsDevice* graphics, const void* data, int byteSize)
    : device(graphics->GetDevice())
{
    buffer = CreateGpuBuffer(device, static_cast<UINT>(byteSize), D3D10_BIND_CONSTANT_BUFFER, data,
                             "Error creating constant buffer");
}

ConstantBuffer::~ConstantBuffer()
{
    buffer->Release();
}

void ConstantBuffer::Update(const void* data)
{
    // There is no partial update: data must hold the buffer's full size.
    UpdateWholeBuffer(device, buffer, data);
}

} // namespace DX10Wrapper
