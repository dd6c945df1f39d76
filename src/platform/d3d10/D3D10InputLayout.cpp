// Input layouts (see D3D10InputLayout.h).
#include "D3D10InputLayout.h"

#include "D3D10Device.h"
#include "d3d10/gl/Formats.h"
#include "d3d10/gl/ShaderProgram.h"

#include <strings.h>
#include <vector>

namespace D3D10GL
{
namespace
{

struct Attribute
{
    GLuint location;
    const VertexFormat* format;
    bool integerInput;
    UINT slot;
    UINT offset;
};

// Element offsets with D3D10_APPEND_ALIGNED_ELEMENT resolved (each follows the previous element
// of its slot). Empty when an element is unusable: an unknown format, a slot beyond the last, or an
// offset GL cannot address (Direct3D refuses those at creation; GL would only raise an error at
// the call and draw from wherever the attribute happened to point).
std::vector<UINT> ResolveOffsets(const D3D10_INPUT_ELEMENT_DESC* elements, UINT count)
{
    GLint maxOffset = 0;
    GL_CALL(glGetIntegerv(GL_MAX_VERTEX_ATTRIB_RELATIVE_OFFSET, &maxOffset));
    std::array<UINT, InputSlots> next{};
    std::vector<UINT> offsets;
    for (UINT i = 0; i < count; ++i)
    {
        const D3D10_INPUT_ELEMENT_DESC& e = elements[i];
        const VertexFormat* format = FindVertexFormat(e.Format);
        if (!format || e.InputSlot >= InputSlots || !e.SemanticName)
            return {};
        const UINT offset =
            e.AlignedByteOffset == D3D10_APPEND_ALIGNED_ELEMENT ? next[e.InputSlot] : e.AlignedByteOffset;
        if (offset > static_cast<UINT>(maxOffset))
            return {};
        next[e.InputSlot] = offset + format->bytes;
        offsets.push_back(offset);
    }
    return offsets;
}

// GL steps a whole binding point at one rate, Direct3D each element: they must agree per slot.
bool SlotRates(const D3D10_INPUT_ELEMENT_DESC* elements, UINT count, std::array<int, InputSlots>& divisors)
{
    divisors.fill(-1);
    for (UINT i = 0; i < count; ++i)
    {
        const D3D10_INPUT_ELEMENT_DESC& e = elements[i];
        int divisor = 0;
        if (e.InputSlotClass == D3D10_INPUT_PER_INSTANCE_DATA)
            divisor = static_cast<int>(e.InstanceDataStepRate);
        else if (e.InputSlotClass != D3D10_INPUT_PER_VERTEX_DATA || e.InstanceDataStepRate != 0)
            return false;
        if (divisors[e.InputSlot] != -1 && divisors[e.InputSlot] != divisor)
            return false;
        divisors[e.InputSlot] = divisor;
    }
    return true;
}

bool IsSystemValue(const std::string& semantic)
{
    return strncasecmp(semantic.c_str(), "SV_", 3) == 0;
}

} // namespace

HRESULT InputLayout::Create(Device& device, const D3D10_INPUT_ELEMENT_DESC* elements, UINT count,
                            const void* code, SIZE_T size, ID3D10InputLayout** out)
{
    std::vector<InputParameter> inputs;
    std::string error;
    if ((count && !elements) || !code || !ReadInputSignature(code, size, &inputs, &error))
        return E_INVALIDARG;
    const std::vector<UINT> offsets = ResolveOffsets(elements, count);
    std::array<int, InputSlots> divisors;
    if (offsets.size() != count || !SlotRates(elements, count, divisors))
        return E_INVALIDARG;

    std::vector<Attribute> attributes;
    for (const InputParameter& input : inputs)
    {
        if (IsSystemValue(input.semantic))
            continue;
        UINT i = 0;
        while (i < count && (strcasecmp(elements[i].SemanticName, input.semantic.c_str()) != 0 ||
                             elements[i].SemanticIndex != input.semanticIndex))
            ++i;
        if (i == count)
            return E_INVALIDARG; // the shader reads an input that no element provides
        attributes.push_back({input.location, FindVertexFormat(elements[i].Format),
                              input.componentType != ComponentType::Float, elements[i].InputSlot,
                              offsets[i]});
    }
    if (!out)
        return S_FALSE;

    auto* layout = new InputLayout(device);
    const GLuint vao = layout->vertexArray.name;
    for (const Attribute& a : attributes)
    {
        GL_CALL(glEnableVertexArrayAttrib(vao, a.location));
        // Integer data read as integers when the shader asks for integers; otherwise converted to
        // float (normalised for UNORM/SNORM), which is also what an integer format feeding a float
        // input gives here (Direct3D would hand over the raw bits).
        if (a.format->integer && a.integerInput)
            GL_CALL(
                glVertexArrayAttribIFormat(vao, a.location, a.format->components, a.format->type, a.offset));
        else
            GL_CALL(glVertexArrayAttribFormat(vao, a.location, a.format->components, a.format->type,
                                              a.format->normalized, a.offset));
        GL_CALL(glVertexArrayAttribBinding(vao, a.location, a.slot));
        layout->vertexArray.usedSlots |= 1u << a.slot;
    }
    for (unsigned slot = 0; slot < InputSlots; ++slot)
        if (divisors[slot] > 0 && (layout->vertexArray.usedSlots & (1u << slot)))
            GL_CALL(glVertexArrayBindingDivisor(vao, slot, divisors[slot]));
    *out = layout;
    return S_OK;
}

InputLayout::InputLayout(Device& device) : DeviceChild(device)
{
    GL_CALL(glCreateVertexArrays(1, &vertexArray.name));
    device.Register(&vertexArray);
}

InputLayout::~InputLayout()
{
    device.Unregister(&vertexArray);
    device.GL().ForgetVertexArray(vertexArray.name);
    GL_CALL(glDeleteVertexArrays(1, &vertexArray.name));
}

// ---- VertexArray ---------------------------------------------------------------------------

void VertexArray::BindVertexBuffer(unsigned slot, GLuint buffer, GLintptr offset, GLsizei stride)
{
    if (buffers[slot] == buffer && offsets[slot] == offset && strides[slot] == stride)
        return;
    GL_CALL(glVertexArrayVertexBuffer(name, slot, buffer, offset, stride));
    buffers[slot] = buffer;
    offsets[slot] = offset;
    strides[slot] = stride;
}

void VertexArray::BindElementBuffer(GLuint buffer)
{
    if (elementBuffer != buffer)
    {
        GL_CALL(glVertexArrayElementBuffer(name, buffer));
        elementBuffer = buffer;
    }
}

void VertexArray::Forget(GLuint buffer)
{
    for (auto& bound : buffers)
        if (bound == buffer)
            bound = ~0u;
    if (elementBuffer == buffer)
        elementBuffer = ~0u;
}

} // namespace D3D10GL
