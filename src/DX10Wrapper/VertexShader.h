// A vertex shader compiled alone ("vs_4_0"); meshes make input layouts for it as for programs.
#pragma once

#include "DX10Wrapper/StandaloneShader.h"

namespace DX10Wrapper
{

class VertexShader : public StandaloneShader<ID3D10VertexShader>
{
public:
    VertexShader(GraphicsDevice* device, const Vesk::String& fileName, const char* entryPoint)
        : StandaloneShader(device, fileName, entryPoint, "vs_4_0", &ID3D10Device::CreateVertexShader)
    {
    }

    void Bind() { d3dDevice->VSSetShader(shader); }
};

} // namespace DX10Wrapper

using DX10Wrapper::VertexShader;
