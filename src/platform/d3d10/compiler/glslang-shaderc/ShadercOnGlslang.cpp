// libshaderc's compile-to-SPIR-V call on glslang's interface (see shaderc/shaderc.h), with the
// settings shaderc hands glslang: cascading errors, SPIR-V and Vulkan rules, HLSL input, default
// version 110, link then map the interface, no debug information, and HLSL's SPIR-V legalised
// afterwards by SPIRV-Tools' optimiser with shaderc's passes and validator settings.
#include "shaderc/shaderc.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv-tools/optimizer.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Carries no state; the handle exists only so initialize and release can bracket glslang's
// process-wide setup and teardown.
struct shaderc_compiler
{
};

// Settings gathered by the shaderc_compile_options_set_* calls and read once per compile by
// Configure, Rules, Preamble and CallbackIncluder; a default-constructed instance is what a
// compile with null options uses.
struct shaderc_compile_options
{
    bool hlsl = false;
    bool hlslOffsets = false;
    bool hlslIoMapping = false;
    bool hlslFunctionality1 = false;
    bool autoBind = false;
    bool autoMapLocations = false;
    // Per resource type, the first binding glslang shifts that type's registers to; a later call
    // for the same kind replaces the earlier base.
    std::map<glslang::TResourceType, unsigned> bindingBases;
    // Ordered by name, so the preamble lists definitions alphabetically and a repeated name keeps
    // only its last value.
    std::map<std::string, std::string> macros;
    // Both callbacks must be set for includes to resolve; with either null every include gets the
    // fixed not-found message.
    shaderc_include_resolve_fn resolve = nullptr;
    shaderc_include_result_release_fn release = nullptr;
    void* includeUserData = nullptr;
};

struct shaderc_compilation_result
{
    // SPIR-V words as glslang writes them, legalised in place for HLSL; empty when parsing or
    // linking failed, so callers check status first.
    std::vector<std::uint32_t> words;
    // On success, glslang's info log plus the SPIR-V builder's messages; otherwise the failure
    // text.
    std::string messages;
    // Starts at success; only Failed changes it.
    shaderc_compilation_status status = shaderc_compilation_status_success;
};

namespace
{

// Hands glslang's include requests to the caller's callbacks, as shaderc does.
class CallbackIncluder final : public glslang::TShader::Includer
{
public:
    // Keeps a reference to the options, so they must outlive the includer;
    // shaderc_compile_into_spv holds both for the one compile.
    explicit CallbackIncluder(const shaderc_compile_options& options) : options(options) {}

    // Angle-bracket includes map to shaderc's standard type, quoted ones (includeLocal below) to
    // relative.
    IncludeResult* includeSystem(const char* requested, const char* requesting, size_t depth) override
    {
        return Include(requested, shaderc_include_type_standard, requesting, depth);
    }
    IncludeResult* includeLocal(const char* requested, const char* requesting, size_t depth) override
    {
        return Include(requested, shaderc_include_type_relative, requesting, depth);
    }
    // userData holds the caller's shaderc_include_result, handed back to the caller's release
    // callback before glslang's wrapper is deleted; the not-found result carries null userData, so
    // nothing of the caller's is released.
    void releaseInclude(IncludeResult* result) override
    {
        if (!result)
            return;
        if (result->userData)
            options.release(options.includeUserData, static_cast<shaderc_include_result*>(result->userData));
        delete result;
    }

private:
    // Wraps the caller's result without copying its text: the IncludeResult points at the caller's
    // buffer, which has to stay valid until releaseInclude passes the result back.
    IncludeResult* Include(const char* requested, shaderc_include_type type, const char* requesting,
                           size_t depth)
    {
        // Static storage so the text outlives the IncludeResult that points at it; the empty name
        // marks the content as an error message, as the header describes.
        static const char noResolver[] = "Cannot find or open include file.";
        if (!options.resolve || !options.release)
            return new IncludeResult("", noResolver, sizeof noResolver - 1, nullptr);
        shaderc_include_result* result =
            options.resolve(options.includeUserData, requested, type, requesting, depth);
        return new IncludeResult(std::string(result->source_name, result->source_name_length),
                                 result->content, result->content_length, result);
    }

    const shaderc_compile_options& options;
};

// Only the three kinds the header declares map to a glslang stage; EShLangCount is the sentinel
// for anything else, rejected before a TShader is built.
EShLanguage StageOf(shaderc_shader_kind kind)
{
    switch (kind)
    {
    case shaderc_vertex_shader:
        return EShLangVertex;
    case shaderc_geometry_shader:
        return EShLangGeometry;
    case shaderc_fragment_shader:
        return EShLangFragment;
    }
    return EShLangCount;
}

// Cascading errors, SPIR-V rules and Vulkan rules are always on; HLSL reading and HLSL offset
// packing join only when the options ask.
EShMessages Rules(const shaderc_compile_options& options)
{
    int rules = EShMsgCascadingErrors | EShMsgSpvRules | EShMsgVulkanRules;
    if (options.hlsl)
        rules |= EShMsgReadHlsl;
    if (options.hlslOffsets)
        rules |= EShMsgHlslOffsets;
    return static_cast<EShMessages>(rules);
}

// Each macro becomes a #define line ahead of the source; an empty value gives a bare definition.
// Example: A with "" and B with "2" give "#define A\n#define B 2\n".
std::string Preamble(const shaderc_compile_options& options)
{
    std::string preamble;
    for (const auto& [name, value] : options.macros)
        preamble += "#define " + name + (value.empty() ? "" : " " + value) + "\n";
    return preamble;
}

// Sets status and message on the already allocated result and returns it, so every early exit
// still hands the caller a result to release.
shaderc_compilation_result* Failed(shaderc_compilation_result* result, shaderc_compilation_status status,
                                   std::string messages)
{
    result->status = status;
    result->messages = std::move(messages);
    return result;
}

// HLSL's SPIR-V as glslang writes it is not yet valid Vulkan SPIR-V: a texture passed to a function
// is copied into a local variable, which no GLSL can hold. shaderc runs SPIRV-Tools' legalisation
// passes on it (not glslang's own shorter list, which folds fewer expressions and draws visibly
// different pictures), after a validation with the rules relaxed for HLSL before legalisation.
bool Legalise(std::vector<std::uint32_t>& words, std::string& messages)
{
    // Validation runs before the passes with block layout checks skipped and logical pointers
    // relaxed, the rules un-legalised HLSL output does not yet meet.
    spvtools::ValidatorOptions validation;
    validation.SetSkipBlockLayout(true);
    validation.SetRelaxLogicalPointer(true);
    validation.SetBeforeHlslLegalization(true);
    spvtools::OptimizerOptions options;
    options.set_validator_options(validation);
    options.set_run_validator(true);

    spvtools::Optimizer optimizer(SPV_ENV_VULKAN_1_0);
    // Messages from both the validator and the passes are appended, one per line, into the
    // caller's string.
    optimizer.SetMessageConsumer([&messages](spv_message_level_t, const char*, const spv_position_t&,
                                             const char* message) { messages += std::string(message) + "\n"; });
    optimizer.RegisterLegalizationPasses();
    // Reads from and writes back to the same vector; false means validation or a pass failed.
    return optimizer.Run(words.data(), words.size(), &words, options);
}

void Configure(glslang::TShader& shader, const shaderc_compile_options& options, EShLanguage stage)
{
    // Auto-binding and binding shifts are only recorded here; glslang applies them when mapIO runs
    // after link.
    shader.setAutoMapBindings(options.autoBind);
    shader.setAutoMapLocations(options.autoMapLocations);
    for (const auto& [resource, base] : options.bindingBases)
        shader.setShiftBinding(resource, base);
    shader.setHlslIoMapping(options.hlslIoMapping);
    // The input dialect version 100, the Vulkan 1.0 client and SPIR-V 1.0 are fixed whatever
    // set_target_env received.
    shader.setEnvInput(options.hlsl ? glslang::EShSourceHlsl : glslang::EShSourceGlsl, stage,
                       glslang::EShClientVulkan, 100);
    shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    if (options.hlslFunctionality1)
        shader.setEnvTargetHlslFunctionality1();
}

} // namespace

// Every compiler initialises glslang's process state and every release finalises it, so initialize
// and release calls must pair.
shaderc_compiler_t shaderc_compiler_initialize(void)
{
    glslang::InitializeProcess();
    return new shaderc_compiler;
}

void shaderc_compiler_release(shaderc_compiler_t compiler)
{
    // A null handle is ignored and does not finalise glslang.
    if (!compiler)
        return;
    delete compiler;
    glslang::FinalizeProcess();
}

shaderc_compile_options_t shaderc_compile_options_initialize(void)
{
    return new shaderc_compile_options;
}

void shaderc_compile_options_release(shaderc_compile_options_t options)
{
    delete options;
}

void shaderc_compile_options_set_source_language(shaderc_compile_options_t options,
                                                 shaderc_source_language lang)
{
    // Any language other than HLSL means GLSL.
    options->hlsl = lang == shaderc_source_language_hlsl;
}

// Vulkan 1.0 and SPIR-V 1.0 are the only target this build offers.
void shaderc_compile_options_set_target_env(shaderc_compile_options_t, shaderc_target_env, unsigned int) {}

void shaderc_compile_options_set_hlsl_offsets(shaderc_compile_options_t options, bool hlsl_offsets)
{
    options->hlslOffsets = hlsl_offsets;
}

void shaderc_compile_options_set_hlsl_io_mapping(shaderc_compile_options_t options, bool hlsl_iomap)
{
    options->hlslIoMapping = hlsl_iomap;
}

void shaderc_compile_options_set_hlsl_functionality1(shaderc_compile_options_t options, bool enable)
{
    options->hlslFunctionality1 = enable;
}

void shaderc_compile_options_set_auto_bind_uniforms(shaderc_compile_options_t options, bool auto_bind)
{
    options->autoBind = auto_bind;
}

void shaderc_compile_options_set_auto_map_locations(shaderc_compile_options_t options, bool auto_map)
{
    options->autoMapLocations = auto_map;
}

// The table follows shaderc_uniform_kind's order, so kind indexes it directly:
// shaderc_uniform_kind_buffer, the fourth value, selects EResUbo.
void shaderc_compile_options_set_binding_base(shaderc_compile_options_t options, shaderc_uniform_kind kind,
                                              unsigned int base)
{
    static const glslang::TResourceType resources[] = {
        glslang::EResImage, glslang::EResSampler, glslang::EResTexture,
        glslang::EResUbo,   glslang::EResSsbo,    glslang::EResUav,
    };
    options->bindingBases[resources[kind]] = base;
}

// A null value defines the name with no value; the name is taken by length, so it need not be
// null-terminated.
void shaderc_compile_options_add_macro_definition(shaderc_compile_options_t options, const char* name,
                                                  size_t name_length, const char* value, size_t value_length)
{
    options->macros[std::string(name, name_length)] = value ? std::string(value, value_length) : "";
}

void shaderc_compile_options_set_include_callbacks(shaderc_compile_options_t options,
                                                   shaderc_include_resolve_fn resolver,
                                                   shaderc_include_result_release_fn result_releaser,
                                                   void* user_data)
{
    options->resolve = resolver;
    options->release = result_releaser;
    options->includeUserData = user_data;
}

// Returns a result in every case, which the caller frees with shaderc_result_release; status tells
// how far it got: invalid stage, compilation error from parse or link, or internal error when HLSL
// legalisation rejects glslang's output.
shaderc_compilation_result_t
shaderc_compile_into_spv(const shaderc_compiler_t, const char* source_text, size_t source_text_size,
                         shaderc_shader_kind shader_kind, const char* input_file_name,
                         const char* entry_point_name, const shaderc_compile_options_t additional_options)
{
    auto* result = new shaderc_compilation_result;
    // Null options compile with every default: GLSL input, no macros, no include callbacks, no
    // binding shifts.
    static const shaderc_compile_options defaults;
    const shaderc_compile_options& options = additional_options ? *additional_options : defaults;
    const EShLanguage stage = StageOf(shader_kind);
    if (stage == EShLangCount)
        return Failed(result, shaderc_compilation_status_invalid_stage, "unsupported shader stage");

    glslang::TShader shader(stage);
    const int length = static_cast<int>(source_text_size);
    // One source string with its explicit length, so source_text need not end in a null;
    // input_file_name names it in messages.
    shader.setStringsWithLengthsAndNames(&source_text, &length, &input_file_name, 1);
    // The preamble string must live until parse, which reads it through the pointer setPreamble
    // keeps.
    const std::string preamble = Preamble(options);
    shader.setPreamble(preamble.c_str());
    shader.setEntryPoint(entry_point_name);
    Configure(shader, options, stage);
    CallbackIncluder includer(options);
    const EShMessages rules = Rules(options);
    // Default version 110, no profile, not forward-compatible, version not forced.
    if (!shader.parse(GetDefaultResources(), 110, ENoProfile, false, false, rules, includer))
        return Failed(result, shaderc_compilation_status_compilation_error, shader.getInfoLog());

    glslang::TProgram program;
    program.addShader(&shader);
    // mapIO applies the binding shifts and location mapping configured earlier, and runs only
    // after a successful link.
    if (!program.link(EShMsgDefault) || !program.mapIO())
        return Failed(result, shaderc_compilation_status_compilation_error,
                      std::string(shader.getInfoLog()) + program.getInfoLog());

    spv::SpvBuildLogger logger;
    glslang::SpvOptions spvOptions;
    // glslang's own optimiser is off; for HLSL, SPIRV-Tools' legalisation below does that work
    // instead.
    spvOptions.disableOptimizer = true;
    glslang::GlslangToSpv(*program.getIntermediate(stage), result->words, &logger, &spvOptions);
    // Even on success the messages carry any warnings from the parse log and the SPIR-V builder.
    result->messages = std::string(shader.getInfoLog()) + logger.getAllMessages();
    std::string legaliserMessages;
    // GLSL input skips legalisation; its words go out as glslang wrote them.
    if (options.hlsl && !Legalise(result->words, legaliserMessages))
        return Failed(result, shaderc_compilation_status_internal_error,
                      "compilation succeeded but legalising its SPIR-V failed: " + legaliserMessages);
    return result;
}

void shaderc_result_release(shaderc_compilation_result_t result)
{
    delete result;
}

size_t shaderc_result_get_length(const shaderc_compilation_result_t result)
{
    // Length in bytes, four per word: 100 words give 400.
    return result->words.size() * sizeof(std::uint32_t);
}

const char* shaderc_result_get_bytes(const shaderc_compilation_result_t result)
{
    // The bytes alias the result's word vector and stay valid until the result is released.
    return reinterpret_cast<const char*>(result->words.data());
}

const char* shaderc_result_get_error_message(const shaderc_compilation_result_t result)
{
    // The pointer stays valid until the result is released.
    return result->messages.c_str();
}

shaderc_compilation_status shaderc_result_get_compilation_status(const shaderc_compilation_result_t result)
{
    return result->status;
}
