// Views of textures (see D3D10Views.h).
#include "D3D10Views.h"

#include "D3D10Device.h"
#include "D3D10Texture.h"

namespace D3D10GL
{
namespace
{

// Sentinel for "the rest". It is ~0u, the value Direct3D's -1 takes in an unsigned MipLevels or
// WSize.
constexpr UINT AllRemaining = ~0u;

// Used both to fill a default description and to require that a requested description name exactly
// the texture's own dimension.
D3D10_SRV_DIMENSION SrvDimension(D3D10_RESOURCE_DIMENSION dimension)
{
    switch (dimension)
    {
    case D3D10_RESOURCE_DIMENSION_TEXTURE1D:
        return D3D10_SRV_DIMENSION_TEXTURE1D;
    case D3D10_RESOURCE_DIMENSION_TEXTURE2D:
        return D3D10_SRV_DIMENSION_TEXTURE2D;
    case D3D10_RESOURCE_DIMENSION_TEXTURE3D:
        return D3D10_SRV_DIMENSION_TEXTURE3D;
    default:
        return D3D10_SRV_DIMENSION_UNKNOWN;
    }
}

D3D10_RTV_DIMENSION RtvDimension(D3D10_RESOURCE_DIMENSION dimension)
{
    switch (dimension)
    {
    case D3D10_RESOURCE_DIMENSION_TEXTURE1D:
        return D3D10_RTV_DIMENSION_TEXTURE1D;
    case D3D10_RESOURCE_DIMENSION_TEXTURE2D:
        return D3D10_RTV_DIMENSION_TEXTURE2D;
    case D3D10_RESOURCE_DIMENSION_TEXTURE3D:
        return D3D10_RTV_DIMENSION_TEXTURE3D;
    default:
        return D3D10_RTV_DIMENSION_UNKNOWN;
    }
}

// The mip range of a shader-resource view, whatever its dimension (all three use the same pair).
D3D10_TEX2D_SRV GetMips(const D3D10_SHADER_RESOURCE_VIEW_DESC& desc)
{
    // Every view dimension other than 1D and 3D, including invalid ones, is read through the
    // Texture2D member.
    switch (desc.ViewDimension)
    {
    case D3D10_SRV_DIMENSION_TEXTURE1D:
        return {desc.Texture1D.MostDetailedMip, desc.Texture1D.MipLevels};
    case D3D10_SRV_DIMENSION_TEXTURE3D:
        return {desc.Texture3D.MostDetailedMip, desc.Texture3D.MipLevels};
    default:
        return desc.Texture2D;
    }
}

void SetMips(D3D10_SHADER_RESOURCE_VIEW_DESC& desc, const D3D10_TEX2D_SRV& mips)
{
    // Writes the range back into the union member that matches ViewDimension, mirroring GetMips.
    switch (desc.ViewDimension)
    {
    case D3D10_SRV_DIMENSION_TEXTURE1D:
        desc.Texture1D = {mips.MostDetailedMip, mips.MipLevels};
        break;
    case D3D10_SRV_DIMENSION_TEXTURE3D:
        desc.Texture3D = {mips.MostDetailedMip, mips.MipLevels};
        break;
    default:
        desc.Texture2D = mips;
        break;
    }
}

bool Bindable(const Texture& texture, UINT flag)
{
    return (texture.GetShape().bindFlags & flag) != 0;
}

} // namespace

// ---- shader-resource views -----------------------------------------------------------------

HRESULT ShaderResourceView::Create(Device& device, ID3D10Resource* resource,
                                   const D3D10_SHADER_RESOURCE_VIEW_DESC* requested,
                                   ID3D10ShaderResourceView** out)
{
    // Buffers, for which AsTexture returns null, and textures without the shader-resource bind
    // flag are rejected.
    const Texture* texture = AsTexture(resource);
    if (!texture || !Bindable(*texture, D3D10_BIND_SHADER_RESOURCE))
        return E_INVALIDARG;
    const Texture::Shape& shape = texture->GetShape();
    D3D10_SHADER_RESOURCE_VIEW_DESC desc{};
    // A null description means a view of every level in the texture's own format and dimension.
    if (requested)
    {
        desc = *requested;
    }
    else
    {
        desc.Format = shape.format;
        desc.ViewDimension = SrvDimension(shape.dimension);
        SetMips(desc, {0, AllRemaining});
    }
    D3D10_TEX2D_SRV mips = GetMips(desc);
    if (desc.Format != shape.format || desc.ViewDimension != SrvDimension(shape.dimension) ||
        mips.MostDetailedMip >= shape.mipLevels)
        return E_INVALIDARG;
    // For example, on a 9-level texture with MostDetailedMip 3, AllRemaining becomes 6 levels.
    if (mips.MipLevels == AllRemaining)
        mips.MipLevels = shape.mipLevels - mips.MostDetailedMip;
    // Rejects an empty range or one that runs past the last level. For example, mip 3 plus 7
    // levels is 10, which exceeds 9.
    if (mips.MipLevels == 0 || mips.MostDetailedMip + mips.MipLevels > shape.mipLevels)
        return E_INVALIDARG;
    // The resolved count replaces the sentinel, so GetDesc and the constructor see the real number
    // of levels.
    SetMips(desc, mips);
    // A valid description with a null out returns S_FALSE and creates no view.
    if (!out)
        return S_FALSE;
    *out = new ShaderResourceView(device, resource, desc);
    return S_OK;
}

ShaderResourceView::ShaderResourceView(Device& device, ID3D10Resource* resource,
                                       const D3D10_SHADER_RESOURCE_VIEW_DESC& desc)
    : DeviceChild(device), resource(resource), viewed(AsTexture(resource)), desc(desc),
      target(viewed->Target())
{
    const D3D10_TEX2D_SRV mips = GetMips(this->desc);
    // A view of every level shares the texture's own GL name and does not own it.
    if (mips.MostDetailedMip == 0 && mips.MipLevels == viewed->GetShape().mipLevels)
    {
        texture = viewed->Name();
        return;
    }
    // A GL texture view needs a name that was generated but never bound.
    GL_CALL(glGenTextures(1, &texture));
    // The view exposes MipLevels levels starting at MostDetailedMip, in the same internal format,
    // with layer 0 only. For example, mips 3 through 8 of a 9-level texture make the view's level
    // 0 the texture's level 3.
    GL_CALL(glTextureView(texture, target, viewed->Name(), viewed->Format().internalFormat,
                          mips.MostDetailedMip, mips.MipLevels, 0, 1));
    // Only a view's own GL texture is forgotten and deleted in the destructor. A shared name
    // belongs to the texture.
    ownsTexture = true;
}

ShaderResourceView::~ShaderResourceView()
{
    if (ownsTexture)
    {
        device.GL().ForgetTexture(texture);
        GL_CALL(glDeleteTextures(1, &texture));
    }
}

void ShaderResourceView::GetResource(ID3D10Resource** out)
{
    *out = Ref(resource).Detach();
}

// ---- render-target views -------------------------------------------------------------------

HRESULT RenderTargetView::Create(Device& device, ID3D10Resource* resource,
                                 const D3D10_RENDER_TARGET_VIEW_DESC* requested, ID3D10RenderTargetView** out)
{
    const Texture* texture = AsTexture(resource);
    // Only textures created with the render-target bind flag can get this view.
    if (!texture || !Bindable(*texture, D3D10_BIND_RENDER_TARGET))
        return E_INVALIDARG;
    const Texture::Shape& shape = texture->GetShape();
    D3D10_RENDER_TARGET_VIEW_DESC desc{};
    if (requested)
    {
        desc = *requested;
    }
    else
    {
        desc.Format = shape.format;
        desc.ViewDimension = RtvDimension(shape.dimension);
        // MipSlice is the first field of every member of the union. Setting Texture3D therefore
        // sets mip 0 for all dimensions, and the code reads Texture2D.MipSlice for all of them.
        desc.Texture3D = {0, 0, AllRemaining};
    }
    if (desc.Format != shape.format || desc.ViewDimension != RtvDimension(shape.dimension) ||
        desc.Texture2D.MipSlice >= shape.mipLevels)
        return E_INVALIDARG;
    if (desc.ViewDimension == D3D10_RTV_DIMENSION_TEXTURE3D)
    {
        D3D10_TEX3D_RTV& slices = desc.Texture3D;
        // The slice count shrinks with the mip. For example, depth 32 at mip 2 gives 8 slices.
        const UINT depth = texture->LevelDepth(slices.MipSlice);
        if (slices.FirstWSlice >= depth)
            return E_INVALIDARG;
        if (slices.WSize == AllRemaining)
            slices.WSize = depth - slices.FirstWSlice;
        // GL attaches one slice, or every slice as a layered target.
        const bool all = slices.FirstWSlice == 0 && slices.WSize == depth;
        // With 8 slices, (3, 1) and (0, 8) are accepted, while (2, 4) is rejected because it is
        // neither one slice nor all of them.
        if (slices.FirstWSlice + slices.WSize > depth || (slices.WSize != 1 && !all))
            return E_INVALIDARG;
    }
    // A valid description with a null out returns S_FALSE and creates no view.
    if (!out)
        return S_FALSE;
    *out = new RenderTargetView(device, resource, desc);
    return S_OK;
}

RenderTargetView::RenderTargetView(Device& device, ID3D10Resource* resource,
                                   const D3D10_RENDER_TARGET_VIEW_DESC& desc)
    : DeviceChild(device), resource(resource), viewed(AsTexture(resource)), desc(desc)
{
}

RenderTargetView::~RenderTargetView()
{
    device.Forget(this);
}

void RenderTargetView::GetResource(ID3D10Resource** out)
{
    *out = Ref(resource).Detach();
}

void RenderTargetView::Attach(GLuint framebuffer, GLenum attachment) const
{
    const UINT mip = desc.Texture2D.MipSlice;
    // A single slice of a 3D texture is attached as one layer. Anything else attaches the whole
    // level, which is layered when a 3D view covers all slices.
    const bool oneSlice = desc.ViewDimension == D3D10_RTV_DIMENSION_TEXTURE3D && desc.Texture3D.WSize == 1;
    if (oneSlice)
        GL_CALL(glNamedFramebufferTextureLayer(framebuffer, attachment, viewed->Name(), mip,
                                               desc.Texture3D.FirstWSlice));
    else
        GL_CALL(glNamedFramebufferTexture(framebuffer, attachment, viewed->Name(), mip));
}

void RenderTargetView::Clear(const FLOAT color[4]) const
{
    const UINT mip = desc.Texture2D.MipSlice;
    UINT first = 0, count = 1;
    if (desc.ViewDimension == D3D10_RTV_DIMENSION_TEXTURE3D)
    {
        first = desc.Texture3D.FirstWSlice;
        count = desc.Texture3D.WSize;
    }
    // Clears the texture image directly, so no framebuffer needs to be bound. For 1D and 2D views
    // this is slice 0, count 1. For 3D views it is the view's slice range. The color is given as
    // four floats.
    GL_CALL(glClearTexSubImage(viewed->Name(), mip, 0, 0, first, viewed->LevelWidth(mip),
                               viewed->LevelHeight(mip), count, GL_RGBA, GL_FLOAT, color));
}

// ---- depth-stencil views -------------------------------------------------------------------

HRESULT DepthStencilView::Create(Device& device, ID3D10Resource* resource,
                                 const D3D10_DEPTH_STENCIL_VIEW_DESC* requested, ID3D10DepthStencilView** out)
{
    const Texture* texture = AsTexture(resource);
    // Only textures bound for depth-stencil, which ValidShape restricts to 2D, can get this view.
    if (!texture || !Bindable(*texture, D3D10_BIND_DEPTH_STENCIL))
        return E_INVALIDARG;
    D3D10_DEPTH_STENCIL_VIEW_DESC desc{};
    if (requested)
    {
        desc = *requested;
    }
    else
    {
        desc.Format = texture->GetShape().format;
        desc.ViewDimension = D3D10_DSV_DIMENSION_TEXTURE2D;
    }
    // The view must use the texture's format and the 2D dimension, and its mip must be in range.
    if (desc.Format != texture->GetShape().format || desc.ViewDimension != D3D10_DSV_DIMENSION_TEXTURE2D ||
        desc.Texture2D.MipSlice >= texture->GetShape().mipLevels)
        return E_INVALIDARG;
    // A valid description with a null out returns S_FALSE and creates no view.
    if (!out)
        return S_FALSE;
    *out = new DepthStencilView(device, resource, desc);
    return S_OK;
}

DepthStencilView::DepthStencilView(Device& device, ID3D10Resource* resource,
                                   const D3D10_DEPTH_STENCIL_VIEW_DESC& desc)
    : DeviceChild(device), resource(resource), viewed(AsTexture(resource)), desc(desc)
{
}

DepthStencilView::~DepthStencilView()
{
    device.Forget(this);
}

void DepthStencilView::GetResource(ID3D10Resource** out)
{
    *out = Ref(resource).Detach();
}

void DepthStencilView::Attach(GLuint framebuffer) const
{
    // Attaches to the depth attachment alone. No stencil attachment is made.
    GL_CALL(
        glNamedFramebufferTexture(framebuffer, GL_DEPTH_ATTACHMENT, viewed->Name(), desc.Texture2D.MipSlice));
}

void DepthStencilView::Clear(float depth) const
{
    const UINT mip = desc.Texture2D.MipSlice;
    // Writes the depth value straight into the chosen mip of the texture, slice 0, without a
    // framebuffer.
    GL_CALL(glClearTexSubImage(viewed->Name(), mip, 0, 0, 0, viewed->LevelWidth(mip),
                               viewed->LevelHeight(mip), 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth));
}

} // namespace D3D10GL
