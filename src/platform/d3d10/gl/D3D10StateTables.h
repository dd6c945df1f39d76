// Direct3D 10 enumeration values to GL, one checked table each. Unsupported marks a value that GL
// cannot express or that this layer does not support: the state object is then rejected.
// (Not 0: GL_ZERO is a blend factor.)
#pragma once

#include "d3d10/d3d10.h"

#include "GLTypes.h"

namespace D3D10GL
{

constexpr GLenum Unsupported = ~GLenum(0);

GLenum BlendFactor(D3D10_BLEND blend);
GLenum BlendFactorForAlpha(D3D10_BLEND blend); // the colour factors are invalid for alpha
GLenum BlendOperation(D3D10_BLEND_OP op);
GLenum Comparison(D3D10_COMPARISON_FUNC func);
GLenum AddressMode(D3D10_TEXTURE_ADDRESS_MODE mode);
GLenum PrimitiveMode(D3D10_PRIMITIVE_TOPOLOGY topology);

} // namespace D3D10GL
