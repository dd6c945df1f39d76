// The vertex, geometry and pixel shader objects: each wraps the separable GL program built from a
// code blob. A geometry shader made with stream output captures its outputs by transform feedback;
// made from a vertex blob it streams that vertex program's outputs and, while bound, takes the
// vertex stage's place (Direct3D's pass-through geometry shader).
// Does not: compile anything (D3D10CompileShader does) or bind (the device does).
#pragma once

#include "ComObject.h"
#include "d3d10/gl/ShaderProgram.h"

#include "gl/GLTypes.h"
#include <memory>

namespace D3D10GL
{

template <class Interface> class ShaderObject final : public DeviceChild<Interface>
{
public:
    ShaderObject(Device& device, std::unique_ptr<ShaderProgram> program, GLenum outputPrimitive = GL_POINTS);
    ~ShaderObject() override;
    const ShaderProgram& Program() const { return *program; }
    // The primitive that transform feedback records (GL_POINTS, GL_LINES or GL_TRIANGLES); for
    // a captured vertex program it is decided by the draw.
    GLenum OutputPrimitive() const { return outputPrimitive; }

private:
    std::unique_ptr<ShaderProgram> program;
    GLenum outputPrimitive;
};

using VertexShader = ShaderObject<ID3D10VertexShader>;
using GeometryShader = ShaderObject<ID3D10GeometryShader>;
using PixelShader = ShaderObject<ID3D10PixelShader>;

HRESULT CreateShader(Device& device, const void* code, SIZE_T size, ShaderStage stage,
                     ID3D10DeviceChild** out);
HRESULT CreateStreamOutputShader(Device& device, const void* code, SIZE_T size,
                                 const D3D10_SO_DECLARATION_ENTRY* declaration, UINT entries, UINT stride,
                                 ID3D10GeometryShader** out);

} // namespace D3D10GL
