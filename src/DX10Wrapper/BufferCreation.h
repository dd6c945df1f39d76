// The one way the engine makes a GPU buffer: default usage, no CPU access, initial data only when
// given. Internal to the buffer classes.
#pragma once

#include "d3d10/d3d10.h"

namespace DX10Wrapper
{

// Throws Vesk::Exception(errorMessage) when Direct3D refuses the buffer.
ID3D10Buffer* CreateGpuBuffer(ID3D10Device* device, UINT byteWidth, UINT bindFlags, const void* data,
                              const char* errorMessage);

// Replaces a whole buffer's contents from data.
inline void UpdateWholeBuffer(ID3D10Device* device, ID3D10Buffer* buffer, const void* data)
{
    device->UpdateSubresource(buffer, 0, nullptr, data, 0, 0);
}

} // namespace DX10Wrapper
