/*
 * Wraps one Direct3D vertex buffer, created at full size up front, bound to or cleared from an
 * input-assembler slot, and refilled only as a whole.
 */
#include "DX10Wrapper/VertexBuffer.h"

#include "DX10Wrapper/BufferCreation.h"
#include "DX10Wrapper/GraphicsDevice.h"

namespace DX10Wrapper
{

VertexBuffer::VertexBuffer(GraphicsDevice* graphics, const void* data, int stride, int count,
                           unsigned extraBindFlags)
    : device(graphics->GetDevice()), stride(stride), count(count), extraBindFlags(extraBindFlags)
{
    // The byte size is stride times count: for example, 100 vertices of 32 bytes make a 3200-byte
    // buffer.
    buffer = CreateGpuBuffer(device, static_cast<UINT>(stride * count),
                             D3D10_BIND_VERTEX_BUFFER | extraBindFlags, data, "Error creating vertex buffer");
}

VertexBuffer::~VertexBuffer()
{
    buffer->Release();
}

void VertexBuffer::Bind(int slot)
{
    UINT strides = static_cast<UINT>(stride), offsets = 0;
    device->IASetVertexBuffers(static_cast<UINT>(slot), 1, &buffer, &strides, &offsets);
}

void VertexBuffer::Unbind(int slot)
{
    // Setting a null buffer on the slot clears it, so the pipeline stops reading this buffer
    // there.
    ID3D10Buffer* none = nullptr;
    UINT strides = static_cast<UINT>(stride), offsets = 0;
    device->IASetVertexBuffers(static_cast<UINT>(slot), 1, &none, &strides, &offsets);
}

void VertexBuffer::Update(const void* data)
{
    UpdateWholeBuffer(device, buffer, data);
}

} // namespace DX10Wrapper
