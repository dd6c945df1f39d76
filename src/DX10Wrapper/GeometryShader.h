// A geometry shader compiled alone ("gs_4_0"); effects build stream-output geometry shaders from
// its code.
#pragma once

#include "DX10Wrapper/StandaloneShader.h"

namespace DX10Wrapper
{

class GeometryShader : public StandaloneShader<ID3D10GeometryShader>
{
public:
    GeometryShader(GraphicsDevice* device, const Vesk::String& fileName, const char* entryPoint)
        : StandaloneShader(device, fileName, entryPoint, "gs_4_0", &ID3D10Device::CreateGeometryShader)
    {
    }
};

} // namespace DX10Wrapper

using DX10Wrapper::GeometryShader;
