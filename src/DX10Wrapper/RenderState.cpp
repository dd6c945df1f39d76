/*
 * Builds the blend, rasterizer and depth-stencil state objects of a pass from their description
 * records and sets them on the device. Setters change only the records. Finalize creates the
 * objects once, and Apply calls it on first use, so every edit must come before the first Apply.
 */
#include "DX10Wrapper/RenderState.h"

#include "DX10Wrapper/GraphicsDevice.h"

#include <Vesk/Exception.h>

namespace DX10Wrapper
{

namespace
{

D3D10_BLEND_DESC DefaultBlend()
{
    // Alpha-blend factors are preset, but BlendEnable stays zero, so the state is opaque until
    // SetBlending turns blending on.
    D3D10_BLEND_DESC desc{};
    desc.SrcBlend = desc.SrcBlendAlpha = D3D10_BLEND_SRC_ALPHA;
    desc.DestBlend = desc.DestBlendAlpha = D3D10_BLEND_INV_SRC_ALPHA;
    desc.BlendOp = desc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    for (UINT8& mask : desc.RenderTargetWriteMask)
        mask = D3D10_COLOR_WRITE_ENABLE_ALL;
    return desc;
}

D3D10_RASTERIZER_DESC DefaultRasterizer()
{
    D3D10_RASTERIZER_DESC desc{};
    desc.FillMode = D3D10_FILL_SOLID;
    desc.CullMode = D3D10_CULL_NONE;
    desc.FrontCounterClockwise = TRUE;
    desc.DepthClipEnable = TRUE; // Direct3D's own default: geometry beyond the far plane is clipped
    desc.MultisampleEnable = TRUE;
    return desc;
}

template <class T> void ReleaseIfSet(T* object)
{
    if (object)
        object->Release();
}

} // namespace

RenderState::RenderState(GraphicsDevice* graphics)
    : device(graphics->GetDevice()), blendDesc(DefaultBlend()), rasterizerDesc(DefaultRasterizer())
{
}

RenderState::~RenderState()
{
    ReleaseIfSet(depthStencilState);
    ReleaseIfSet(blendState);
    ReleaseIfSet(rasterizerState);
}

void RenderState::SetBlending(D3D10_BLEND source, D3D10_BLEND destination)
{
    // Only render target 0 blends. The factors, shared by all targets in a Direct3D 10 blend
    // description, are set for colour and alpha alike.
    blendDesc.BlendEnable[0] = TRUE;
    blendDesc.SrcBlend = blendDesc.SrcBlendAlpha = source;
    blendDesc.DestBlend = blendDesc.DestBlendAlpha = destination;
    blendDesc.BlendOp = blendDesc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
}

void RenderState::SetAlphaBlending()
{
    SetBlending(D3D10_BLEND_SRC_ALPHA, D3D10_BLEND_INV_SRC_ALPHA);
}

void RenderState::SetAdditiveBlending()
{
    SetBlending(D3D10_BLEND_ONE, D3D10_BLEND_ONE);
}

void RenderState::Finalize()
{
    if (finalized)
        throw Vesk::Exception("RenderState already finalized (can not be changed)");
    if (FAILED(device->CreateBlendState(&blendDesc, &blendState)))
        throw Vesk::Exception("Failed to create blend state");
    if (FAILED(device->CreateRasterizerState(&rasterizerDesc, &rasterizerState)))
        throw Vesk::Exception("Failed to create rasterizer state");
    if (FAILED(device->CreateDepthStencilState(&depthStencilDesc, &depthStencilState)))
        throw Vesk::Exception("Failed to create depth/stencil state");
    finalized = true;
}

void RenderState::Apply()
{
    if (!finalized)
        Finalize();
    // All samples are written (mask 0xFFFFFFFF), and the stencil reference is 0, to go with a
    // depth-stencil description left all zero.
    device->OMSetBlendState(blendState, nullptr, 0xFFFFFFFF);
    device->OMSetDepthStencilState(depthStencilState, 0);
    device->RSSetState(rasterizerState);
}

} // namespace DX10Wrapper
