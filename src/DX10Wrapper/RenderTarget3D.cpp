/*
 * Creates one single-mip volume texture with a shader resource view, plus a render target view
 * over all its depth slices when asked, and releases them on destruction.
 */
#include "DX10Wrapper/RenderTarget3D.h"

#include <Vesk/Exception.h>

namespace DX10Wrapper
{

RenderTarget3D::RenderTarget3D(ID3D10Device* device, DXGI_FORMAT format, int width, int height, int depth,
                               bool renderTarget)
    : size{width, height, depth}, device(device)
{
    desc.Width = static_cast<UINT>(width);
    desc.Height = static_cast<UINT>(height);
    desc.Depth = static_cast<UINT>(depth);
    desc.MipLevels = 1;
    desc.Format = format;
    desc.Usage = D3D10_USAGE_DEFAULT;
    desc.BindFlags =
        renderTarget ? (D3D10_BIND_RENDER_TARGET | D3D10_BIND_SHADER_RESOURCE) : D3D10_BIND_SHADER_RESOURCE;
    if (FAILED(device->CreateTexture3D(&desc, nullptr, &texture)))
        throw Vesk::Exception("Unable to create Texture3D");

    if (renderTarget)
    {
        D3D10_RENDER_TARGET_VIEW_DESC targetDesc{};
        targetDesc.Format = format;
        targetDesc.ViewDimension = D3D10_RTV_DIMENSION_TEXTURE3D;
        // Mip 0, from slice 0 through all desc.Depth slices: for a depth of 32, slices 0 to 31.
        targetDesc.Texture3D = {0, 0, desc.Depth};
        if (FAILED(device->CreateRenderTargetView(texture, &targetDesc, &targetView)))
            throw Vesk::Exception("Unable to create render target view");
    }
    D3D10_SHADER_RESOURCE_VIEW_DESC viewDesc{};
    viewDesc.Format = format;
    viewDesc.ViewDimension = D3D10_SRV_DIMENSION_TEXTURE3D;
    // Shaders see mip 0 only, the single level made above.
    viewDesc.Texture3D = {0, 1};
    if (FAILED(device->CreateShaderResourceView(texture, &viewDesc, &view)))
        throw Vesk::Exception("Unable to create resource view");
}

RenderTarget3D::~RenderTarget3D()
{
    // Views are released before the texture they were made from.
    if (targetView)
        targetView->Release();
    if (view)
        view->Release();
    if (texture)
        texture->Release();
}

} // namespace DX10Wrapper
