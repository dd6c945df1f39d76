// The four immutable state objects. Each translates its Direct3D description to GL values once,
// at creation, and rejects values it does not know (E_INVALIDARG); binding then only compares
// and copies GL values.
// Does not: stencil testing, comparison samplers, alpha-to-coverage (no multisampling here).
#pragma once

#include "ComObject.h"
#include "GLStateCache.h"

namespace D3D10GL
{

class BlendState final : public DeviceChild<ID3D10BlendState>
{
public:
    static HRESULT Create(Device& device, const D3D10_BLEND_DESC& desc, ID3D10BlendState** out);
    void GetDesc(D3D10_BLEND_DESC* out) override { *out = desc; }
    const BlendGL& GL() const { return gl; }

private:
    BlendState(Device& device, const D3D10_BLEND_DESC& desc, const BlendGL& gl) : DeviceChild(device), desc(desc), gl(gl) {}
    D3D10_BLEND_DESC desc;
    BlendGL gl;
};

class RasterizerState final : public DeviceChild<ID3D10RasterizerState>
{
public:
    static HRESULT Create(Device& device, const D3D10_RASTERIZER_DESC& desc, ID3D10RasterizerState** out);
    void GetDesc(D3D10_RASTERIZER_DESC* out) override { *out = desc; }
    const RasterizerGL& GL() const { return gl; }

private:
    RasterizerState(Device& device, const D3D10_RASTERIZER_DESC& desc, const RasterizerGL& gl)
        : DeviceChild(device), desc(desc), gl(gl)
    {
    }
    D3D10_RASTERIZER_DESC desc;
    RasterizerGL gl;
};

class DepthStencilState final : public DeviceChild<ID3D10DepthStencilState>
{
public:
    static HRESULT Create(Device& device, const D3D10_DEPTH_STENCIL_DESC& desc, ID3D10DepthStencilState** out);
    void GetDesc(D3D10_DEPTH_STENCIL_DESC* out) override { *out = desc; }
    const DepthGL& GL() const { return gl; }

private:
    DepthStencilState(Device& device, const D3D10_DEPTH_STENCIL_DESC& desc, const DepthGL& gl)
        : DeviceChild(device), desc(desc), gl(gl)
    {
    }
    D3D10_DEPTH_STENCIL_DESC desc;
    DepthGL gl;
};

class SamplerState final : public DeviceChild<ID3D10SamplerState>
{
public:
    static HRESULT Create(Device& device, const D3D10_SAMPLER_DESC& desc, ID3D10SamplerState** out);
    ~SamplerState() override;
    void GetDesc(D3D10_SAMPLER_DESC* out) override { *out = desc; }
    GLuint Name() const { return name; }

private:
    SamplerState(Device& device, const D3D10_SAMPLER_DESC& desc, GLuint name)
        : DeviceChild(device), desc(desc), name(name)
    {
    }
    D3D10_SAMPLER_DESC desc;
    GLuint name;
};

// Direct3D's defaults, which a null state object stands for.
D3D10_BLEND_DESC DefaultBlendDesc();
D3D10_RASTERIZER_DESC DefaultRasterizerDesc();
D3D10_DEPTH_STENCIL_DESC DefaultDepthStencilDesc();
D3D10_SAMPLER_DESC DefaultSamplerDesc();

} // namespace D3D10GL
