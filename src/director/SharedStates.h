// The states and values the director makes once and every effect reaches directly: the shared
// samplers and blend/depth states, the light the lit effects pass on, and the one edge filter
// into whose scene targets every solid model draws.
#pragma once

#include "d3d10/d3d10.h"

#include <Vesk/Vector3.h>

class EdgeFilter;

extern ID3D10SamplerState* pointClampSampler;
extern ID3D10SamplerState* linearClampSampler;
extern ID3D10SamplerState* linearWrapSampler;
extern ID3D10SamplerState* linearWrapTopMipSampler;
extern ID3D10BlendState* opaqueBlend;
extern ID3D10BlendState* additiveBlend;
extern ID3D10DepthStencilState* noDepthState;

extern Vesk::Vector3t<float> lightPosition;
extern Vesk::Vector3t<float> lightDirection;
extern float lightFalloff;

extern EdgeFilter* edgeFilter;

// Creates the seven shared states, in the order above. Throws Vesk::Exception when the device
// refuses one.
void CreateSharedStates(ID3D10Device* device);
