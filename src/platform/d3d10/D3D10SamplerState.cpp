// ID3D10SamplerState on a GL sampler object. Direct3D's filter value packs three choices:
// bit 0 linear mip, bit 2 linear magnification, bit 4 linear minification; 0x55 anisotropic.
#include "D3D10Device.h"
#include "d3d10/gl/D3D10StateTables.h"
#include "D3D10States.h"

#include <algorithm>

namespace D3D10GL
{
namespace
{

constexpr UINT MipLinear = 0x1, MagLinear = 0x4, MinLinear = 0x10;
// The upper bound on desc.MaxAnisotropy that Create accepts.
constexpr UINT MaxAnisotropy = 16;

// Accepts anisotropic, or any value built only from the three linear bits. Every other bit, such
// as a comparison flag, is refused.
bool KnownFilter(D3D10_FILTER filter)
{
    return filter == D3D10_FILTER_ANISOTROPIC || (filter & ~(MipLinear | MagLinear | MinLinear)) == 0;
}

// Always returns a mipmapped mode, picking min and mip independently. For example, 0x11 gives
// GL_LINEAR_MIPMAP_LINEAR, and anisotropic 0x55 gives the same.
GLenum MinFilter(D3D10_FILTER filter)
{
    const bool min = filter & MinLinear, mip = filter & MipLinear;
    if (min)
        return mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    return mip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
}

} // namespace

// Trilinear filtering, clamping on all three axes, and an unbounded LOD range.
D3D10_SAMPLER_DESC DefaultSamplerDesc()
{
    D3D10_SAMPLER_DESC desc{};
    desc.Filter = D3D10_FILTER_MIN_MAG_MIP_LINEAR;
    desc.AddressU = desc.AddressV = desc.AddressW = D3D10_TEXTURE_ADDRESS_CLAMP;
    desc.MaxAnisotropy = 1;
    desc.ComparisonFunc = D3D10_COMPARISON_NEVER;
    desc.MinLOD = -D3D10_FLOAT32_MAX;
    desc.MaxLOD = D3D10_FLOAT32_MAX;
    return desc;
}

// Everything is validated before any GL call, so a null out returns S_FALSE without creating a
// sampler. MinLOD equal to MaxLOD is allowed.
HRESULT SamplerState::Create(Device& device, const D3D10_SAMPLER_DESC& desc, ID3D10SamplerState** out)
{
    const GLenum wrapS = AddressMode(desc.AddressU), wrapT = AddressMode(desc.AddressV),
                 wrapR = AddressMode(desc.AddressW);
    if (!KnownFilter(desc.Filter) || wrapS == Unsupported || wrapT == Unsupported || wrapR == Unsupported ||
        desc.MaxAnisotropy > MaxAnisotropy || desc.MinLOD > desc.MaxLOD)
        return E_INVALIDARG;
    if (!out)
        return S_FALSE;
    GLuint name = 0;
    GL_CALL(glCreateSamplers(1, &name));
    GL_CALL(glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, MinFilter(desc.Filter)));
    GL_CALL(
        glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, (desc.Filter & MagLinear) ? GL_LINEAR : GL_NEAREST));
    GL_CALL(glSamplerParameteri(name, GL_TEXTURE_WRAP_S, wrapS));
    GL_CALL(glSamplerParameteri(name, GL_TEXTURE_WRAP_T, wrapT));
    GL_CALL(glSamplerParameteri(name, GL_TEXTURE_WRAP_R, wrapR));
    GL_CALL(glSamplerParameterf(name, GL_TEXTURE_LOD_BIAS, desc.MipLODBias));
    GL_CALL(glSamplerParameterf(name, GL_TEXTURE_MIN_LOD, desc.MinLOD));
    GL_CALL(glSamplerParameterf(name, GL_TEXTURE_MAX_LOD, desc.MaxLOD));
    GL_CALL(glSamplerParameterfv(name, GL_TEXTURE_BORDER_COLOR, desc.BorderColor));
    // Only the anisotropic filter sets this. A MaxAnisotropy of 0 is raised to 1.
    if (desc.Filter == D3D10_FILTER_ANISOTROPIC)
        GL_CALL(glSamplerParameterf(name, GL_TEXTURE_MAX_ANISOTROPY,
                                    static_cast<float>(std::max(1u, desc.MaxAnisotropy))));
    *out = new SamplerState(device, desc, name);
    return S_OK;
}

// GL may hand a deleted name out again, so the name leaves the GL state shadow first.
SamplerState::~SamplerState()
{
    device.GL().ForgetSampler(name);
    GL_CALL(glDeleteSamplers(1, &name));
}

} // namespace D3D10GL
