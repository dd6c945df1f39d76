// A geometry shader compiled alone from a named entry point, with its reflected parameters; its
// code is what effects build stream-output geometry shaders from.
// Does not resolve #includes: such files must be self-contained.
#pragma once

#include "DX10Wrapper/ShaderConstantBuffers.h"

namespace DX10Wrapper
{

class GeometryShader : public ShaderConstantBuffers
{
public:
    ID3D10Blob* code = nullptr;
    ID3D10Device* d3dDevice = nullptr;
    ID3D10GeometryShader* shader = nullptr;

    // Throws "Shader compile error in " + fileName + ":" + entryPoint + ": " + the compiler's text.
    GeometryShader(GraphicsDevice* device, const Vesk::String& fileName, const char* entryPoint);
    ~GeometryShader() override;

    ID3D10Device* GetDevice() const { return d3dDevice; }
    ID3D10Blob* GetCode() const { return code; }
};

} // namespace DX10Wrapper

using DX10Wrapper::GeometryShader;
