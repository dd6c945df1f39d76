// Constant-buffer vectors indexed at run time (`Random[k >> 2][k & 3]`, `V[i]`): Direct3D reads
// such a component directly, but the GL side keeps each constant buffer as an array of vec4 (see
// ShaderProgram.cpp), and SPIRV-Cross cannot flatten a pointer to one component chosen at run
// time. So each such access chain stops at the vector, and each load through it loads the whole
// vector and picks the component with a dynamic extract, under the id the module already uses.
// Does not: touch chains that are used other than by loads (they stay, and translation reports
// SPIRV-Cross's reason).
#pragma once

#include <cstdint>
#include <vector>

namespace D3D10GL
{

void ExtractDynamicComponents(std::vector<std::uint32_t>* spirv);

} // namespace D3D10GL
