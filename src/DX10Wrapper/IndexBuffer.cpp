/*
 * Wraps one Direct3D index buffer sized stride times count bytes. Bind picks the index format from
 * the stride, Update overwrites the whole buffer, and the destructor releases it.
 */
#include "DX10Wrapper/IndexBuffer.h"

#include "DX10Wrapper/BufferCreation.h"
#include "DX10Wrapper/GraphicsDevice.h"

#include <Vesk/Exception.h>

namespace DX10Wrapper
{

IndexBuffer::IndexBuffer(GraphicsDevice* graphics, const void* data, int stride, int count)
    : device(graphics->GetDevice()), stride(stride), count(count)
{
    // For example, 300 indices of 2 bytes make a 600-byte buffer.
    buffer = CreateGpuBuffer(device, static_cast<UINT>(stride * count), D3D10_BIND_INDEX_BUFFER, data,
                             "Error creating index buffer");
}

IndexBuffer::~IndexBuffer()
{
    buffer->Release();
}

void IndexBuffer::Bind()
{
    // A 4-byte stride binds as 32-bit unsigned indices and a 2-byte stride as 16-bit, both from
    // offset 0.
    if (stride == 4)
        device->IASetIndexBuffer(buffer, DXGI_FORMAT_R32_UINT, 0);
    else if (stride == 2)
        device->IASetIndexBuffer(buffer, DXGI_FORMAT_R16_UINT, 0);
    else
        throw Vesk::Exception("Invalid index buffer stride");
}

void IndexBuffer::Unbind()
{
    // Unbinding sets no index buffer, with a placeholder format.
    device->IASetIndexBuffer(nullptr, DXGI_FORMAT_R32_UINT, 0);
}

void IndexBuffer::Update(const void* data)
{
    UpdateWholeBuffer(device, buffer, data);
}

} // namespace DX10Wrapper
