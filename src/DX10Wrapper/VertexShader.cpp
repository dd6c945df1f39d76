/*
 * Compiles one entry point alone as vs_4_0, creates the vertex shader from that code, reflects its
 * parameters and binds it to the vertex stage; the code blob is kept for making input layouts.
 */
#include "DX10Wrapper/VertexShader.h"

#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/ShaderCompilation.h"

namespace DX10Wrapper
{

VertexShader::VertexShader(GraphicsDevice* device, const Vesk::String& fileName, const char* entryPoint)
    : ShaderConstantBuffers(device, nullptr), d3dDevice(device->GetDevice())
{
    code = CompileStandaloneShader(fileName, entryPoint, "vs_4_0");
    d3dDevice->CreateVertexShader(code->GetBufferPointer(), code->GetBufferSize(), &shader);
    Reflect(device, code);
}

VertexShader::~VertexShader()
{
    if (shader)
        shader->Release();
    code->Release();
}

void VertexShader::Bind()
{
    d3dDevice->VSSetShader(shader);
}

} // namespace DX10Wrapper
