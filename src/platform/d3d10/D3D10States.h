// The four immutable state objects. Each translates its Direct3D description to GL values once,
// at creation, and rejects values it does not know (E_INVALIDARG); binding then only compares
// and copies GL values.
// Does not: stencil testing, comparison samplers, alpha-to-coverage (no multisampling here).
#pragma once

#include "ComObject.h"
#include "d3d10/gl/GLStateCache.h"

namespace D3D10GL
{

// Blend, rasterizer and depth-stencil states: the description as given and its GL form. Each
// kind's Create (in D3D10<Kind>State.cpp) validates and translates.
template <class Interface, class Desc, class GLForm>
class TranslatedState final : public DeviceChild<Interface>
{
public:
    static HRESULT Create(Device& device, const Desc& desc, Interface** out);
    TranslatedState(Device& device, const Desc& desc, const GLForm& gl)
        : DeviceChild<Interface>(device), desc(desc), gl(gl)
    {
    }
    void GetDesc(Desc* out) override { *out = desc; }
    const GLForm& GL() const { return gl; }

private:
    Desc desc;
    GLForm gl;
};

using BlendState = TranslatedState<ID3D10BlendState, D3D10_BLEND_DESC, BlendGL>;
using RasterizerState = TranslatedState<ID3D10RasterizerState, D3D10_RASTERIZER_DESC, RasterizerGL>;
using DepthStencilState = TranslatedState<ID3D10DepthStencilState, D3D10_DEPTH_STENCIL_DESC, DepthGL>;

template <> HRESULT BlendState::Create(Device& device, const D3D10_BLEND_DESC& desc, ID3D10BlendState** out);
template <>
HRESULT RasterizerState::Create(Device& device, const D3D10_RASTERIZER_DESC& desc,
                                ID3D10RasterizerState** out);
template <>
HRESULT DepthStencilState::Create(Device& device, const D3D10_DEPTH_STENCIL_DESC& desc,
                                  ID3D10DepthStencilState** out);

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
