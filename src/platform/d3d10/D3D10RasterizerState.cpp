// ID3D10RasterizerState. Winding: GL's upper-left clip origin (glClipControl) flips the sign of
// the polygon area along with the y axis, so GL's sense of clockwise stays the one seen on the
// screen, as in Direct3D: FrontCounterClockwise TRUE is glFrontFace(GL_CCW), not its reverse.
#include "D3D10Device.h"
#include "D3D10States.h"

namespace D3D10GL
{

D3D10_RASTERIZER_DESC DefaultRasterizerDesc()
{
    D3D10_RASTERIZER_DESC desc{};
    desc.FillMode = D3D10_FILL_SOLID;
    desc.CullMode = D3D10_CULL_BACK;
    desc.DepthClipEnable = TRUE;
    return desc;
}

template <>
HRESULT RasterizerState::Create(Device& device, const D3D10_RASTERIZER_DESC& desc,
                                ID3D10RasterizerState** out)
{
    RasterizerGL gl;
    switch (desc.FillMode)
    {
    case D3D10_FILL_SOLID:
        gl.polygonMode = GL_FILL;
        break;
    case D3D10_FILL_WIREFRAME:
        gl.polygonMode = GL_LINE;
        break;
    default:
        return E_INVALIDARG;
    }
    switch (desc.CullMode)
    {
    case D3D10_CULL_NONE:
        gl.cull = false;
        break;
    case D3D10_CULL_FRONT:
        gl.cull = true, gl.cullFace = GL_FRONT;
        break;
    case D3D10_CULL_BACK:
        gl.cull = true, gl.cullFace = GL_BACK;
        break;
    default:
        return E_INVALIDARG;
    }
    gl.frontFace = desc.FrontCounterClockwise ? GL_CCW : GL_CW;
    // Without depth clipping Direct3D clamps depth instead, which is GL's depth clamp.
    gl.depthClamp = !desc.DepthClipEnable;
    gl.polygonOffset = desc.DepthBias != 0 || desc.SlopeScaledDepthBias != 0;
    gl.offsetFactor = desc.SlopeScaledDepthBias;
    gl.offsetUnits = static_cast<float>(desc.DepthBias);
    if (!out)
        return S_FALSE;
    *out = new RasterizerState(device, desc, gl);
    return S_OK;
}

} // namespace D3D10GL
