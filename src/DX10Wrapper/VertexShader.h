// A vertex shader compiled alone from a named entry point, with its reflected parameters, for
// effects that drive the pipeline themselves (stream-output passes).
// Does not resolve #includes: such files must be self-contained.
#pragma once

#include "DX10Wrapper/ShaderConstantBuffers.h"

namespace DX10Wrapper
{

class VertexShader : public ShaderConstantBuffers
{
public:
    ID3D10Blob* code = nullptr;
    ID3D10Device* d3dDevice = nullptr;
    ID3D10VertexShader* shader = nullptr;

    // Throws "Shader compile error in " + fileName + ":" + entryPoint + ": " + the compiler's text.
    VertexShader(GraphicsDevice* device, const Vesk::String& fileName, const char* entryPoint);
    ~VertexShader() override;

    ID3D10Device* GetDevice() const { return d3dDevice; }
    ID3D10Blob* GetCode() const { return code; }
    void Bind();
};

} // namespace DX10Wrapper

using DX10Wrapper::VertexShader;
