// What a shader stage shows to the outside, read from its SPIR-V with SPIRV-Cross: constant
// buffers with their variables at Direct3D offsets and sizes, textures and samplers with their
// registers, and the input and output signatures by semantic. Both Direct3D reflection and the
// GL program builder start from this.
// Does not: change the SPIR-V or the cross compiler (ShaderProgram.cpp does that).
#pragma once

#include "D3D10Compiler.h"
#include "ShaderBindings.h"
#include "ShaderBlob.h"

#include <spirv_cross/spirv_cross_c.h>

#include <string>
#include <vector>

namespace D3D10GL
{

// A SPIRV-Cross GLSL compiler over one stage's SPIR-V; the compiler lives as long as this.
class CrossCompiler
{
public:
    CrossCompiler() = default;
    CrossCompiler(const CrossCompiler&) = delete;
    CrossCompiler& operator=(const CrossCompiler&) = delete;
    ~CrossCompiler();

    bool Create(const ShaderCode& code, std::string* error);
    spvc_compiler Get() const { return compiler; }
    std::string LastError() const;

private:
    spvc_context context = nullptr;
    spvc_compiler compiler = nullptr;
};

struct ReflectedVariable
{
    std::string name;
    unsigned offset = 0;
    unsigned size = 0; // bytes up to the end of the last component, as Direct3D counts
};

struct ReflectedConstantBuffer
{
    std::string name;
    unsigned slot = 0;
    unsigned size = 0; // Direct3D's, a multiple of 16
    std::vector<ReflectedVariable> variables;
    spvc_variable_id id = 0;
    spvc_type_id typeId = 0; // the block type
};

struct ReflectedResource
{
    std::string name;
    D3D10_SHADER_INPUT_TYPE type = D3D10_SIT_TEXTURE;
    unsigned bindPoint = 0;
    unsigned bindCount = 1;
    D3D10_RESOURCE_RETURN_TYPE returnType = D3D10_RETURN_TYPE_FLOAT; // textures
    unsigned dimension = 0;                                          // textures: D3D10_SRV_DIMENSION
    spvc_variable_id id = 0;
};

struct ReflectedParameter
{
    Semantic semantic;
    D3D10_NAME systemValue = D3D10_NAME_UNDEFINED;
    bool builtIn = false; // a GL built-in (gl_Position, gl_VertexID, ...), not a located variable
    D3D10_REGISTER_COMPONENT_TYPE componentType = D3D10_REGISTER_COMPONENT_FLOAT32;
    unsigned componentCount = 4;
    unsigned locationCount = 1; // rows of a matrix
    unsigned location = 0;      // as compiled; located variables only
    spvc_variable_id id = 0;
};

struct ShaderInterface
{
    ShaderStage stage = ShaderStage::Vertex;
    std::vector<ReflectedConstantBuffer> constantBuffers; // by slot
    std::vector<ReflectedResource> textures;              // by register
    std::vector<ReflectedResource> samplers;              // by register
    std::vector<ReflectedParameter> inputs;
    std::vector<ReflectedParameter> outputs;
};

bool ReflectInterface(const CrossCompiler& compiler, ShaderStage stage, ShaderInterface* shader,
                      std::string* error);

} // namespace D3D10GL
