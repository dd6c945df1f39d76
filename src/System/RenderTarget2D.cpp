/*
 * Makes a single-sample, single-mip 2-D texture on the given device, an optional depth texture of
 * the same size, and the views that bind them, and holds all of them in public fields until the
 * destructor releases them. The constructor fills desc first because the depth buffer copies it,
 * and it creates the colour texture before the views that are made over it.
 */
#include "System/RenderTarget2D.h"

#include <Vesk/Exception.h>

RenderTarget2D::RenderTarget2D(ID3D10Device* device, DXGI_FORMAT format, int width, int height,
                               bool renderTarget, bool depthBuffer, DXGI_FORMAT depthFormat)
    : size{width, height}, device(device)
{
    desc.Width = static_cast<UINT>(width);
    desc.Height = static_cast<UINT>(height);
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Format = format;
    // One sample per pixel, so the depth texture copied from this description has one sample as
    // well.
    desc.SampleDesc = {1, 0};
    desc.Usage = D3D10_USAGE_DEFAULT;
    // A target made without renderTarget can only be bound for shader reads, and CreateViews then
    // skips its target view.
    desc.BindFlags =
        renderTarget ? (D3D10_BIND_RENDER_TARGET | D3D10_BIND_SHADER_RESOURCE) : D3D10_BIND_SHADER_RESOURCE;
    if (FAILED(device->CreateTexture2D(&desc, nullptr, &texture)) || !texture)
        throw Vesk::Exception("Couldn't create Render Target. Probably too many multisamples",
                              "System/RenderTarget2D", 25);
    if (depthBuffer)
        CreateDepthBuffer(depthFormat);
    CreateViews(format, renderTarget);
    viewport = D3D10_VIEWPORT{0, 0, desc.Width, desc.Height, 0.0f, 1.0f};
}

RenderTarget2D::~RenderTarget2D()
{
    // Views are released before the textures they were made over; a null field, such as the depth
    // pair of a target made without a depth buffer, is skipped.
    for (IUnknown* object :
         {static_cast<IUnknown*>(targetView), static_cast<IUnknown*>(view), static_cast<IUnknown*>(depthView),
          static_cast<IUnknown*>(depthTexture), static_cast<IUnknown*>(texture)})
        if (object)
            object->Release();
}

void RenderTarget2D::CreateDepthBuffer(DXGI_FORMAT depthFormat)
{
    // Starting from the colour description keeps the width, height, mip count and sample count
    // equal, which binding the two together requires.
    D3D10_TEXTURE2D_DESC depthDesc = desc;
    depthDesc.Format = depthFormat;
    depthDesc.BindFlags = D3D10_BIND_DEPTH_STENCIL;
    if (FAILED(device->CreateTexture2D(&depthDesc, nullptr, &depthTexture)))
        throw Vesk::Exception("Couldn't create the depth buffer of a render target");
    // The view is always D32_FLOAT, whatever format the caller named for the texture.
    D3D10_DEPTH_STENCIL_VIEW_DESC viewDesc{};
    viewDesc.Format = DXGI_FORMAT_D32_FLOAT;
    viewDesc.ViewDimension = D3D10_DSV_DIMENSION_TEXTURE2D;
    viewDesc.Texture2D = {0};
    if (FAILED(device->CreateDepthStencilView(depthTexture, &viewDesc, &depthView)))
        throw Vesk::Exception("Couldn't create the depth view of a render target");
}

void RenderTarget2D::CreateViews(DXGI_FORMAT format, bool renderTarget)
{
    if (renderTarget)
    {
        D3D10_RENDER_TARGET_VIEW_DESC targetDesc{};
        targetDesc.Format = desc.Format;
        targetDesc.ViewDimension = D3D10_RTV_DIMENSION_TEXTURE2D;
        targetDesc.Texture2D = {0};
        if (FAILED(device->CreateRenderTargetView(texture, &targetDesc, &targetView)))
            throw Vesk::Exception("Couldn't create the target view of a render target");
    }
    D3D10_SHADER_RESOURCE_VIEW_DESC viewDesc{};
    viewDesc.Format = format;
    viewDesc.ViewDimension = D3D10_SRV_DIMENSION_TEXTURE2D;
    // Most detailed mip 0 and one mip, the only level the texture has.
    viewDesc.Texture2D = {0, 1};
    if (FAILED(device->CreateShaderResourceView(texture, &viewDesc, &view)))
        throw Vesk::Exception("Couldn't create the resource view of a render target");
}
