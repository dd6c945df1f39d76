// The vertex element formats of Psg meshes (4 * component type + component count) as Direct3D
// formats. Three-component 8- and 16-bit codes have no Direct3D format and are not supported.
#pragma once

#include "d3d10/d3d10.h"

namespace DX10Wrapper
{

// DXGI_FORMAT_UNKNOWN for a code without a format.
DXGI_FORMAT PsgElementFormat(int formatCode);

} // namespace DX10Wrapper
