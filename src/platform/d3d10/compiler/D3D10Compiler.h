// The Direct3D 10 shader compiler and shader reflection as the engine calls them: HLSL (shader
// model 4) in, a code blob out; reflection of that blob lists constant buffers with their
// variables at Direct3D's byte offsets, textures and samplers with their registers, and the
// input and output signatures. Names, members and numeric values are Direct3D's.
// Does not: produce DXBC bytecode. A code blob holds SPIR-V with a small header of our own and is
// only meaningful to D3D10ReflectShader and to the shader objects of this layer
// (see ShaderProgram.h). Compiler flags are accepted and ignored: the defaults (column-major
// matrices, optimisation on) are what every caller asks for.
#pragma once

#include "Win32Types.h"

struct D3D10_SHADER_MACRO
{
    LPCSTR Name;
    LPCSTR Definition;
};

enum D3D10_INCLUDE_TYPE : UINT
{
    D3D10_INCLUDE_LOCAL = 0,
    D3D10_INCLUDE_SYSTEM = 1,
};

// The compiler's include callback. Open hands the compiler the bytes of a file, which stay the
// implementer's until the matching Close with the same pointer.
struct ID3D10Include
{
    virtual HRESULT Open(D3D10_INCLUDE_TYPE IncludeType, LPCSTR pFileName, LPCVOID pParentData,
                         LPCVOID* ppData, UINT* pBytes) = 0;
    virtual HRESULT Close(LPCVOID pData) = 0;

protected:
    ~ID3D10Include() = default;
};

// A reference-counted byte buffer: compiled code or compiler messages (0-terminated text).
struct ID3D10Blob : IUnknown
{
    virtual LPVOID GetBufferPointer() = 0;
    virtual SIZE_T GetBufferSize() = 0;
};
using LPD3D10BLOB = ID3D10Blob*;
using ID3DBlob = ID3D10Blob;

// Compiler flags (accepted, see above).
constexpr UINT D3D10_SHADER_DEBUG = 1u << 0;
constexpr UINT D3D10_SHADER_SKIP_VALIDATION = 1u << 1;
constexpr UINT D3D10_SHADER_SKIP_OPTIMIZATION = 1u << 2;
constexpr UINT D3D10_SHADER_PACK_MATRIX_ROW_MAJOR = 1u << 3;
constexpr UINT D3D10_SHADER_PACK_MATRIX_COLUMN_MAJOR = 1u << 4;

// Compiles HLSL source: entry point pFunctionName, profile "vs_4_0", "gs_4_0" or "ps_4_0".
// pFileName (may be null) names the source in messages. On failure returns E_FAIL (E_INVALIDARG
// for a bad argument or an unknown profile), *ppShader is null and *ppErrorMsgs (when asked for)
// holds the compiler's text; on success *ppErrorMsgs holds warnings or is null.
HRESULT D3D10CompileShader(LPCSTR pSrcData, SIZE_T SrcDataSize, LPCSTR pFileName,
                           const D3D10_SHADER_MACRO* pDefines, ID3D10Include* pInclude, LPCSTR pFunctionName,
                           LPCSTR pProfile, UINT Flags, ID3D10Blob** ppShader, ID3D10Blob** ppErrorMsgs);

// A new blob of NumBytes zero bytes.
HRESULT D3D10CreateBlob(SIZE_T NumBytes, LPD3D10BLOB* ppBuffer);

// ---- Reflection ----

enum D3D10_SHADER_INPUT_TYPE : UINT
{
    D3D10_SIT_CBUFFER = 0,
    D3D10_SIT_TBUFFER = 1,
    D3D10_SIT_TEXTURE = 2,
    D3D10_SIT_SAMPLER = 3,
};

enum D3D10_CBUFFER_TYPE : UINT
{
    D3D10_CT_CBUFFER = 0,
    D3D10_CT_TBUFFER = 1,
};

enum D3D10_RESOURCE_RETURN_TYPE : UINT
{
    D3D10_RETURN_TYPE_UNORM = 1,
    D3D10_RETURN_TYPE_SNORM = 2,
    D3D10_RETURN_TYPE_SINT = 3,
    D3D10_RETURN_TYPE_UINT = 4,
    D3D10_RETURN_TYPE_FLOAT = 5,
    D3D10_RETURN_TYPE_MIXED = 6,
};

// System-value meaning of a signature element.
enum D3D10_NAME : UINT
{
    D3D10_NAME_UNDEFINED = 0,
    D3D10_NAME_POSITION = 1,
    D3D10_NAME_CLIP_DISTANCE = 2,
    D3D10_NAME_CULL_DISTANCE = 3,
    D3D10_NAME_RENDER_TARGET_ARRAY_INDEX = 4,
    D3D10_NAME_VIEWPORT_ARRAY_INDEX = 5,
    D3D10_NAME_VERTEX_ID = 6,
    D3D10_NAME_PRIMITIVE_ID = 7,
    D3D10_NAME_INSTANCE_ID = 8,
    D3D10_NAME_IS_FRONT_FACE = 9,
    D3D10_NAME_SAMPLE_INDEX = 10,
    D3D10_NAME_TARGET = 64,
    D3D10_NAME_DEPTH = 65,
    D3D10_NAME_COVERAGE = 66,
};

enum D3D10_REGISTER_COMPONENT_TYPE : UINT
{
    D3D10_REGISTER_COMPONENT_UNKNOWN = 0,
    D3D10_REGISTER_COMPONENT_UINT32 = 1,
    D3D10_REGISTER_COMPONENT_SINT32 = 2,
    D3D10_REGISTER_COMPONENT_FLOAT32 = 3,
};

constexpr UINT D3D10_SVF_USERPACKED = 1;
constexpr UINT D3D10_SVF_USED = 2;

struct D3D10_SHADER_DESC
{
    UINT Version;
    LPCSTR Creator;
    UINT Flags;
    UINT ConstantBuffers;
    UINT BoundResources;
    UINT InputParameters;
    UINT OutputParameters;
    UINT InstructionCount;
    UINT TempRegisterCount;
    UINT TempArrayCount;
    UINT DefCount;
    UINT DclCount;
    UINT TextureNormalInstructions;
    UINT TextureLoadInstructions;
    UINT TextureCompInstructions;
    UINT TextureBiasInstructions;
    UINT TextureGradientInstructions;
    UINT FloatInstructionCount;
    UINT IntInstructionCount;
    UINT UintInstructionCount;
    UINT StaticFlowControlCount;
    UINT DynamicFlowControlCount;
    UINT MacroInstructionCount;
    UINT ArrayInstructionCount;
    UINT CutInstructionCount;
    UINT EmitInstructionCount;
    UINT GSOutputTopology;
    UINT GSMaxOutputVertexCount;
};

struct D3D10_SHADER_BUFFER_DESC
{
    LPCSTR Name;
    D3D10_CBUFFER_TYPE Type;
    UINT Variables;
    UINT Size; // bytes, a multiple of 16
    UINT uFlags;
};

struct D3D10_SHADER_VARIABLE_DESC
{
    LPCSTR Name;
    UINT StartOffset; // bytes from the start of the constant buffer, Direct3D packing
    UINT Size;        // bytes the variable spans, up to the end of its last component
    UINT uFlags;
    LPVOID DefaultValue;
};

struct D3D10_SHADER_INPUT_BIND_DESC
{
    LPCSTR Name;
    D3D10_SHADER_INPUT_TYPE Type;
    UINT BindPoint; // the register: b#, t# or s#
    UINT BindCount;
    UINT uFlags;
    D3D10_RESOURCE_RETURN_TYPE ReturnType; // textures only
    UINT Dimension;                        // textures: a D3D10_SRV_DIMENSION value
    UINT NumSamples;
};

struct D3D10_SIGNATURE_PARAMETER_DESC
{
    LPCSTR SemanticName; // upper case (Direct3D compares semantics without regard to case)
    UINT SemanticIndex;
    UINT Register;
    D3D10_NAME SystemValueType;
    D3D10_REGISTER_COMPONENT_TYPE ComponentType;
    BYTE Mask; // one bit per component present
    BYTE ReadWriteMask;
};

// The objects below belong to the reflection they came from and live as long as it does.
struct ID3D10ShaderReflectionVariable
{
    virtual HRESULT GetDesc(D3D10_SHADER_VARIABLE_DESC* pDesc) = 0;

protected:
    ~ID3D10ShaderReflectionVariable() = default;
};

struct ID3D10ShaderReflectionConstantBuffer
{
    virtual HRESULT GetDesc(D3D10_SHADER_BUFFER_DESC* pDesc) = 0;
    // Out of range or unknown: a valid object whose GetDesc fails (as Direct3D does).
    virtual ID3D10ShaderReflectionVariable* GetVariableByIndex(UINT Index) = 0;
    virtual ID3D10ShaderReflectionVariable* GetVariableByName(LPCSTR Name) = 0;

protected:
    ~ID3D10ShaderReflectionConstantBuffer() = default;
};

struct ID3D10ShaderReflection : IUnknown
{
    virtual HRESULT GetDesc(D3D10_SHADER_DESC* pDesc) = 0;
    virtual ID3D10ShaderReflectionConstantBuffer* GetConstantBufferByIndex(UINT Index) = 0;
    virtual ID3D10ShaderReflectionConstantBuffer* GetConstantBufferByName(LPCSTR Name) = 0;
    virtual HRESULT GetResourceBindingDesc(UINT ResourceIndex, D3D10_SHADER_INPUT_BIND_DESC* pDesc) = 0;
    virtual HRESULT GetInputParameterDesc(UINT ParameterIndex, D3D10_SIGNATURE_PARAMETER_DESC* pDesc) = 0;
    virtual HRESULT GetOutputParameterDesc(UINT ParameterIndex, D3D10_SIGNATURE_PARAMETER_DESC* pDesc) = 0;
};

// Reflects a code blob made by D3D10CompileShader. Constant buffers are listed by register
// (b0 first); bound resources list constant buffers, then textures, then samplers, each by
// register. E_INVALIDARG for bytes that are not such a blob.
HRESULT D3D10ReflectShader(LPCVOID pShaderBytecode, SIZE_T BytecodeLength,
                           ID3D10ShaderReflection** ppReflector);
