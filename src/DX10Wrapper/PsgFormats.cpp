#include "DX10Wrapper/PsgFormats.h"

namespace DX10Wrapper
{

namespace
{

constexpr DXGI_FORMAT U = DXGI_FORMAT_UNKNOWN;

// Indexed by format code; rows are component types, columns component counts 1 to 4.
// clang-format off
constexpr DXGI_FORMAT formats[] = {
    U,
    DXGI_FORMAT_R8_UINT, DXGI_FORMAT_R8G8_UINT, U, DXGI_FORMAT_R8G8B8A8_UINT,                 // 0: 8-bit uint
    DXGI_FORMAT_R16_UINT, DXGI_FORMAT_R16G16_UINT, U, DXGI_FORMAT_R16G16B16A16_UINT,         // 1: 16-bit uint
    DXGI_FORMAT_R32_FLOAT, DXGI_FORMAT_R32G32_FLOAT, DXGI_FORMAT_R32G32B32_FLOAT,
    DXGI_FORMAT_R32G32B32A32_FLOAT,                                                           // 2: float
    U, U, U, U,                                                                               // 3
    U, U, U, U,                                                                               // 4
    U, U, U, U,                                                                               // 5
    DXGI_FORMAT_R8_UNORM, DXGI_FORMAT_R8G8_UNORM, U, DXGI_FORMAT_R8G8B8A8_UNORM,             // 6: 8-bit unorm
    DXGI_FORMAT_R16_UNORM, DXGI_FORMAT_R16G16_UNORM, U, DXGI_FORMAT_R16G16B16A16_UNORM,     // 7: 16-bit unorm
    DXGI_FORMAT_R8_SNORM, DXGI_FORMAT_R8G8_SNORM, U, DXGI_FORMAT_R8G8B8A8_SNORM,             // 8: 8-bit snorm
    DXGI_FORMAT_R16_SNORM, DXGI_FORMAT_R16G16_SNORM, U, DXGI_FORMAT_R16G16B16A16_SNORM,     // 9: 16-bit snorm
};
// clang-format on
static_assert(sizeof(formats) / sizeof(formats[0]) == 41, "codes 0 to 40");

} // namespace

DXGI_FORMAT PsgElementFormat(int formatCode)
{
    if (formatCode < 0 || formatCode > 40)
        return DXGI_FORMAT_UNKNOWN;
    return formats[formatCode];
}

} // namespace DX10Wrapper
