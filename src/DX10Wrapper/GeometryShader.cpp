/*
 * Compiles a file's entry point with the gs_4_0 profile, creates the Direct3D geometry shader from
 * that bytecode, and reflects its constants, keeping the bytecode until destruction.
 */
#include "DX10Wrapper/GeometryShader.h"

#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/ShaderCompilation.h"

namespace DX10Wrapper
{

GeometryShader::GeometryShader(GraphicsDevice* device, const Vesk::String& fileName, const char* entryPoint)
    : ShaderConstantBuffers(device, nullptr), d3dDevice(device->GetDevice())
{
    code = CompileStandaloneShader(fileName, entryPoint, "gs_4_0");
    d3dDevice->CreateGeometryShader(code->GetBufferPointer(), code->GetBufferSize(), &shader);
    Reflect(device, code);
}

GeometryShader::~GeometryShader()
{
    // The result of the creation call is not checked, so shader may still be null here.
    if (shader)
        shader->Release();
    code->Release();
}

} // namespace DX10Wrapper
