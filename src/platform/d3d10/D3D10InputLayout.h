// ID3D10InputLayout as a GL vertex array object whose attribute formats are fixed at creation.
// Direct3D matches input elements to the vertex shader by semantic, GL by location: creation
// looks each input of the shader's signature up among the elements by semantic name (without
// regard to case) and index, and fails when one is missing. Elements the shader does not read
// are ignored. Input slots are GL vertex buffer binding points; per-instance slots get a divisor.
// Does not: hold the vertex buffers themselves (the device binds them into the VAO at draw time).
#pragma once

#include "ComObject.h"

#include "gl/GLTypes.h"
#include <array>

namespace D3D10GL
{

constexpr unsigned InputSlots = D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT;

// A VAO and the shadow of the buffers bound into it.
struct VertexArray
{
    GLuint name = 0;
    unsigned usedSlots = 0; // bit per input slot the layout reads
    std::array<GLuint, InputSlots> buffers{};
    std::array<GLintptr, InputSlots> offsets{};
    std::array<GLsizei, InputSlots> strides{};
    GLuint elementBuffer = 0;

    void BindVertexBuffer(unsigned slot, GLuint buffer, GLintptr offset, GLsizei stride);
    void BindElementBuffer(GLuint buffer);
    // A deleted buffer's name may come back for a new buffer: drop it from the shadow.
    void Forget(GLuint buffer);
};

class InputLayout final : public DeviceChild<ID3D10InputLayout>
{
public:
    static HRESULT Create(Device& device, const D3D10_INPUT_ELEMENT_DESC* elements, UINT count,
                          const void* code, SIZE_T size, ID3D10InputLayout** out);
    ~InputLayout() override;
    VertexArray& Vertices() { return vertexArray; }

private:
    explicit InputLayout(Device& device);
    VertexArray vertexArray;
};

} // namespace D3D10GL
