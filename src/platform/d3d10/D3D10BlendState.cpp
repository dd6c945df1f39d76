// ID3D10BlendState: Direct3D 10 has one set of factors for all targets and a blend enable and
// write mask per target, which is GL's glBlendFuncSeparate plus glEnablei/glColorMaski.
#include "D3D10Device.h"
#include "d3d10/gl/D3D10StateTables.h"
#include "D3D10States.h"

namespace D3D10GL
{

// Describes blending switched off: source factor ONE and destination ZERO with ADD give back the
// source unchanged, every channel is written, and BlendEnable stays FALSE from the
// value-initialisation.
D3D10_BLEND_DESC DefaultBlendDesc()
{
    D3D10_BLEND_DESC desc{};
    desc.SrcBlend = desc.SrcBlendAlpha = D3D10_BLEND_ONE;
    desc.DestBlend = desc.DestBlendAlpha = D3D10_BLEND_ZERO;
    desc.BlendOp = desc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    for (auto& mask : desc.RenderTargetWriteMask)
        mask = D3D10_COLOR_WRITE_ENABLE_ALL;
    return desc;
}

// Each Direct3D factor and operation goes through a lookup table, and alpha factors use their own
// table. If any of the six results is Unsupported, the call returns E_INVALIDARG before a state
// object exists.
template <> HRESULT BlendState::Create(Device& device, const D3D10_BLEND_DESC& desc, ID3D10BlendState** out)
{
    BlendGL gl;
    gl.srcRGB = BlendFactor(desc.SrcBlend);
    gl.dstRGB = BlendFactor(desc.DestBlend);
    gl.srcAlpha = BlendFactorForAlpha(desc.SrcBlendAlpha);
    gl.dstAlpha = BlendFactorForAlpha(desc.DestBlendAlpha);
    gl.equationRGB = BlendOperation(desc.BlendOp);
    gl.equationAlpha = BlendOperation(desc.BlendOpAlpha);
    for (GLenum value : {gl.srcRGB, gl.dstRGB, gl.srcAlpha, gl.dstAlpha, gl.equationRGB, gl.equationAlpha})
        if (value == Unsupported)
            return E_INVALIDARG;
    for (unsigned i = 0; i < MaxColorTargets; ++i)
    {
        const UINT8 mask = desc.RenderTargetWriteMask[i];
        // A mask above ALL sets bits that name no channel. Within range, each bit turns on one GL
        // channel: a mask of RED|BLUE writes red and blue and leaves green and alpha untouched.
        if (mask > D3D10_COLOR_WRITE_ENABLE_ALL)
            return E_INVALIDARG;
        gl.enable[i] = desc.BlendEnable[i] != FALSE;
        gl.colorMask[i] = {GLboolean((mask & D3D10_COLOR_WRITE_ENABLE_RED) != 0),
                           GLboolean((mask & D3D10_COLOR_WRITE_ENABLE_GREEN) != 0),
                           GLboolean((mask & D3D10_COLOR_WRITE_ENABLE_BLUE) != 0),
                           GLboolean((mask & D3D10_COLOR_WRITE_ENABLE_ALPHA) != 0)};
    }
    // A null out pointer only checks the description. It returns S_FALSE, and nothing is
    // allocated.
    if (!out)
        return S_FALSE;
    *out = new BlendState(device, desc, gl);
    return S_OK;
}

} // namespace D3D10GL
