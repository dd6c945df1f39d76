// The GL side of a compiled shader: turns a code blob of D3D10CompileShader into a separable GL
// program (GLSL 4.50) and says how Direct3D's bindings map onto it, so that the device can bind
// by Direct3D slot and match vertex inputs by semantic.
// Mapping rules, the same for every program built here:
// - Constant buffer b# (b0 to b15) of stage s is the uniform block at GL binding
//   ConstantBufferBinding(s, #), declared as std140 `vec4` arrays, so a buffer holding Direct3D's
//   packing is used as it is.
// - Each texture/sampler pair that a stage uses is one combined sampler on its own texture unit,
//   s * SlotsPerStage + the pair's number in the stage (at most 16 pairs; see CombinedSampler);
//   the device binds the texture of slot t# and the sampler of slot s# to that unit.
// - Varyings between stages are located by semantic name (without regard to case) and index,
//   so any vertex, geometry and pixel programs whose semantics agree work together in a pipeline.
//   SV_Position is gl_Position / gl_FragCoord, SV_TargetN is fragment output N.
// Does not: bind anything or own a pipeline; needs the GL 4.5 context current on the calling
// thread for BuildShaderProgram and for the destructor.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace D3D10GL
{

enum class ShaderStage : int
{
    Vertex = 0,
    Geometry = 1,
    Pixel = 2,
};

// Slots each stage may use per kind (constant buffers, combined samplers).
constexpr unsigned SlotsPerStage = 16;

// The GL uniform-buffer binding point of constant buffer slot b# in a stage.
constexpr unsigned ConstantBufferBinding(ShaderStage stage, unsigned slot)
{
    return static_cast<unsigned>(stage) * SlotsPerStage + slot;
}

enum class ComponentType
{
    Float,
    SInt,
    UInt,
};

// One element of a vertex shader's input signature.
struct InputParameter
{
    std::string
        semantic; // upper case, without its index ("TEXCOORD" of TexCoord1): match without regard to case
    unsigned semanticIndex = 0;
    unsigned location = 0;       // GL attribute location
    unsigned componentCount = 4; // 1 to 4
    ComponentType componentType = ComponentType::Float;
};

struct ConstantBufferSlot
{
    unsigned slot = 0;     // b#
    unsigned binding = 0;  // GL uniform-buffer binding, ConstantBufferBinding(stage, slot)
    unsigned byteSize = 0; // a multiple of 16
};

struct CombinedSampler
{
    unsigned unit = 0;        // GL texture unit
    unsigned textureSlot = 0; // t#
    int samplerSlot = -1;     // s#, or -1 when the texture is only read with Load (no filtering)
    unsigned glTarget = 0;    // GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, ...
};

// One captured output of stream output, as a D3D10_SO_DECLARATION_ENTRY gives it. An empty
// semantic leaves componentCount components of the output record unwritten (a gap).
struct StreamOutputElement
{
    std::string semantic;
    unsigned semanticIndex = 0;
    unsigned startComponent = 0;
    unsigned componentCount = 4;
    unsigned outputSlot = 0;
};

struct ShaderProgram
{
    ShaderStage stage = ShaderStage::Vertex;
    unsigned program = 0;               // GL program object, GL_PROGRAM_SEPARABLE, linked
    std::vector<InputParameter> inputs; // vertex stage only
    std::vector<ConstantBufferSlot> constantBuffers;
    std::vector<CombinedSampler> samplers;
    bool capturesStreamOutput = false;
    // Writes an output of semantic PSIZE: the size of the points it draws, in pixels. Direct3D 10
    // draws points one pixel wide whatever the shader says; this stand-in gives PSIZE the meaning
    // it had in Direct3D 9, so that particles can be drawn as small points instead of quads.
    bool writesPointSize = false;
    std::vector<unsigned> streamOutputStrides; // bytes each output vertex takes, per output slot

    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram(); // deletes the GL program
};

// Builds the GL program of a code blob. On failure returns null and puts the reason (a damaged
// blob, or the GL compiler's or linker's log with the generated source) into *error.
std::unique_ptr<ShaderProgram> BuildShaderProgram(const void* code, std::size_t size, std::string* error);

// The same, capturing the listed outputs of a vertex or geometry program with transform feedback
// (interleaved per output slot, records of `stride` bytes; 0 = packed). Each element must name a
// whole output (start component 0, all its components): GL captures whole varyings only.
std::unique_ptr<ShaderProgram> BuildShaderProgram(const void* code, std::size_t size,
                                                  const std::vector<StreamOutputElement>& streamOutput,
                                                  unsigned stride, std::string* error);

// The input signature of a vertex code blob without building anything on GL (for input layouts);
// the locations are the ones BuildShaderProgram gives. False with *error for a damaged blob or
// another stage.
bool ReadInputSignature(const void* code, std::size_t size, std::vector<InputParameter>* inputs,
                        std::string* error);

// The stage a code blob was compiled for; false for bytes that are not a code blob.
bool ReadShaderStage(const void* code, std::size_t size, ShaderStage* stage);

} // namespace D3D10GL
