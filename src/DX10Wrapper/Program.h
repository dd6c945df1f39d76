// One HLSL file of the archive compiled into a vertex shader ("vsMain", vs_4_0), an optional
// geometry shader ("gsMain", gs_4_0) and a pixel shader ("psMain", ps_4_0), with #includes read
// from the archive root.
// Does not hold parameters: each Drawable reflects the code blobs into its own constant sets.
#pragma once

#include "DX10Wrapper/ProgramInputs.h"
#include "DX10Wrapper/ShaderCompilation.h"
#include "d3d10/d3d10.h"

#include <Vesk/Array.h>
#include <Vesk/String.h>

namespace DX10Wrapper
{

class GraphicsDevice;
struct StageCompile;

class Program
{
public:
    ID3D10Device* device = nullptr;
    ID3D10Blob* errors = nullptr; // compiler messages of the last compile call
    ID3D10VertexShader* vertexShader = nullptr;
    ID3D10GeometryShader* geometryShader = nullptr;
    ID3D10PixelShader* pixelShader = nullptr;
    bool hasGeometryShader = false;
    ID3D10Blob* vertexCode = nullptr;
    ID3D10Blob* geometryCode = nullptr; // null without a geometry shader
    ID3D10Blob* pixelCode = nullptr;
    Vesk::String fileName;
    Vesk::Array<Vesk::String> includedFiles; // every file its source #included
    // Constant names set on the program that none of its stages declares: a typo or a renamed
    // constant, which would otherwise draw wrong without a word.
    Vesk::Array<Vesk::String> undeclared;
    // Counts the times the code was replaced, so what was made from the old code is made again.
    unsigned generation = 0;
    // The meshes' vertex elements the vertex shader has been fed (kept across code replacements).
    ProgramInputs inputs;

    // Reads fileName through g_includeProxy; a compile error throws fileName + " Vertex shader
    // compile error: " (or Geometry, Pixel) + the compiler's text; code the device refuses throws
    // "Shader creation failed in " + fileName + ":" + the entry point. Compiled in a child process
    // (for a file just edited), a crash of the compiler throws "the compiler crashed on " + fileName.
    Program(GraphicsDevice* device, const Vesk::String& fileName, bool hasGeometryShader,
            CompileIn where = CompileIn::ThisProcess);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Binds all three stages; a program without a geometry shader clears that stage.
    void Bind();

    // Notes a parameter name that no stage declares, saying so on standard error the first time.
    void ReportUndeclared(const Vesk::String& name);

    // Takes the shaders of another compile of the same file, which gets these in exchange. Drawables
    // and meshes that use this program notice the new generation at their next draw.
    void ReplaceCode(Program& fresh);

private:
    void ReleaseAll();
    // Keeps a stage's messages and included files; throws its failure.
    ID3D10Blob* Accept(const Vesk::String& fileName, StageCompile stage, const char* entryPoint,
                       const char* stageName);
};

} // namespace DX10Wrapper
