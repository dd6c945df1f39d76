// Shader objects over GL programs (see D3D10ShaderObjects.h).
#include "D3D10ShaderObjects.h"

#include "D3D10Device.h"

#include <cstdio>

namespace D3D10GL
{
namespace
{

// A blob that compiled but does not build on GL is a fault of this layer: say so.
void Report(const char* what, const std::string& error)
{
    // One line on stderr; the caller still returns the failure.
    std::fprintf(stderr, "%s: %s\n", what, error.c_str());
}

// Gives the primitive a stream-output program captures. A program that is not a geometry stage
// captures points. Strip outputs become their list type because transform feedback takes only
// points, lines and triangles; any other output type counts as points.
GLenum CapturedPrimitive(const ShaderProgram& program)
{
    if (program.stage != ShaderStage::Geometry)
        return GL_POINTS;
    GLint type = GL_POINTS;
    GL_CALL(glGetProgramiv(program.program, GL_GEOMETRY_OUTPUT_TYPE, &type));
    switch (type)
    {
    case GL_LINE_STRIP:
        return GL_LINES;
    case GL_TRIANGLE_STRIP:
        return GL_TRIANGLES;
    default:
        return GL_POINTS;
    }
}

} // namespace

// Takes ownership of the program and keeps the output primitive alongside it.
template <class Interface>
ShaderObject<Interface>::ShaderObject(Device& device, std::unique_ptr<ShaderProgram> program,
                                      GLenum outputPrimitive)
    : DeviceChild<Interface>(device), program(std::move(program)), outputPrimitive(outputPrimitive)
{
}

// The body runs before the program member is destroyed, so the device forgets the pointer while it
// is still valid.
template <class Interface> ShaderObject<Interface>::~ShaderObject()
{
    this->device.Forget(program.get());
}

// The template's bodies live in this file, so each interface used elsewhere is instantiated here.
template class ShaderObject<ID3D10VertexShader>;
template class ShaderObject<ID3D10GeometryShader>;
template class ShaderObject<ID3D10PixelShader>;

// The blob's own stage must equal the requested one. A null out returns S_FALSE after that check
// alone, without building anything, and a build failure is reported and returned as E_INVALIDARG.
HRESULT CreateShader(Device& device, const void* code, SIZE_T size, ShaderStage stage,
                     ID3D10DeviceChild** out)
{
    ShaderStage blobStage;
    if (!code || !ReadShaderStage(code, size, &blobStage) || blobStage != stage)
        return E_INVALIDARG;
    if (!out)
        return S_FALSE;
    std::string error;
    std::unique_ptr<ShaderProgram> program = BuildShaderProgram(code, size, &error);
    if (!program)
    {
        Report("Cannot build shader program", error);
        return E_INVALIDARG;
    }
    // These geometry shaders are built without a primitive argument.
    switch (stage)
    {
    case ShaderStage::Vertex:
        *out = new VertexShader(device, std::move(program));
        break;
    case ShaderStage::Geometry:
        *out = new GeometryShader(device, std::move(program));
        break;
    case ShaderStage::Pixel:
        *out = new PixelShader(device, std::move(program));
        break;
    }
    return S_OK;
}

// Takes vertex or geometry blobs and refuses only pixel ones. Each entry needs a slot below the
// buffer count and one to four components inside one register; for example, StartComponent 2 with
// ComponentCount 3 is refused.
HRESULT CreateStreamOutputShader(Device& device, const void* code, SIZE_T size,
                                 const D3D10_SO_DECLARATION_ENTRY* declaration, UINT entries, UINT stride,
                                 ID3D10GeometryShader** out)
{
    ShaderStage blobStage;
    if (!code || !declaration || entries == 0 || !ReadShaderStage(code, size, &blobStage) ||
        blobStage == ShaderStage::Pixel)
        return E_INVALIDARG;
    std::vector<StreamOutputElement> elements;
    for (UINT i = 0; i < entries; ++i)
    {
        const D3D10_SO_DECLARATION_ENTRY& entry = declaration[i];
        if (entry.OutputSlot >= D3D10_SO_BUFFER_SLOT_COUNT || entry.ComponentCount == 0 ||
            entry.StartComponent + entry.ComponentCount > 4)
            return E_INVALIDARG;
        // A null semantic name is stored as an empty string.
        elements.push_back({entry.SemanticName ? entry.SemanticName : "", entry.SemanticIndex,
                            entry.StartComponent, entry.ComponentCount, entry.OutputSlot});
    }
    if (!out)
        return S_FALSE;
    std::string error;
    std::unique_ptr<ShaderProgram> program = BuildShaderProgram(code, size, elements, stride, &error);
    if (!program)
    {
        Report("Cannot build stream-output program", error);
        return E_INVALIDARG;
    }
    // Read from the built program, because only GL knows the geometry stage's output type.
    const GLenum primitive = CapturedPrimitive(*program);
    *out = new GeometryShader(device, std::move(program), primitive);
    return S_OK;
}

} // namespace D3D10GL
