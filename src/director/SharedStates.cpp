/*
 * Defines the globals that SharedStates.h declares and makes the seven shared device states in
 * CreateSharedStates. Each state is made through a small helper that throws Vesk::Exception when
 * the device refuses it, so a failure stops the sequence with the states made before it set and
 * the later ones still null. The light values start at zero and edgeFilter stays null here; the
 * Director constructor sets edgeFilter right after CreateSharedStates.
 */
#include "director/SharedStates.h"

#include <Vesk/Exception.h>

#include <cfloat>

ID3D10SamplerState* pointClampSampler = nullptr;
ID3D10SamplerState* linearClampSampler = nullptr;
ID3D10SamplerState* linearWrapSampler = nullptr;
ID3D10SamplerState* linearWrapTopMipSampler = nullptr;
ID3D10BlendState* opaqueBlend = nullptr;
ID3D10BlendState* additiveBlend = nullptr;
ID3D10DepthStencilState* noDepthState = nullptr;

Vesk::Vector3t<float> lightPosition(0, 0, 0);
Vesk::Vector3t<float> lightDirection(0, 0, 0);
float lightFalloff = 0;

EdgeFilter* edgeFilter = nullptr;

namespace
{
// Only the filter, the address mode and the highest mip level differ between the four samplers;
// the rest is fixed. maxLod FLT_MAX allows every mip level, while 0 limits sampling to the top,
// full-size level.
D3D10_SAMPLER_DESC SamplerDesc(D3D10_FILTER filter, D3D10_TEXTURE_ADDRESS_MODE address, float maxLod)
{
    D3D10_SAMPLER_DESC desc{};
    desc.Filter = filter;
    desc.AddressU = desc.AddressV = desc.AddressW = address;
    desc.MipLODBias = 0;
    // MaxAnisotropy 1 is the lowest legal value; none of the filters used here is anisotropic.
    desc.MaxAnisotropy = 1;
    desc.ComparisonFunc = D3D10_COMPARISON_NEVER;
    desc.MinLOD = 0;
    desc.MaxLOD = maxLod;
    return desc;
}

ID3D10SamplerState* MakeSampler(ID3D10Device* device, const D3D10_SAMPLER_DESC& desc)
{
    ID3D10SamplerState* sampler = nullptr;
    if (FAILED(device->CreateSamplerState(&desc, &sampler)))
        throw Vesk::Exception("Failed to create sampler state");
    return sampler;
}

// Blending is off on all eight render targets and each writes all four channels (mask 0x0F is red,
// green, blue and alpha); the factors work out to source × 1 + destination × 0, a plain overwrite.
D3D10_BLEND_DESC OpaqueBlendDesc()
{
    D3D10_BLEND_DESC desc{};
    desc.AlphaToCoverageEnable = FALSE;
    for (int i = 0; i < 8; ++i)
    {
        desc.BlendEnable[i] = FALSE;
        desc.RenderTargetWriteMask[i] = 0x0F;
    }
    desc.SrcBlend = desc.SrcBlendAlpha = D3D10_BLEND_ONE;
    desc.DestBlend = desc.DestBlendAlpha = D3D10_BLEND_ZERO;
    desc.BlendOp = desc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    return desc;
}

ID3D10BlendState* MakeBlend(ID3D10Device* device, const D3D10_BLEND_DESC& desc)
{
    ID3D10BlendState* state = nullptr;
    if (FAILED(device->CreateBlendState(&desc, &state)))
        throw Vesk::Exception("Failed to create blend state");
    return state;
}
} // namespace

void CreateSharedStates(ID3D10Device* device)
{
    pointClampSampler = MakeSampler(device, SamplerDesc(D3D10_FILTER_MIN_MAG_MIP_POINT, D3D10_TEXTURE_ADDRESS_CLAMP, FLT_MAX));
    linearClampSampler = MakeSampler(device, SamplerDesc(D3D10_FILTER_MIN_MAG_MIP_LINEAR, D3D10_TEXTURE_ADDRESS_CLAMP, FLT_MAX));
    linearWrapSampler = MakeSampler(device, SamplerDesc(D3D10_FILTER_MIN_MAG_MIP_LINEAR, D3D10_TEXTURE_ADDRESS_WRAP, FLT_MAX));
    linearWrapTopMipSampler = MakeSampler(device, SamplerDesc(D3D10_FILTER_MIN_MAG_MIP_LINEAR, D3D10_TEXTURE_ADDRESS_WRAP, 0));

    opaqueBlend = MakeBlend(device, OpaqueBlendDesc());
    D3D10_BLEND_DESC additive = OpaqueBlendDesc();
    // Only render target 0 blends; with both factors one, a new colour is added to what is there,
    // e.g. 0.3 drawn over 0.5 gives 0.8.
    additive.BlendEnable[0] = TRUE;
    additive.DestBlend = additive.DestBlendAlpha = D3D10_BLEND_ONE;
    additiveBlend = MakeBlend(device, additive);

    // Depth testing and depth writes are both off, so DepthFunc has no effect while this state is
    // bound; the stencil is off as well.
    D3D10_DEPTH_STENCIL_DESC depth{};
    depth.DepthEnable = FALSE;
    depth.DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ZERO;
    depth.DepthFunc = D3D10_COMPARISON_LESS;
    depth.StencilEnable = FALSE;
    depth.StencilReadMask = 0xFF;
    depth.StencilWriteMask = 0;
    if (FAILED(device->CreateDepthStencilState(&depth, &noDepthState)))
        throw Vesk::Exception("Failed to create depth/stencil state");
}
