// ID3D10DepthStencilState. The comparison function is only checked when depth testing is on:
// a zero-filled description (no test, no writes) is valid, as it is in Direct3D's use here.
#include "D3D10Device.h"
#include "d3d10/gl/D3D10StateTables.h"
#include "D3D10States.h"

namespace D3D10GL
{

D3D10_DEPTH_STENCIL_DESC DefaultDepthStencilDesc()
{
    D3D10_DEPTH_STENCIL_DESC desc{};
    desc.DepthEnable = TRUE;
    desc.DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ALL;
    desc.DepthFunc = D3D10_COMPARISON_LESS;
    desc.StencilReadMask = desc.StencilWriteMask = 0xff;
    const D3D10_DEPTH_STENCILOP_DESC keep{D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP,
                                          D3D10_COMPARISON_ALWAYS};
    desc.FrontFace = desc.BackFace = keep;
    return desc;
}

template <>
HRESULT DepthStencilState::Create(Device& device, const D3D10_DEPTH_STENCIL_DESC& desc,
                                  ID3D10DepthStencilState** out)
{
    if (desc.StencilEnable || desc.DepthWriteMask > D3D10_DEPTH_WRITE_MASK_ALL)
        return E_INVALIDARG;
    DepthGL gl;
    gl.test = desc.DepthEnable != FALSE;
    gl.writeMask = desc.DepthWriteMask == D3D10_DEPTH_WRITE_MASK_ALL ? GL_TRUE : GL_FALSE;
    if (gl.test)
    {
        gl.func = Comparison(desc.DepthFunc);
        if (gl.func == Unsupported)
            return E_INVALIDARG;
    }
    if (!out)
        return S_FALSE;
    *out = new DepthStencilState(device, desc, gl);
    return S_OK;
}

} // namespace D3D10GL
