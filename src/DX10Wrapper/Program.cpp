#include "DX10Wrapper/Program.h"

#include "DX10Wrapper/Globals.h"
#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/IncludeHandler.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/ShaderCompilation.h"

#include <Vesk/Exception.h>

#include <future>
#include <cstdio>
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

// Start-up compiles every program, and the compiler is CPU work: the pixel stage compiles on a second
// thread while this one compiles the others. Failures are reported in stage order, as they would be
// one after the other. A compile in a child process stays on this thread: forking beside a running
// compiler thread could hand the child a lock that thread holds.
Program::Program(GraphicsDevice* graphics, const Vesk::String& fileName, bool hasGeometryShader, CompileIn where)
    : device(graphics->GetDevice()), hasGeometryShader(hasGeometryShader), fileName(fileName)
{
    Vesk::String source = g_includeProxy->ReadTextFile(fileName);
    std::future<StageCompile> pixel;
    if (where == CompileIn::ThisProcess)
        pixel = std::async(std::launch::async,
                           [&] { return CompileStage(source, fileName, "psMain", "ps_4_0", where); });
    try
    {
        vertexCode = Accept(fileName, CompileStage(source, fileName, "vsMain", "vs_4_0", where), "vsMain",
                            " Vertex shader compile error: ");
        if (hasGeometryShader)
            geometryCode = Accept(fileName, CompileStage(source, fileName, "gsMain", "gs_4_0", where), "gsMain",
                                  " Geometry shader compile error: ");
        StageCompile pixelStage =
            pixel.valid() ? pixel.get() : CompileStage(source, fileName, "psMain", "ps_4_0", where);
        pixelCode = Accept(fileName, std::move(pixelStage), "psMain", " Pixel shader compile error: ");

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
        // No destructor runs for a constructor that throws: what was compiled or created before goes here,
        // and so does the pixel stage when an earlier stage failed before it was taken.
        if (pixel.valid())
        {
            StageCompile unused = pixel.get();
            ReleaseIfSet(unused.result.code);
            ReleaseIfSet(unused.result.errors);
        }
        ReleaseAll();
        throw;
    }
}

Program::~Program()
{
    ReleaseAll();
}

void Program::ReportUndeclared(const Vesk::String& name)
{
    for (const Vesk::String& known : undeclared)
        if (known == name)
            return;
    undeclared.Add(name);
    std::fprintf(stderr, "%s: no stage declares the parameter \"%s\"; setting it changes nothing\n",
                 fileName.CStr(), name.CStr());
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

// Keeps a stage's messages and included files; throws its failure.
ID3D10Blob* Program::Accept(const Vesk::String& fileName, StageCompile stage, const char* entryPoint,
                            const char* stageName)
{
    ReleaseIfSet(errors);
    errors = stage.result.errors;
    for (const Vesk::String& name : stage.opened)
        includedFiles.Add(name);
    if (stage.result.crashed)
        throw Vesk::Exception("the compiler crashed on " + fileName + ", compiling " + entryPoint + ": " +
                              CompilerText(errors));
    if (!stage.result.code)
        throw Vesk::Exception(fileName + stageName + CompilerText(errors) + stage.includeFailure);
    return stage.result.code;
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
