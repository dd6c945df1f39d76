// Compiling in a child process: source that crashes the compiler library ends the child only,
// includes are still opened by this process's handler, and what compiles there is the same code as
// in process.
#include "d3d10/compiler/CompilerProcess.h"

#include "memory_include.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

// Compiled holds one compile's outcome so the child and in-process results can be compared field
// by field. The result starts as E_FAIL, so a Compiled that was never filled in reads as a
// failure.
struct Compiled
{
    HRESULT result = E_FAIL;
    std::string code;
    std::string messages;
};

using CompileFunction = decltype(&D3D10CompileShader);

// Both compile functions are called with the same arguments. Each blob is copied into a string and
// then released, so a Compiled owns no COM references. The default file name is what error
// messages carry, as the "Data/probe.hlsl:3" case below expects.
Compiled Compile(CompileFunction compile, const std::string& source, const char* entry, const char* profile,
                 ID3D10Include* include = nullptr, const char* fileName = "Data/probe.hlsl")
{
    Compiled out;
    ID3D10Blob* code = nullptr;
    ID3D10Blob* errors = nullptr;
    out.result = compile(source.data(), source.size(), fileName, nullptr, include, entry, profile, 0, &code, &errors);
    if (code)
    {
        // The length comes from GetBufferSize, so any zero bytes inside the bytecode are kept.
        out.code.assign(static_cast<const char*>(code->GetBufferPointer()), code->GetBufferSize());
        code->Release();
    }
    if (errors)
    {
        // The messages are read as a C string, so they end at the blob's first zero byte.
        out.messages = static_cast<const char*>(errors->GetBufferPointer());
        errors->Release();
    }
    return out;
}

const char* const kScreenOut = "struct ScreenOut { float4 position : SV_Position; float2 uv : TexCoord; };\n";

TEST(CompilerProcess, SourceThatCrashesTheCompilerEndsOnlyTheChild)
{
    // Each of these dereferences null inside the compiler library.
    const std::string crashing[] = {
        std::string(kScreenOut) +
            "float4 psMain(ScreenOut i, float2 : TEXCOORD1) : SV_Target { return float4(i.uv, 0, 1); }\n",
        "float4 psMain() : SV_Target { return 4.0 ++ 1.0; }\n",
    };
    for (const std::string& source : crashing)
    {
        const Compiled compiled = Compile(D3D10CompileShaderInChild, source, "psMain", "ps_4_0");
        // A crash gets its own HRESULT, hands back no code, and leaves a message saying the
        // process ended, for every source in the list.
        EXPECT_EQ(compiled.result, D3D10GL_E_COMPILER_CRASHED) << source;
        EXPECT_TRUE(compiled.code.empty());
        EXPECT_NE(compiled.messages.find("the compiler process ended"), std::string::npos) << compiled.messages;
    }
}

TEST(CompilerProcess, IncludesAreOpenedHereAndTheCodeIsTheSameAsInProcess)
{
    MemoryInclude files;
    files.files["Data/screen.hlsl"] = std::string(kScreenOut) + "#include \"Data/colour.hlsl\"\n";
    files.files["Data/colour.hlsl"] = "cbuffer Probe { float Gain; };\nfloat3 Colour() { return float3(Gain, 0, 0); }\n";
    const std::string source = "#include \"Data/screen.hlsl\"\n"
                               "float4 psMain(ScreenOut i) : SV_Target { return float4(Colour(), 1); }\n";

    // Both includes are served from MemoryInclude, and screen.hlsl itself includes colour.hlsl, so
    // the nested include also goes through this process's handler.
    const Compiled child = Compile(D3D10CompileShaderInChild, source, "psMain", "ps_4_0", &files);
    // This check runs before the in-process compile uses the same MemoryInclude, so any open it
    // counts can only come from the child path.
    EXPECT_EQ(files.open, 0) << "every include opened for the child was closed";
    const Compiled here = Compile(D3D10CompileShader, source, "psMain", "ps_4_0", &files);
    ASSERT_EQ(child.result, S_OK) << child.messages;
    // Byte-for-byte equality of the bytecode, and of the messages on the next line, so warnings
    // must match as well as code.
    EXPECT_EQ(child.code, here.code);
    EXPECT_EQ(child.messages, here.messages);
}

TEST(CompilerProcess, ErrorsComeBackNamingTheFileAndLine)
{
    MemoryInclude files;
    const struct
    {
        const char* what;
        std::string source;
        const char* profile;
        const char* expected;
    } cases[] = {
        {"an error in the file", "float4 psMain() : SV_Target\n{\n    return undeclared;\n}\n", "ps_4_0",
         "Data/probe.hlsl:3"},
        {"a missing include", "#include \"Data/missing.hlsl\"\n", "ps_4_0",
         "failed to open include file 'Data/missing.hlsl'"},
        {"an unknown profile", "float4 psMain() : SV_Target { return 0; }\n", "ps_5_0", "unknown or unsupported profile"},
    };
    for (const auto& c : cases)
    {
        const Compiled compiled = Compile(D3D10CompileShaderInChild, c.source, "psMain", c.profile, &files);
        EXPECT_TRUE(FAILED(compiled.result)) << c.what;
        // Each case must fail as an ordinary compile error; a crash code here would mean the child
        // died instead of reporting.
        EXPECT_NE(compiled.result, D3D10GL_E_COMPILER_CRASHED) << c.what;
        EXPECT_NE(compiled.messages.find(c.expected), std::string::npos) << c.what << ": " << compiled.messages;
    }
}

} // namespace
