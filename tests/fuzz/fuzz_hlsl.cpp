// Fuzz target: HLSL sources with includes, compiled as the engine compiles a program (each entry
// point the source names, its includes served through the compiler's include callback) and the
// compiled code reflected. Compiling must succeed or fail with a message; never crash or hang.
//
// An input is the main source, then any number of included files, each after a line
// "//--- NAME" that names it (so a seed reads as the shader files it stands for).
// Each input gets at most 10 s and 2 GB (the limits are added to libFuzzer's arguments unless
// given): the compiler itself has no bound on what a preprocessor loop may expand to.
#include "../platform/d3d10/memory_include.h" // the files of one input; every Open meets one Close
#include "d3d10/compiler/D3D10Compiler.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace
{

constexpr std::string_view kFileMarker = "\n//--- ";

// The main source; the included files go into `include`.
std::string Split(std::string_view input, MemoryInclude& include)
{
    size_t marker = input.find(kFileMarker);
    std::string main(input.substr(0, marker));
    while (marker != std::string_view::npos)
    {
        size_t nameStart = marker + kFileMarker.size();
        size_t nameEnd = input.find('\n', nameStart);
        if (nameEnd == std::string_view::npos)
            break;
        size_t next = input.find(kFileMarker, nameEnd);
        include.files[std::string(input.substr(nameStart, nameEnd - nameStart))] = std::string(
            input.substr(nameEnd + 1, next == std::string_view::npos ? next : next - nameEnd - 1));
        marker = next;
    }
    return main;
}

void CompileAndReflect(const std::string& source, MemoryInclude& include, const char* entry,
                       const char* profile)
{
    ID3D10Blob* code = nullptr;
    ID3D10Blob* errors = nullptr;
    HRESULT result = D3D10CompileShader(source.data(), source.size(), "main.hlsl", nullptr, &include, entry,
                                        profile, 0, &code, &errors);
    if (FAILED(result) && (code || !errors))
        __builtin_trap(); // a failure always says why, and leaves no code
    if (include.open != 0)
        __builtin_trap();
    if (errors)
        errors->Release();
    if (!code)
        return;
    ID3D10ShaderReflection* reflection = nullptr;
    if (FAILED(D3D10ReflectShader(code->GetBufferPointer(), code->GetBufferSize(), &reflection)))
        __builtin_trap(); // what the compiler made, reflection reads
    D3D10_SHADER_DESC desc{};
    reflection->GetDesc(&desc);
    D3D10_SHADER_BUFFER_DESC buffer{};
    for (UINT b = 0; b < desc.ConstantBuffers; ++b)
    {
        ID3D10ShaderReflectionConstantBuffer* constants = reflection->GetConstantBufferByIndex(b);
        constants->GetDesc(&buffer);
        D3D10_SHADER_VARIABLE_DESC variable{};
        for (UINT v = 0; v < buffer.Variables; ++v)
            constants->GetVariableByIndex(v)->GetDesc(&variable);
    }
    reflection->Release();
    code->Release();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static std::vector<char*> arguments(*argv, *argv + *argc);
    static char timeout[] = "-timeout=10", memory[] = "-rss_limit_mb=2048";
    auto given = [&](const char* flag)
    {
        for (int i = 1; i < *argc; ++i)
            if (std::strncmp((*argv)[i], flag, std::strlen(flag)) == 0)
                return true;
        return false;
    };
    if (!given("-timeout="))
        arguments.insert(arguments.begin() + 1, timeout);
    if (!given("-rss_limit_mb="))
        arguments.insert(arguments.begin() + 1, memory);
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryInclude include;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string source = Split(input, include);
    const struct
    {
        const char* entry;
        const char* profile;
    } stages[] = {{"vsMain", "vs_4_0"}, {"gsMain", "gs_4_0"}, {"psMain", "ps_4_0"}};
    bool compiled = false;
    for (const auto& stage : stages)
        if (input.find(stage.entry) != std::string_view::npos)
        {
            CompileAndReflect(source, include, stage.entry, stage.profile);
            compiled = true;
        }
    if (!compiled)
        CompileAndReflect(source, include, "psMain", "ps_4_0");
    return 0;
}
