// ID3D10ShaderReflection over a code blob: the Direct3D view of ShaderInterface. Names handed
// out point into the reflection object and live as long as it does.
// Does not: report instruction statistics (those counts are 0).
#include "d3d10/ComObject.h"
#include "D3D10Compiler.h"
#include "ShaderInterface.h"

#include <cstring>
#include <memory>

using namespace D3D10GL;

namespace
{

// Wraps one reflected variable. A null pointer stands for a variable that was not found, and its
// GetDesc then fails with E_FAIL.
class Variable final : public ID3D10ShaderReflectionVariable
{
public:
    explicit Variable(const ReflectedVariable* variable) : variable(variable) {}

    HRESULT GetDesc(D3D10_SHADER_VARIABLE_DESC* desc) override
    {
        if (!variable || !desc)
            return E_FAIL;
        *desc = {};
        // The name points into the ReflectedVariable, which the owning Reflection keeps, so it
        // stays valid as long as that reflection does.
        desc->Name = variable->name.c_str();
        desc->StartOffset = variable->offset;
        desc->Size = variable->size;
        // Every variable is reported as used, since no usage analysis is done here.
        desc->uFlags = D3D10_SVF_USED;
        return S_OK;
    }

private:
    const ReflectedVariable* variable;
};

// Holds one Variable per member in member order, so an index into buffer->variables is also an
// index into variables.
class ConstantBuffer final : public ID3D10ShaderReflectionConstantBuffer
{
public:
    explicit ConstantBuffer(const ReflectedConstantBuffer* buffer) : buffer(buffer)
    {
        if (buffer)
            for (const ReflectedVariable& v : buffer->variables)
                variables.emplace_back(&v);
    }

    HRESULT GetDesc(D3D10_SHADER_BUFFER_DESC* desc) override
    {
        if (!buffer || !desc)
            return E_FAIL;
        *desc = {};
        desc->Name = buffer->name.c_str();
        desc->Type = D3D10_CT_CBUFFER;
        desc->Variables = static_cast<UINT>(buffer->variables.size());
        desc->Size = buffer->size;
        return S_OK;
    }

    ID3D10ShaderReflectionVariable* GetVariableByIndex(UINT index) override
    {
        // Out-of-range indices get the missing variable rather than null, so a caller can still
        // call GetDesc on the result and receive E_FAIL.
        return index < variables.size() ? &variables[index] : &missing;
    }

    ID3D10ShaderReflectionVariable* GetVariableByName(LPCSTR name) override
    {
        // Names are compared exactly, case included. The i-th reflected variable maps to the i-th
        // wrapper because both lists were built in the same order.
        for (std::size_t i = 0; name && buffer && i < buffer->variables.size(); ++i)
            if (buffer->variables[i].name == name)
                return &variables[i];
        return &missing;
    }

private:
    const ReflectedConstantBuffer* buffer;
    std::vector<Variable> variables;
    Variable missing{nullptr};
};

class Reflection final : public ComObject<ID3D10ShaderReflection>
{
public:
    // The interface is moved into the member first, because shader is declared before buffers, so
    // the wrappers point into the reflection's own copy. Buffers is never grown after this, which
    // keeps those pointers and the ones handed out valid.
    explicit Reflection(ShaderInterface shaderInterface) : shader(std::move(shaderInterface))
    {
        for (const ReflectedConstantBuffer& b : shader.constantBuffers)
            buffers.emplace_back(&b);
    }

    HRESULT GetDesc(D3D10_SHADER_DESC* desc) override
    {
        if (!desc)
            return E_INVALIDARG;
        *desc = {};
        static const UINT programType[] = {1, 2, 0}; // Direct3D's version word: vertex 1, geometry 2, pixel 0
        // The high word holds the program type, and 4 << 4 puts major version 4, minor 0 in the
        // low byte; a geometry program gives 2 << 16 | 0x40 = 0x00020040.
        desc->Version = programType[static_cast<int>(shader.stage)] << 16 | 4 << 4;
        desc->Creator = "Saltmarsh HLSL compiler (glslang)";
        desc->ConstantBuffers = static_cast<UINT>(shader.constantBuffers.size());
        desc->BoundResources = static_cast<UINT>(BoundResourceCount());
        desc->InputParameters = static_cast<UINT>(shader.inputs.size());
        desc->OutputParameters = static_cast<UINT>(shader.outputs.size());
        return S_OK;
    }

    ID3D10ShaderReflectionConstantBuffer* GetConstantBufferByIndex(UINT index) override
    {
        return index < buffers.size() ? &buffers[index] : &missing;
    }

    ID3D10ShaderReflectionConstantBuffer* GetConstantBufferByName(LPCSTR name) override
    {
        for (std::size_t i = 0; name && i < shader.constantBuffers.size(); ++i)
            if (shader.constantBuffers[i].name == name)
                return &buffers[i];
        return &missing;
    }

    // Constant buffers, then textures, then samplers, each by register.
    HRESULT GetResourceBindingDesc(UINT index, D3D10_SHADER_INPUT_BIND_DESC* desc) override
    {
        // All three kinds share one index range. With 2 constant buffers, 3 textures and 1
        // sampler, indices 0-1 are the buffers, 2-4 the textures and 5 the sampler, and 6 or more
        // fails.
        if (!desc || index >= BoundResourceCount())
            return E_INVALIDARG;
        *desc = {};
        if (index < shader.constantBuffers.size())
        {
            const ReflectedConstantBuffer& b = shader.constantBuffers[index];
            desc->Name = b.name.c_str();
            desc->Type = D3D10_SIT_CBUFFER;
            desc->BindPoint = b.slot;
            desc->BindCount = 1;
            return S_OK;
        }
        // In that example, index 5 becomes 3 here, which is past the 3 textures and so picks
        // samplers[0].
        index -= static_cast<UINT>(shader.constantBuffers.size());
        const ReflectedResource& r = index < shader.textures.size()
                                         ? shader.textures[index]
                                         : shader.samplers[index - shader.textures.size()];
        desc->Name = r.name.c_str();
        desc->Type = r.type;
        desc->BindPoint = r.bindPoint;
        desc->BindCount = r.bindCount;
        // Return type and dimension are filled only for textures, so samplers keep the zeroes set
        // above.
        if (r.type == D3D10_SIT_TEXTURE)
        {
            desc->ReturnType = r.returnType;
            desc->Dimension = r.dimension;
        }
        return S_OK;
    }

    HRESULT GetInputParameterDesc(UINT index, D3D10_SIGNATURE_PARAMETER_DESC* desc) override
    {
        return Describe(shader.inputs, index, desc);
    }

    HRESULT GetOutputParameterDesc(UINT index, D3D10_SIGNATURE_PARAMETER_DESC* desc) override
    {
        return Describe(shader.outputs, index, desc);
    }

private:
    std::size_t BoundResourceCount() const
    {
        return shader.constantBuffers.size() + shader.textures.size() + shader.samplers.size();
    }

    static HRESULT Describe(const std::vector<ReflectedParameter>& parameters, UINT index,
                            D3D10_SIGNATURE_PARAMETER_DESC* desc)
    {
        if (!desc || index >= parameters.size())
            return E_INVALIDARG;
        const ReflectedParameter& p = parameters[index];
        *desc = {};
        desc->SemanticName = p.semantic.name.c_str();
        desc->SemanticIndex = p.semantic.index;
        // Built-in parameters have no location, so they report register ~0u.
        desc->Register = p.builtIn ? ~0u : p.location;
        desc->SystemValueType = p.systemValue;
        desc->ComponentType = p.componentType;
        // The mask has one bit per component starting at x, so a 3-component parameter gets (1 <<
        // 3) - 1 = 7, that is xyz. The same mask is reported as read or written.
        desc->Mask = static_cast<BYTE>((1u << p.componentCount) - 1);
        desc->ReadWriteMask = desc->Mask;
        return S_OK;
    }

    ShaderInterface shader;
    std::vector<ConstantBuffer> buffers;
    ConstantBuffer missing{nullptr};
};

} // namespace

HRESULT D3D10ReflectShader(LPCVOID pShaderBytecode, SIZE_T BytecodeLength,
                           ID3D10ShaderReflection** ppReflector)
{
    if (!ppReflector)
        return E_INVALIDARG;
    *ppReflector = nullptr;
    ShaderCode code;
    CrossCompiler compiler;
    ShaderInterface shader;
    std::string error;
    // The blob is unpacked, its SPIR-V is loaded into the cross compiler, and the interface is
    // read from it. A failure at any step gives E_INVALIDARG, and the error text is dropped.
    if (!UnpackShaderCode(pShaderBytecode, BytecodeLength, &code) || !compiler.Create(code, &error) ||
        !ReflectInterface(compiler, code.stage, &shader, &error))
        return E_INVALIDARG;
    *ppReflector = new Reflection(std::move(shader));
    return S_OK;
}
