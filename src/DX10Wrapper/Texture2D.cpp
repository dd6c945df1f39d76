/*
 * Builds a 2-D texture whose levels are all uploaded from the caller's surfaces at creation, plus
 * a shader resource view over every level; when either step fails it releases what it made and
 * throws.
 */
#include "DX10Wrapper/Texture2D.h"

#include "DX10Wrapper/GraphicsDevice.h"

#include <Vesk/Exception.h>

namespace DX10Wrapper
{

Texture2D::Texture2D(GraphicsDevice* graphics, DXGI_FORMAT format, const Vesk::Array<Vesk::Surface>& levels)
{
    ID3D10Device* device = graphics->GetDevice();
    const UINT levelCount = static_cast<UINT>(levels.Count());
    D3D10_TEXTURE2D_DESC desc{};
    // Level 0 gives the size, so levels must hold at least one surface; the device derives the
    // smaller levels' sizes from it.
    desc.Width = static_cast<UINT>(levels[0].width);
    desc.Height = static_cast<UINT>(levels[0].height);
    desc.MipLevels = levelCount;
    desc.ArraySize = 1;
    desc.Format = format;
    desc.SampleDesc = {1, 0};
    desc.Usage = D3D10_USAGE_DEFAULT;
    desc.BindFlags = D3D10_BIND_SHADER_RESOURCE;

    Vesk::Array<D3D10_SUBRESOURCE_DATA> initial;
    for (const Vesk::Surface& level : levels)
        initial.Add(D3D10_SUBRESOURCE_DATA{level.data, static_cast<UINT>(level.pitch), 0});
    if (FAILED(device->CreateTexture2D(&desc, initial.data, &texture)))
        throw Vesk::Exception("Unable to create Texture2D");

    D3D10_SHADER_RESOURCE_VIEW_DESC viewDesc{};
    viewDesc.Format = format;
    viewDesc.ViewDimension = D3D10_SRV_DIMENSION_TEXTURE2D;
    viewDesc.Texture2D = {0, levelCount};
    if (FAILED(device->CreateShaderResourceView(texture, &viewDesc, &view)))
    {
        // A constructor that throws runs no destructor, so the texture made above must be released
        // here.
        texture->Release();
        texture = nullptr;
        throw Vesk::Exception("Unable to create resource view");
    }
}

Texture2D::~Texture2D()
{
    view->Release();
    texture->Release();
}

} // namespace DX10Wrapper
