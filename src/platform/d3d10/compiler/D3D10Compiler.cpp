// D3D10CompileShader on glslang's HLSL front end (through libshaderc): HLSL to SPIR-V with
// register-based bindings and semantic strings kept, and constant buffers laid out as Direct3D
// lays them out (ShaderPacking.h).
// Does not: optimise (the GL driver does) or honour compiler flags.
#include "D3D10Compiler.h"
#include "ShaderBindings.h"
#include "ShaderBlob.h"
#include "ShaderDynamicComponents.h"
#include "ShaderIntegerConstants.h"
#include "ShaderPacking.h"

#include <shaderc/shaderc.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

using namespace D3D10GL;

namespace
{

bool StageOfProfile(LPCSTR profile, ShaderStage* stage, shaderc_shader_kind* kind)
{
    struct Profile
    {
        const char* name;
        ShaderStage stage;
        shaderc_shader_kind kind;
    };
    static const Profile profiles[] = {
        {"vs_4_0", ShaderStage::Vertex, shaderc_vertex_shader},
        {"gs_4_0", ShaderStage::Geometry, shaderc_geometry_shader},
        {"ps_4_0", ShaderStage::Pixel, shaderc_fragment_shader},
    };
    for (const Profile& p : profiles)
        if (profile && std::strcmp(profile, p.name) == 0)
        {
            *stage = p.stage;
            *kind = p.kind;
            return true;
        }
    return false;
}

// One compiler for the process: creating it initialises glslang, which is not cheap, and a
// compiler may be used for any number of compilations.
shaderc_compiler_t Compiler()
{
    static std::unique_ptr<shaderc_compiler, decltype(&shaderc_compiler_release)> compiler(
        shaderc_compiler_initialize(), &shaderc_compiler_release);
    return compiler.get();
}

// Deeper than any sane shader library nests; beyond it something is including itself by another name.
constexpr size_t MaxIncludeDepth = 32;

// Bridges glslang's include requests to ID3D10Include. Each result owns the name and, on
// failure, the message; the file's bytes stay the handler's until Close.
// glslang follows every #include it is given, so a file that includes itself (directly or through
// others) would be expanded until memory runs out: cycles and runaway depth are refused here.
class IncludeBridge
{
public:
    IncludeBridge(ID3D10Include* handler, const char* mainName) : handler(handler), chain{mainName} {}

    static shaderc_include_result* Resolve(void* self, const char* requested, int type,
                                           const char* requesting, size_t depth)
    {
        return static_cast<IncludeBridge*>(self)->Open(requested, type, requesting, depth);
    }

    static void Release(void* self, shaderc_include_result* result)
    {
        static_cast<IncludeBridge*>(self)->Close(result);
    }

private:
    struct Opened
    {
        shaderc_include_result result{};
        std::string name;
        std::string message;
        LPCVOID data = nullptr; // the handler's bytes, null when the open failed
    };

    shaderc_include_result* Open(const char* requested, int type, const char* requesting, size_t depth)
    {
        auto opened = std::make_unique<Opened>();
        opened->name = requested;
        // depth is 1 for an include in the main source: the chain keeps the main source and the
        // depth - 1 includes open above this one; what lay deeper was closed before this request.
        chain.resize(std::min(chain.size(), depth));
        if (std::find(chain.begin(), chain.end(), opened->name) != chain.end())
            return Fail(std::move(opened), "include cycle: " + ChainTo(requested));
        if (depth > MaxIncludeDepth)
            return Fail(std::move(opened), "includes nested deeper than " + std::to_string(MaxIncludeDepth) +
                                               ": " + ChainTo(requested));
        // Direct3D hands the handler the bytes of the including file (null for the main source).
        auto parent = parentData.find(requesting);
        LPCVOID parentBytes = parent != parentData.end() ? parent->second : nullptr;
        LPCVOID data = nullptr;
        UINT bytes = 0;
        D3D10_INCLUDE_TYPE includeType =
            type == shaderc_include_type_standard ? D3D10_INCLUDE_SYSTEM : D3D10_INCLUDE_LOCAL;
        if (!handler)
            return Fail(std::move(opened), std::string("no include handler to open '") + requested + "'");
        if (FAILED(handler->Open(includeType, requested, parentBytes, &data, &bytes)))
            return Fail(std::move(opened), std::string("failed to open include file '") + requested + "'");
        opened->data = data;
        parentData[opened->name] = data;
        chain.push_back(opened->name);
        opened->result.source_name = opened->name.c_str();
        opened->result.source_name_length = opened->name.size();
        opened->result.content = static_cast<const char*>(data);
        opened->result.content_length = bytes;
        opened->result.user_data = opened.get();
        return &opened.release()->result;
    }

    shaderc_include_result* Fail(std::unique_ptr<Opened> opened, std::string message)
    {
        // An empty source name tells shaderc that the content is an error message.
        opened->message = std::move(message);
        opened->result.source_name = "";
        opened->result.content = opened->message.c_str();
        opened->result.content_length = opened->message.size();
        opened->result.user_data = opened.get();
        return &opened.release()->result;
    }

    void Close(shaderc_include_result* result)
    {
        std::unique_ptr<Opened> opened(static_cast<Opened*>(result->user_data));
        if (opened->data)
            handler->Close(opened->data);
    }

    std::string ChainTo(const char* requested) const
    {
        std::string text;
        for (const std::string& name : chain)
            text += name + " -> ";
        return text + requested;
    }

    ID3D10Include* handler;
    std::unordered_map<std::string, LPCVOID> parentData; // include name -> its bytes while open
    std::vector<std::string> chain;                      // the main source, then each open include
};

using Options = std::unique_ptr<shaderc_compile_options, decltype(&shaderc_compile_options_release)>;

Options MakeOptions(const D3D10_SHADER_MACRO* defines, IncludeBridge* includes)
{
    Options options(shaderc_compile_options_initialize(), &shaderc_compile_options_release);
    shaderc_compile_options_t o = options.get();
    shaderc_compile_options_set_source_language(o, shaderc_source_language_hlsl);
    shaderc_compile_options_set_target_env(o, shaderc_target_env_vulkan, shaderc_env_version_vulkan_1_0);
    // Direct3D's cbuffer packing, registers as bindings, semantics as decorations.
    shaderc_compile_options_set_hlsl_offsets(o, true);
    shaderc_compile_options_set_hlsl_io_mapping(o, true);
    shaderc_compile_options_set_hlsl_functionality1(o, true);
    shaderc_compile_options_set_auto_bind_uniforms(o, true);
    shaderc_compile_options_set_auto_map_locations(o, true);
    shaderc_compile_options_set_binding_base(o, shaderc_uniform_kind_buffer, ConstantBufferBindingBase);
    shaderc_compile_options_set_binding_base(o, shaderc_uniform_kind_texture, TextureBindingBase);
    shaderc_compile_options_set_binding_base(o, shaderc_uniform_kind_sampler, SamplerBindingBase);
    for (const D3D10_SHADER_MACRO* d = defines; d && d->Name; ++d)
    {
        const char* value = d->Definition ? d->Definition : "";
        shaderc_compile_options_add_macro_definition(o, d->Name, std::strlen(d->Name), value,
                                                     std::strlen(value));
    }
    shaderc_compile_options_set_include_callbacks(o, &IncludeBridge::Resolve, &IncludeBridge::Release,
                                                  includes);
    return options;
}

HRESULT Fail(std::string_view message, ID3D10Blob** errors, HRESULT result)
{
    if (errors)
        *errors = CreateTextBlob(message);
    return result;
}

} // namespace

HRESULT D3D10CompileShader(LPCSTR pSrcData, SIZE_T SrcDataSize, LPCSTR pFileName,
                           const D3D10_SHADER_MACRO* pDefines, ID3D10Include* pInclude, LPCSTR pFunctionName,
                           LPCSTR pProfile, UINT /*Flags*/, ID3D10Blob** ppShader, ID3D10Blob** ppErrorMsgs)
{
    if (ppShader)
        *ppShader = nullptr;
    if (ppErrorMsgs)
        *ppErrorMsgs = nullptr;
    ShaderStage stage;
    shaderc_shader_kind kind;
    if (!pSrcData || !pFunctionName || !ppShader)
        return Fail("D3D10CompileShader: missing source, entry point or output", ppErrorMsgs, E_INVALIDARG);
    if (!StageOfProfile(pProfile, &stage, &kind))
        return Fail(std::string("unknown or unsupported profile '") + (pProfile ? pProfile : "") + "'",
                    ppErrorMsgs, E_INVALIDARG);

    const char* name = pFileName && *pFileName ? pFileName : "memory";
    IncludeBridge includes(pInclude, name);
    Options options = MakeOptions(pDefines, &includes);
    std::unique_ptr<shaderc_compilation_result, decltype(&shaderc_result_release)> result(
        shaderc_compile_into_spv(Compiler(), pSrcData, SrcDataSize, kind, name, pFunctionName, options.get()),
        &shaderc_result_release);

    std::string_view messages = shaderc_result_get_error_message(result.get());
    if (shaderc_result_get_compilation_status(result.get()) != shaderc_compilation_status_success)
        return Fail(messages.empty() ? "compilation failed" : messages, ppErrorMsgs, E_FAIL);

    auto bytes = reinterpret_cast<const std::uint32_t*>(shaderc_result_get_bytes(result.get()));
    std::vector<std::uint32_t> words(bytes,
                                     bytes + shaderc_result_get_length(result.get()) / sizeof(std::uint32_t));
    std::string error;
    StoreIntegerConstantsAsFloats(&words);
    ExtractDynamicComponents(&words);
    if (!ApplyDirect3DPacking(&words, &error))
        return Fail(error, ppErrorMsgs, E_FAIL);
    std::vector<unsigned char> code = PackShaderCode(stage, words.data(), words.size());
    *ppShader = CreateBlob(code.data(), code.size());
    if (ppErrorMsgs && !messages.empty())
        *ppErrorMsgs = CreateTextBlob(messages); // warnings
    return S_OK;
}
