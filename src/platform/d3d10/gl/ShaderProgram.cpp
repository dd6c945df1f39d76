// From a code blob to a linked, separable GL program: SPIRV-Cross turns the SPIR-V into GLSL 4.50
// after we have renumbered its bindings and varyings by the rules in ShaderProgram.h.
// Does not: cache programs (each call compiles and links anew) or touch GL state other than
// the program object it creates.
#include "ShaderProgram.h"
#include "GLFunctions.h"
#include "d3d10/compiler/ShaderInterface.h"

#include <algorithm>

namespace D3D10GL
{

namespace
{

// Names we give to what SPIRV-Cross declares, so that the GLSL can be found and edited.
std::string ConstantBufferName(unsigned slot)
{
    // For example, slot 3 gives "cb3". WrapConstantBuffers searches the GLSL for "uniform vec4
    // cb3[", so these two names must stay in step.
    return "cb" + std::to_string(slot);
}
std::string VaryingName(bool output, const Semantic& semantic)
{
    // For example, the output semantic TEXCOORD with index 1 gives "out_TEXCOORD1".
    // CapturedVaryings uses the same name for transform feedback, so the two must agree.
    return (output ? "out_" : "in_") + semantic.name + std::to_string(semantic.index);
}

unsigned TextureTarget(unsigned srvDimension)
{
    // Any value not listed, including 0 and 4, yields GL_TEXTURE_2D. The result becomes
    // CombinedSampler.glTarget.
    switch (srvDimension)
    {
    case 1:
        return GL_TEXTURE_BUFFER;
    case 2:
        return GL_TEXTURE_1D;
    case 3:
        return GL_TEXTURE_1D_ARRAY;
    case 5:
        return GL_TEXTURE_2D_ARRAY;
    case 6:
        return GL_TEXTURE_2D_MULTISAMPLE;
    case 7:
        return GL_TEXTURE_2D_MULTISAMPLE_ARRAY;
    case 8:
        return GL_TEXTURE_3D;
    case 9:
        return GL_TEXTURE_CUBE_MAP;
    default:
        return GL_TEXTURE_2D;
    }
}

void CollectVertexInputs(const ShaderInterface& shader, std::vector<InputParameter>* inputs)
{
    // Results are appended to inputs and nothing is cleared first; ReadInputSignature clears the
    // vector before calling this.
    for (const ReflectedParameter& p : shader.inputs)
    {
        if (p.builtIn)
            continue; // system values are not fed from vertex buffers
        // A matrix input is one element per row, as Direct3D's input signature lists it.
        for (unsigned row = 0; row < p.locationCount; ++row)
        {
            InputParameter input;
            input.semantic = p.semantic.name;
            // Each row advances both numbers. For example, a four-row matrix at location 2 with
            // semantic index 0 yields locations 2 to 5 with semantic indices 0 to 3, all with the
            // same component count.
            input.semanticIndex = p.semantic.index + row;
            input.location = p.location + row;
            input.componentCount = p.componentCount;
            // Signed and unsigned 32-bit integers are kept as they are; any other component type
            // is treated as Float.
            input.componentType = p.componentType == D3D10_REGISTER_COMPONENT_SINT32   ? ComponentType::SInt
                                  : p.componentType == D3D10_REGISTER_COMPONENT_UINT32 ? ComponentType::UInt
                                                                                       : ComponentType::Float;
            inputs->push_back(input);
        }
    }
}

// Each constant buffer becomes a plain array of vec4 (SPIRV-Cross rewrites every access to
// index it), which WrapConstantBuffers then puts into a std140 block: the bytes of the buffer
// are used exactly as Direct3D packed them.
bool FlattenConstantBuffers(spvc_compiler compiler, const ShaderInterface& shader, ShaderProgram* program,
                            std::string* error)
{
    for (const ReflectedConstantBuffer& b : shader.constantBuffers)
    {
        // The binding comes from ConstantBufferBinding(stage, slot), which per-stage slot
        // numbering would push into the next stage's range, so such buffers are rejected here.
        if (b.slot >= SlotsPerStage) // its binding would be another stage's
        {
            *error = "constant buffer " + b.name + " is in b" + std::to_string(b.slot) + ", past b" +
                     std::to_string(SlotsPerStage - 1);
            return false;
        }
        spvc_compiler_set_name(compiler, b.typeId, ConstantBufferName(b.slot).c_str());
        // The buffer's GLSL name is set before flattening, so the flattened array is emitted as
        // cbN.
        spvc_compiler_flatten_buffer_block(compiler, b.id);
        size_t declared = 0;
        spvc_compiler_get_declared_struct_size(compiler, spvc_compiler_get_type_handle(compiler, b.typeId),
                                               &declared);
        ConstantBufferSlot slot;
        slot.slot = b.slot;
        slot.binding = ConstantBufferBinding(shader.stage, b.slot);
        // The byte size is the larger of the reflected size and the declared struct size rounded
        // up to 16. For example, a declared size of 52 gives (52+15)/16*16 = 64, so a reflected
        // size of 48 becomes 64.
        slot.byteSize = std::max<unsigned>(b.size, (static_cast<unsigned>(declared) + 15) / 16 * 16);
        program->constantBuffers.push_back(slot);
    }
    return true;
}

bool WrapConstantBuffers(const ShaderProgram& program, std::string* glsl, std::string* error)
{
    for (const ConstantBufferSlot& b : program.constantBuffers)
    {
        std::string name = ConstantBufferName(b.slot);
        std::string declaration = "uniform vec4 " + name + "[";
        // If the declaration is not found, start is npos and end is set to npos as well, so both
        // failures lead to the same error.
        std::size_t start = glsl->find(declaration);
        std::size_t end = start == std::string::npos ? start : glsl->find(";\n", start);
        if (end == std::string::npos)
        {
            *error = "constant buffer b" + std::to_string(b.slot) + " missing from the generated GLSL";
            return false;
        }
        // Adding 8 skips "uniform ", and the replaced range ends before ";". For example, "uniform
        // vec4 cb0[4];" becomes "layout(std140, binding = B) uniform cb0_block { vec4 cb0[4]; };".
        std::string array = glsl->substr(start + 8, end - start - 8); // "vec4 cbN[size]"
        glsl->replace(start, end - start,
                      "layout(std140, binding = " + std::to_string(b.binding) + ") uniform " + name +
                          "_block { " + array + "; }");
    }
    return true;
}

int SlotOf(spvc_compiler compiler, spvc_variable_id id, unsigned base)
{
    // The cast to int means a binding below base gives a negative slot instead of wrapping around.
    return static_cast<int>(spvc_compiler_get_decoration(compiler, id, SpvDecorationBinding)) -
           static_cast<int>(base);
}

bool CombineSamplers(spvc_compiler compiler, const ShaderInterface& shader, ShaderProgram* program,
                     std::string* error)
{
    // Textures read with Load have no sampler: SPIRV-Cross pairs them with a dummy one.
    spvc_variable_id dummy = 0;
    // The dummy sampler must be built before the combined pairs, because its id marks Load-only
    // textures when the pairs are read below.
    spvc_compiler_build_dummy_sampler_for_combined_images(compiler, &dummy);
    spvc_compiler_build_combined_image_samplers(compiler);
    const spvc_combined_image_sampler* pairs = nullptr;
    size_t count = 0;
    spvc_compiler_get_combined_image_samplers(compiler, &pairs, &count);
    // Each stage owns SlotsPerStage consecutive units, so any pairs beyond that would land in the
    // next stage's units.
    if (count > SlotsPerStage)
    {
        *error = "more than " + std::to_string(SlotsPerStage) + " texture/sampler pairs in one shader";
        return false;
    }
    for (size_t i = 0; i < count; ++i)
    {
        CombinedSampler sampler;
        // Example: a stage value of 1 with SlotsPerStage at 16 puts pair 2 on unit 18.
        sampler.unit = static_cast<unsigned>(shader.stage) * SlotsPerStage + static_cast<unsigned>(i);
        sampler.textureSlot = static_cast<unsigned>(SlotOf(compiler, pairs[i].image_id, TextureBindingBase));
        sampler.samplerSlot =
            pairs[i].sampler_id == dummy ? -1 : SlotOf(compiler, pairs[i].sampler_id, SamplerBindingBase);
        // A texture whose id matches no reflected texture keeps CombinedSampler's default
        // glTarget.
        for (const ReflectedResource& texture : shader.textures)
            if (texture.id == pairs[i].image_id)
                sampler.glTarget = TextureTarget(texture.dimension);
        program->samplers.push_back(sampler);
        // With the 420pack option enabled, this decoration becomes the layout binding of the
        // combined sampler in GLSL, so the sampler reads directly from texture unit "unit".
        spvc_compiler_set_decoration(compiler, pairs[i].combined_id, SpvDecorationBinding, sampler.unit);
        // Pairs are named tex0, tex1 and so on, by pair index.
        spvc_compiler_set_name(compiler, pairs[i].combined_id, ("tex" + std::to_string(i)).c_str());
    }
    return true;
}

// D3D links stages by semantic, GL by location: every varying takes the location its semantic
// has in the process-wide table, so separately built stages meet. Vertex inputs keep the
// compiler's locations (the input layout matches them by semantic) and pixel outputs keep theirs
// (SV_TargetN is location N).
bool LocateVaryings(spvc_compiler compiler, const ShaderInterface& shader, std::string* error)
{
    auto locate = [&](const std::vector<ReflectedParameter>& parameters, bool output)
    {
        for (const ReflectedParameter& p : parameters)
        {
            if (p.builtIn)
                continue;
            if (output && p.semantic.name == "PSIZE" && shader.stage != ShaderStage::Pixel)
            { // glslang keeps PSIZE a plain varying: make it the point size (see writesPointSize)
                spvc_compiler_unset_decoration(compiler, p.id, SpvDecorationLocation);
                spvc_compiler_set_decoration(compiler, p.id, SpvDecorationBuiltIn, SpvBuiltInPointSize);
                continue;
            }
            spvc_compiler_set_name(compiler, p.id, VaryingName(output, p.semantic).c_str());
            // Vertex inputs and pixel outputs keep their locations; every other varying is moved
            // to the location its semantic has in the shared table.
            bool keep = output ? shader.stage == ShaderStage::Pixel : shader.stage == ShaderStage::Vertex;
            if (keep)
                continue;
            unsigned location = 0;
            if (!VaryingLocation(p.semantic, p.locationCount, &location, error))
                return false;
            spvc_compiler_set_decoration(compiler, p.id, SpvDecorationLocation, location);
        }
        return true;
    };
    // Inputs are located before outputs, and && leaves the outputs untouched if locating the
    // inputs fails.
    return locate(shader.inputs, false) && locate(shader.outputs, true);
}

bool EmitGlsl(const CrossCompiler& cross, std::string* glsl, std::string* error)
{
    spvc_compiler compiler = cross.Get();
    spvc_compiler_options options = nullptr;
    spvc_compiler_create_compiler_options(compiler, &options);
    spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 450);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_VULKAN_SEMANTICS, SPVC_FALSE);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_SEPARATE_SHADER_OBJECTS, SPVC_TRUE);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION, SPVC_TRUE);
    // SV_InstanceID counts from 0 whatever the first instance is: that is gl_InstanceID.
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_SUPPORT_NONZERO_BASE_INSTANCE,
                                   SPVC_FALSE);
    // The options take effect only once they are installed, so this must come before
    // spvc_compiler_compile.
    spvc_compiler_install_compiler_options(compiler, options);
    const char* source = nullptr;
    if (spvc_compiler_compile(compiler, &source) != SPVC_SUCCESS || !source)
    {
        *error = "SPIR-V to GLSL failed: " + cross.LastError();
        return false;
    }
    *glsl = source;
    return true;
}

GLenum GlStage(ShaderStage stage)
{
    switch (stage)
    {
    case ShaderStage::Geometry:
        return GL_GEOMETRY_SHADER;
    case ShaderStage::Pixel:
        return GL_FRAGMENT_SHADER;
    default:
        return GL_VERTEX_SHADER;
    }
}

// The info log of a shader or a program object.
std::string InfoLog(GLuint object, void (*getParameter)(GLuint, GLenum, GLint*),
                    void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*))
{
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    // The string gets at least one char so that data() points to writable storage even when the
    // log is empty. Returning c_str() cuts the result at the first NUL, which drops the terminator
    // the log includes.
    std::string log(std::max(length, 1), '\0');
    getLog(object, length, nullptr, log.data());
    return log.c_str();
}

// Compiles and links; the varyings (if any) are captured interleaved before linking.
GLuint LinkProgram(ShaderStage stage, const std::string& glsl, const std::vector<std::string>& captured,
                   std::string* error)
{
    GLuint shader = glCreateShader(GlStage(stage));
    const char* text = glsl.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
    {
        *error = "GLSL compile error: " + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog) + "\n" + glsl;
        glDeleteShader(shader);
        return 0;
    }
    GLuint program = glCreateProgram();
    // The program is made separable so it can be used as one stage in a program pipeline, which is
    // what GLStateCache::BindProgramPipeline binds.
    glProgramParameteri(program, GL_PROGRAM_SEPARABLE, GL_TRUE);
    glAttachShader(program, shader);
    // Transform feedback varyings only take effect at link time, so they must be set before
    // glLinkProgram.
    if (!captured.empty())
    {
        std::vector<const char*> names;
        for (const std::string& name : captured)
            names.push_back(name.c_str());
        glTransformFeedbackVaryings(program, static_cast<GLsizei>(names.size()), names.data(),
                                    GL_INTERLEAVED_ATTRIBS);
    }
    glLinkProgram(program);
    // The program keeps its linked code after the shader is detached and deleted. If linking
    // fails, the program is deleted too and 0 is returned.
    glDetachShader(program, shader);
    glDeleteShader(shader);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        *error = "GLSL link error: " + InfoLog(program, glGetProgramiv, glGetProgramInfoLog) + "\n" + glsl;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void SkipComponents(unsigned count, std::vector<std::string>* names)
{
    // Gaps are emitted in chunks of at most four components. For example, 6 gives
    // gl_SkipComponents4 and then gl_SkipComponents2, and 0 gives nothing.
    for (; count > 0; count -= std::min(count, 4u))
        names->push_back("gl_SkipComponents" + std::to_string(std::min(count, 4u)));
}

// The transform-feedback varyings for a stream-output declaration: whole outputs by semantic,
// gaps as skipped components, a new output slot as the next buffer, the record padded to stride.
bool CapturedVaryings(const ShaderInterface& shader, const std::vector<StreamOutputElement>& elements,
                      unsigned stride, std::vector<std::string>* names, std::string* error)
{
    unsigned slot = 0;
    unsigned slotComponents = 0;
    for (const StreamOutputElement& e : elements)
    {
        // Elements must come in nondecreasing output-slot order; elements sharing a slot are
        // allowed.
        if (e.outputSlot < slot)
        {
            *error = "stream output elements must come in output slot order";
            return false;
        }
        // Each slot skipped over adds one gl_NextBuffer and resets the component count. For
        // example, going from slot 0 to slot 2 adds two gl_NextBuffer entries.
        for (; slot < e.outputSlot; ++slot, slotComponents = 0)
            names->push_back("gl_NextBuffer");
        slotComponents += e.componentCount;
        // An element with no semantic is a gap, but its components still count toward the padding
        // to stride.
        if (e.semantic.empty())
        {
            SkipComponents(e.componentCount, names);
            continue;
        }
        // The index comes from the element's semanticIndex and replaces whatever SplitSemantic
        // parsed.
        Semantic wanted = SplitSemantic(e.semantic);
        wanted.index = e.semanticIndex;
        auto output =
            std::find_if(shader.outputs.begin(), shader.outputs.end(),
                         [&](const ReflectedParameter& p)
                         { return p.semantic.name == wanted.name && p.semantic.index == wanted.index; });
        if (output == shader.outputs.end())
        {
            *error = "stream output names " + wanted.name + std::to_string(wanted.index) +
                     ", which the shader does not output";
            return false;
        }
        if (e.startComponent != 0 || e.componentCount != output->componentCount || output->locationCount != 1)
        {
            *error = "stream output of " + wanted.name + std::to_string(wanted.index) +
                     " must capture the whole output (GL captures whole varyings)";
            return false;
        }
        // A position output is captured as gl_Position; any other output is captured by the out_
        // name that LocateVaryings gave it.
        names->push_back(output->systemValue == D3D10_NAME_POSITION ? "gl_Position"
                                                                    : VaryingName(true, wanted));
    }
    // Padding applies only while every element is in slot 0. For example, stride 32 with 6
    // components gives 32/4 - 6 = 2, adding gl_SkipComponents2, while stride 30 is rejected.
    if (stride != 0 && slot == 0)
    {
        if (stride % 4 != 0 || stride / 4 < slotComponents)
        {
            *error =
                "stream output stride " + std::to_string(stride) + " does not hold the declared elements";
            return false;
        }
        SkipComponents(stride / 4 - slotComponents, names);
    }
    return true;
}

std::vector<unsigned> StreamOutputStrides(const std::vector<StreamOutputElement>& elements, unsigned stride)
{
    std::vector<unsigned> strides;
    for (const StreamOutputElement& e : elements)
    {
        // Each slot's stride is 4 bytes per component. For example, elements in slots 0 and 2 give
        // three entries, with slot 1 left at 0.
        strides.resize(std::max<std::size_t>(strides.size(), e.outputSlot + 1));
        strides[e.outputSlot] += e.componentCount * 4;
    }
    // An explicit stride replaces the computed one only when every element is in slot 0.
    if (stride != 0 && strides.size() == 1)
        strides[0] = stride;
    return strides;
}

std::unique_ptr<ShaderProgram> Build(const void* code, std::size_t size,
                                     const std::vector<StreamOutputElement>* so, unsigned stride,
                                     std::string* error)
{
    ShaderCode unpacked;
    if (!UnpackShaderCode(code, size, &unpacked))
    {
        *error = "not a compiled shader";
        return nullptr;
    }
    CrossCompiler cross;
    ShaderInterface shader;
    if (!cross.Create(unpacked, error) || !ReflectInterface(cross, unpacked.stage, &shader, error))
        return nullptr;
    auto program = std::make_unique<ShaderProgram>();
    program->stage = unpacked.stage;
    // Only vertex shaders record inputs, since only they are fed from an input layout.
    if (program->stage == ShaderStage::Vertex)
        CollectVertexInputs(shader, &program->inputs);
    std::vector<std::string> captured;
    // A pixel shader with a stream output is rejected before any SPIR-V work starts.
    if (so && program->stage == ShaderStage::Pixel)
    {
        *error = "a pixel shader has no stream output";
        return nullptr;
    }
    if (so && !CapturedVaryings(shader, *so, stride, &captured, error))
        return nullptr;

    spvc_compiler compiler = cross.Get();
    std::string glsl;
    // This order is required: flattening names cbN and records the constant buffers, samplers and
    // varyings are then renumbered, the GLSL is emitted, and wrapping relies on the recorded
    // slots.
    if (!FlattenConstantBuffers(compiler, shader, program.get(), error) ||
        !CombineSamplers(compiler, shader, program.get(), error) ||
        !LocateVaryings(compiler, shader, error) || !EmitGlsl(cross, &glsl, error) ||
        !WrapConstantBuffers(*program, &glsl, error))
        return nullptr;
    // A result of 0 means compile or link failure, and LinkProgram has already filled in error.
    program->program = LinkProgram(program->stage, glsl, captured, error);
    if (!program->program)
        return nullptr;
    program->capturesStreamOutput = so != nullptr;
    // This is true exactly for the non-pixel shaders whose PSIZE output LocateVaryings turned into
    // gl_PointSize.
    program->writesPointSize =
        program->stage != ShaderStage::Pixel &&
        std::any_of(shader.outputs.begin(), shader.outputs.end(),
                    [](const ReflectedParameter& p) { return p.semantic.name == "PSIZE"; });
    if (so)
        program->streamOutputStrides = StreamOutputStrides(*so, stride);
    return program;
}

} // namespace

// A ShaderProgram from a failed Build still holds 0, so destroying it deletes nothing.
ShaderProgram::~ShaderProgram()
{
    if (program)
        glDeleteProgram(program);
}

} // namespace D3D10GL

namespace D3D10GL
{

std::unique_ptr<ShaderProgram> BuildShaderProgram(const void* code, std::size_t size, std::string* error)
{
    // Without stream output, Build gets a null element list and a stride of 0.
    return Build(code, size, nullptr, 0, error);
}

std::unique_ptr<ShaderProgram> BuildShaderProgram(const void* code, std::size_t size,
                                                  const std::vector<StreamOutputElement>& streamOutput,
                                                  unsigned stride, std::string* error)
{
    return Build(code, size, &streamOutput, stride, error);
}

bool ReadInputSignature(const void* code, std::size_t size, std::vector<InputParameter>* inputs,
                        std::string* error)
{
    ShaderCode unpacked;
    CrossCompiler cross;
    ShaderInterface shader;
    // Both a failed unpack and a non-vertex stage produce the same error message.
    if (!UnpackShaderCode(code, size, &unpacked) || unpacked.stage != ShaderStage::Vertex)
    {
        *error = "not a compiled vertex shader";
        return false;
    }
    if (!cross.Create(unpacked, error) || !ReflectInterface(cross, unpacked.stage, &shader, error))
        return false;
    // Inputs are cleared only on success, so a failure leaves the previous contents in place.
    inputs->clear();
    CollectVertexInputs(shader, inputs);
    return true;
}

// Only the container is unpacked, with no SPIR-V reflection; on failure, *stage is left unchanged.
bool ReadShaderStage(const void* code, std::size_t size, ShaderStage* stage)
{
    ShaderCode unpacked;
    if (!UnpackShaderCode(code, size, &unpacked))
        return false;
    *stage = unpacked.stage;
    return true;
}

} // namespace D3D10GL
