// One shader stage compiled alone from a named entry point, with its reflected parameters, for
// effects that drive the pipeline themselves (the particles' stream-output passes).
// Does not resolve #includes: such files must be self-contained.
#pragma once

#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/ShaderCompilation.h"
#include "DX10Wrapper/ShaderConstantBuffers.h"

namespace DX10Wrapper
{

template <class Interface> class StandaloneShader : public ShaderConstantBuffers
{
public:
    using Create = HRESULT (ID3D10Device::*)(const void*, SIZE_T, Interface**);

    ID3D10Blob* code = nullptr;
    ID3D10Device* d3dDevice = nullptr;
    Interface* shader = nullptr;

    ~StandaloneShader() override
    {
        if (shader)
            shader->Release();
        code->Release();
    }

    ID3D10Device* GetDevice() const { return d3dDevice; }
    ID3D10Blob* GetCode() const { return code; }

protected:
    // Throws "Shader compile error in " + fileName + ":" + entryPoint + ": " + the compiler's text,
    // or "Shader creation failed in " + fileName + ":" + entryPoint.
    StandaloneShader(GraphicsDevice* device, const Vesk::String& fileName, const char* entryPoint,
                     const char* profile, Create create)
        : ShaderConstantBuffers(device, nullptr), d3dDevice(device->GetDevice())
    {
        code = CompileStandaloneShader(fileName, entryPoint, profile);
        try
        {
            CheckShaderCreated((d3dDevice->*create)(code->GetBufferPointer(), code->GetBufferSize(), &shader),
                               fileName, entryPoint);
            Reflect(device, code);
        }
        catch (...)
        {
            // No destructor runs for a constructor that throws.
            if (shader)
                shader->Release();
            code->Release();
            throw;
        }
    }
};

} // namespace DX10Wrapper
