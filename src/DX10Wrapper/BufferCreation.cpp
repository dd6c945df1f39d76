/*
 * Makes a default-usage GPU buffer with no CPU access, throwing a Vesk::Exception with the
 * caller's message when Direct3D fails.
 */
#include "DX10Wrapper/BufferCreation.h"

#include <Vesk/Exception.h>

namespace DX10Wrapper
{

ID3D10Buffer* CreateGpuBuffer(ID3D10Device* device, UINT byteWidth, UINT bindFlags, const void* data,
                              const char* errorMessage)
{
    D3D10_BUFFER_DESC desc{byteWidth, D3D10_USAGE_DEFAULT, bindFlags, 0, 0};
    D3D10_SUBRESOURCE_DATA initial{data, 0, 0};
    ID3D10Buffer* buffer = nullptr;
    // With null data no initial-data record is passed, so the buffer's contents start undefined.
    if (FAILED(device->CreateBuffer(&desc, data ? &initial : nullptr, &buffer)))
        throw Vesk::Exception(errorMessage);
    return buffer;
}

} // namespace DX10Wrapper
