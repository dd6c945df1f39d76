#include "DX10Wrapper/Program.h"

#include "DX10Wrapper/Globals.h"
#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/IncludeHandler.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/ShaderCompilation.h"

#include <Vesk/Exception.h>

#include <utility>

namespace DX10Wrapper
{

namespace
{

template <class T> void ReleaseIfSet(T* object)
{
    if (object)
        object->Release();
}

} // namespace

Program::Program(GraphicsDevice* graphics, const Vesk::String& fileName, bool hasGeometryShader, CompileIn where)
    : device(graphics->GetDevice()), hasGeometryShader(hasGeometryShader)
{
    Vesk::String source = g_includeProxy->ReadTextFile(fileName);
    try
    {
        vertexCode = Compile(fileName, source, "vsMain", "vs_4_0", " Vertex shader compile error: ", where);
        if (hasGeometryShader)
            geometryCode = Compile(fileName, source, "gsMain", "gs_4_0", " Geometry shader compile error: ", where);
        pixelCode = Compile(fileName, source, "psMain", "ps_4_0", " Pixel shader compile error: ", where);

        CheckShaderCreated(device->CreateVertexShader(vertexCode->GetBufferPointer(),
                                                      vertexCode->GetBufferSize(), &vertexShader),
                           fileName, "vsMain");
        if (hasGeometryShader)
            CheckShaderCreated(device->CreateGeometryShader(geometryCode->GetBufferPointer(),
                                                            geometryCode->GetBufferSize(), &geometryShader),
                               fileName, "gsMain");
        CheckShaderCreated(device->CreatePixelShader(pixelCode->GetBufferPointer(),
                                                     pixelCode->GetBufferSize(), &pixelShader),
                           fileName, "psMain");
    }
    catch (...)
    {
        // No destructor runs for a constructor that throws: what was compiled or created before goes here.
        ReleaseAll();
        throw;
    }
}

Program::~Program()
{
    ReleaseAll();
}

void Program::ReleaseAll()
{
    ReleaseIfSet(vertexShader);
    ReleaseIfSet(geometryShader);
    ReleaseIfSet(pixelShader);
    ReleaseIfSet(vertexCode);
    ReleaseIfSet(geometryCode);
    ReleaseIfSet(pixelCode);
    ReleaseIfSet(errors);
}

ID3D10Blob* Program::Compile(const Vesk::String& fileName, const Vesk::String& source, const char* entryPoint,
                             const char* profile, const char* stageName, CompileIn where)
{
    IncludeHandler includes;
    CompileResult result = CompileShader(source, fileName, &includes, entryPoint, profile, where);
    ReleaseIfSet(errors);
    errors = result.errors;
    for (const Vesk::String& name : includes.opened)
        includedFiles.Add(name);
    if (result.crashed)
        throw Vesk::Exception("the compiler crashed on " + fileName + ", compiling " + entryPoint + ": " +
                              CompilerText(errors));
    if (!result.code)
        throw Vesk::Exception(fileName + stageName + CompilerText(errors) + includes.FailureText());
    return result.code;
}

void Program::ReplaceCode(Program& fresh)
{
    std::swap(errors, fresh.errors);
    std::swap(vertexShader, fresh.vertexShader);
    std::swap(geometryShader, fresh.geometryShader);
    std::swap(pixelShader, fresh.pixelShader);
    std::swap(vertexCode, fresh.vertexCode);
    std::swap(geometryCode, fresh.geometryCode);
    std::swap(pixelCode, fresh.pixelCode);
    std::swap(includedFiles, fresh.includedFiles);
    ++generation;
}

void Program::Bind()
{
    device->VSSetShader(vertexShader);
    device->GSSetShader(geometryShader); // null when there is none: removes an earlier pass's shader
    device->PSSetShader(pixelShader);
}

} // namespace DX10Wrapper
