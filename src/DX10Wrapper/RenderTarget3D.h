// A volume texture, optionally drawable slice by slice through one render target view over all
// its slices. Users bind its views themselves.
#pragma once

#include "d3d10/d3d10.h"

namespace DX10Wrapper
{

class RenderTarget3D
{
public:
    int size[3] = {0, 0, 0}; // width, height, depth
    ID3D10Device* device = nullptr;
    D3D10_TEXTURE3D_DESC desc{};
    ID3D10Texture3D* texture = nullptr;
    ID3D10ShaderResourceView* view = nullptr;
    ID3D10RenderTargetView* targetView = nullptr; // null when made as a texture only

    // Throws Vesk::Exception when the volume or its views cannot be made.
    RenderTarget3D(ID3D10Device* device, DXGI_FORMAT format, int width, int height, int depth,
                   bool renderTarget);
    ~RenderTarget3D();
    RenderTarget3D(const RenderTarget3D&) = delete;
    RenderTarget3D& operator=(const RenderTarget3D&) = delete;
};

} // namespace DX10Wrapper

using DX10Wrapper::RenderTarget3D;
