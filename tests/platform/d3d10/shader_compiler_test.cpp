// The HLSL compiler and its reflection, without a GPU: constant-buffer packing, bindings,
// signatures, compiler messages, macros and the include callback.
#include "d3d10/compiler/D3D10Compiler.h"
#include "d3d10/gl/ShaderProgram.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

// Owns the result of one compile: the code blob is released when the value goes out of scope, and
// the result starts as E_FAIL so a Compile that never ran reads as a failure.
struct Compiled
{
    HRESULT result = E_FAIL;
    // Stays null when compilation fails, which FailureCarriesTheCompilersMessage checks.
    ID3D10Blob* code = nullptr;
    // Copy of the error blob's text, empty when the compiler gave no blob; tests stream it into
    // failed assertions.
    std::string messages;

    ~Compiled()
    {
        if (code)
            code->Release();
    }
};

// Compiles with no file name and no flags, fills `out`, then copies any error text into
// `out->messages` and releases the error blob at once, so only the code blob outlives the call.
// The size is passed explicitly, so the compiler does not depend on the string's terminator.
void Compile(Compiled* out, const std::string& source, const char* entry, const char* profile,
             ID3D10Include* include = nullptr, const D3D10_SHADER_MACRO* defines = nullptr)
{
    ID3D10Blob* errors = nullptr;
    out->result = D3D10CompileShader(source.data(), source.size(), nullptr, defines, include, entry, profile,
                                     0, &out->code, &errors);
    if (errors)
    {
        // Reading the blob as a C string relies on it ending in exactly one terminator, which
        // ErrorBlobIsTerminatedText checks.
        out->messages = static_cast<const char*>(errors->GetBufferPointer());
        errors->Release();
    }
}

// Scoped reflection of a code blob. A failed reflect is recorded with EXPECT rather than ASSERT,
// so the constructor still returns; the pointer then stays as the call left it, and the destructor
// releases only a non-null one.
struct Reflected
{
    ID3D10ShaderReflection* reflection = nullptr;
    explicit Reflected(ID3D10Blob* code)
    {
        EXPECT_EQ(S_OK, D3D10ReflectShader(code->GetBufferPointer(), code->GetBufferSize(), &reflection));
    }
    ~Reflected()
    {
        if (reflection)
            reflection->Release();
    }
    // Lets `reflection->GetDesc(...)` read like a call on the interface itself.
    ID3D10ShaderReflection* operator->() const { return reflection; }
};

// One expected reflected variable: byte offset from the start of the buffer and size in bytes.
struct Variable
{
    const char* name;
    UINT offset;
    UINT size;
};

struct LayoutCase
{
    const char* what;
    const char* declaration; // one cbuffer named "C"
    const char* reads;       // reads every variable, so that none is left out
    // Expected total size of "C" in bytes, always a whole number of 16-byte registers in the
    // table.
    UINT bufferSize;
    std::vector<Variable> variables;
};

// Direct3D packs into 16-byte registers: nothing straddles a register boundary; matrices,
// arrays, array elements and structs start on a new register; what follows an array or a matrix
// may use the rest of its last register, what follows a struct may not.
const LayoutCase layoutCases[] = {
    {"scalars after vectors",
     "cbuffer C { float3 a; float b; float2 c; float d; float e; float4 f; };",
     "a.x + b + c.x + d + e + f.x",
     48,
     {{"a", 0, 12}, {"b", 12, 4}, {"c", 16, 8}, {"d", 24, 4}, {"e", 28, 4}, {"f", 32, 16}}},
    {"a float3 that would straddle moves to the next register",
     "cbuffer C { float a; float3 b; float2 c; float3 d; };",
     "a + b.x + c.x + d.x",
     48,
     {{"a", 0, 4}, {"b", 4, 12}, {"c", 16, 8}, {"d", 32, 12}}},
    {"matrices, column-major by default",
     "cbuffer C { float a; float4x4 m; float b; float3x3 n; row_major float4x3 r; };",
     "a + m[0].x + b + n[0].x + r[0].x",
     208,
     {{"a", 0, 4}, {"m", 16, 64}, {"b", 80, 4}, {"n", 96, 44}, {"r", 144, 60}}},
    {"an array of 1024 floats, one register each",
     "cbuffer C { float Random[1024]; float4 after; };",
     "Random[3] + after.x",
     16400,
     {{"Random", 0, 16372}, {"after", 16384, 16}}},
    {"the next scalar uses the rest of the last register of an array or a matrix",
     "cbuffer C { float a[2]; float b; float3x3 n; float t; float2 c[3]; float2 d; };",
     "a[1] + b + n[0].x + t + c[2].x + d.x",
     128,
     {{"a", 0, 20}, {"b", 20, 4}, {"n", 32, 44}, {"t", 76, 4}, {"c", 80, 40}, {"d", 120, 8}}},
    {"a struct starts a register and the next variable starts another",
     "struct S { float3 p; float q; float2 w; }; cbuffer C { float a; S s; float b; };",
     "a + s.q + b",
     64,
     {{"a", 0, 4}, {"s", 16, 24}, {"b", 48, 4}}},
};

// For each case, builds a pixel shader whose return expression reads every variable, then compares
// reflection with the table. In the straddle case, a takes bytes 0..4 and b fits in 4..16, c
// starts register 1 at 16, and d at 24 would cross into the next register, so it moves to 32; 32 +
// 12 rounds up to 48. A float3x3 is three columns, the last one partial, so 16 + 16 + 12 = 44.
// Random[1024] is 1023 × 16 + 4 = 16372.
TEST(ShaderCompiler, ReflectsDirect3DConstantBufferPacking)
{
    for (const LayoutCase& c : layoutCases)
    {
        SCOPED_TRACE(c.what);
        Compiled compiled;
        // The newline keeps the declaration and the entry point apart whatever the declaration
        // ends with.
        Compile(&compiled,
                std::string(c.declaration) + "\nfloat4 psMain() : SV_Target { return " + c.reads + "; }",
                "psMain", "ps_4_0");
        ASSERT_EQ(S_OK, compiled.result) << compiled.messages;
        Reflected reflection(compiled.code);
        D3D10_SHADER_DESC shader;
        ASSERT_EQ(S_OK, reflection->GetDesc(&shader));
        // Every variable is inside "C" and no global is read, so no $Globals buffer may appear.
        ASSERT_EQ(1u, shader.ConstantBuffers);
        ID3D10ShaderReflectionConstantBuffer* buffer = reflection->GetConstantBufferByIndex(0);
        D3D10_SHADER_BUFFER_DESC bufferDesc;
        ASSERT_EQ(S_OK, buffer->GetDesc(&bufferDesc));
        EXPECT_STREQ("C", bufferDesc.Name);
        EXPECT_EQ(c.bufferSize, bufferDesc.Size);
        ASSERT_EQ(c.variables.size(), bufferDesc.Variables);
        // Reflection must list variables in declaration order, the order of the table.
        for (UINT i = 0; i < bufferDesc.Variables; ++i)
        {
            D3D10_SHADER_VARIABLE_DESC v;
            ASSERT_EQ(S_OK, buffer->GetVariableByIndex(i)->GetDesc(&v));
            EXPECT_STREQ(c.variables[i].name, v.Name);
            EXPECT_EQ(c.variables[i].offset, v.StartOffset) << v.Name;
            EXPECT_EQ(c.variables[i].size, v.Size) << v.Name;
        }
        // One past the last index must still give an object, because the result is dereferenced
        // unchecked, and GetDesc on it must fail.
        D3D10_SHADER_VARIABLE_DESC missing;
        EXPECT_NE(S_OK, buffer->GetVariableByIndex(bufferDesc.Variables)->GetDesc(&missing));
    }
}

TEST(ShaderCompiler, ListsConstantBuffersTexturesAndSamplersByRegister)
{
    // `g` sits outside any cbuffer and so goes into $Globals, and NeverRead is never read.
    const char* source = R"(
        cbuffer First { float a; };
        cbuffer NeverRead { float4 unused; };
        cbuffer Second { float b; };
        float g;
        Texture2D Diffuse;
        Texture3D Velocity : register(t3);
        Texture2D<int4> Indices;
        SamplerState Linear;
        SamplerState Point : register(s2);
        float4 psMain(float4 p : SV_Position) : SV_Target
        {
            return a + b + g + Diffuse.Sample(Linear, p.xy) + Velocity.Sample(Point, p.xyz)
                 + (float4)Indices.Load(int3(p.xy, 0));
        })";
    Compiled compiled;
    Compile(&compiled, source, "psMain", "ps_4_0");
    ASSERT_EQ(S_OK, compiled.result) << compiled.messages;
    Reflected reflection(compiled.code);
    D3D10_SHADER_DESC shader;
    ASSERT_EQ(S_OK, reflection->GetDesc(&shader));
    // Three buffers: First, Second and $Globals, with the unread one not counted.
    EXPECT_EQ(3u, shader.ConstantBuffers);

    struct Expected
    {
        const char* name;
        D3D10_SHADER_INPUT_TYPE type;
        UINT bindPoint;
        UINT dimension;
    };
    // Registers without a register() are given in order, around those that have one; an unread
    // cbuffer is left out, as Direct3D leaves it out.
    const Expected expected[] = {
        {"First", D3D10_SIT_CBUFFER, 0, 0},    {"Second", D3D10_SIT_CBUFFER, 1, 0},
        {"$Globals", D3D10_SIT_CBUFFER, 2, 0}, {"Diffuse", D3D10_SIT_TEXTURE, 0, 4},
        {"Indices", D3D10_SIT_TEXTURE, 1, 4},  {"Velocity", D3D10_SIT_TEXTURE, 3, 8},
        {"Linear", D3D10_SIT_SAMPLER, 0, 0},   {"Point", D3D10_SIT_SAMPLER, 2, 0},
    };
    // Eight bindings, ordered as in the table: constant buffers, then textures, then samplers,
    // each by register. Diffuse and Indices take t0 and t1 around Velocity's explicit t3, and
    // Linear takes s0 beside Point's s2.
    ASSERT_EQ(std::size(expected), shader.BoundResources);
    for (UINT i = 0; i < shader.BoundResources; ++i)
    {
        D3D10_SHADER_INPUT_BIND_DESC d;
        ASSERT_EQ(S_OK, reflection->GetResourceBindingDesc(i, &d));
        EXPECT_STREQ(expected[i].name, d.Name);
        EXPECT_EQ(expected[i].type, d.Type) << d.Name;
        EXPECT_EQ(expected[i].bindPoint, d.BindPoint) << d.Name;
        EXPECT_EQ(1u, d.BindCount) << d.Name;
        // Dimension is compared only for textures, so the 0 in the other rows is never read.
        if (d.Type == D3D10_SIT_TEXTURE)
        {
            EXPECT_EQ(expected[i].dimension, d.Dimension) << d.Name;
        }
    }
    D3D10_SHADER_INPUT_BIND_DESC d;
    // Index 4 is Indices, the Texture2D<int4>, whose element type must come back as signed
    // integer.
    EXPECT_EQ(S_OK, reflection->GetResourceBindingDesc(4, &d));
    EXPECT_EQ(D3D10_RETURN_TYPE_SINT, d.ReturnType);
    // An index equal to the count must fail instead of reading past the list.
    EXPECT_NE(S_OK, reflection->GetResourceBindingDesc(shader.BoundResources, &d));
}

// Three separate failures: an undeclared name (no code, and the message names it), an entry point
// absent from the source (a non-empty message), and a profile this compiler refuses (E_INVALIDARG,
// with the profile named in the message).
TEST(ShaderCompiler, FailureCarriesTheCompilersMessage)
{
    Compiled compiled;
    Compile(&compiled, "float4 psMain() : SV_Target { return undeclaredThing; }", "psMain", "ps_4_0");
    EXPECT_TRUE(FAILED(compiled.result));
    EXPECT_EQ(nullptr, compiled.code);
    EXPECT_NE(std::string::npos, compiled.messages.find("undeclaredThing")) << compiled.messages;

    Compiled missingEntry;
    Compile(&missingEntry, "float4 psMain() : SV_Target { return 1; }", "gsMain", "ps_4_0");
    EXPECT_TRUE(FAILED(missingEntry.result));
    EXPECT_FALSE(missingEntry.messages.empty());

    Compiled badProfile;
    Compile(&badProfile, "float4 psMain() : SV_Target { return 1; }", "psMain", "ps_5_0");
    EXPECT_EQ(E_INVALIDARG, badProfile.result);
    EXPECT_NE(std::string::npos, badProfile.messages.find("ps_5_0"));
}

TEST(ShaderCompiler, RefusesIntegerConstantsInsideStructsWithAMessage)
{
    // GL keeps each constant buffer as vec4s; integers are stored as floats and reinterpreted
    // where they are read, which is not done inside a struct.
    Compiled compiled;
    Compile(&compiled,
            "struct S { float4 a; int Passes; };\ncbuffer Params { S s; };\n"
            "float4 psMain() : SV_Target { return s.a * (float)s.Passes; }",
            "psMain", "ps_4_0");
    // The message must name both the buffer and the member, so that the offending declaration can
    // be found.
    EXPECT_TRUE(FAILED(compiled.result));
    EXPECT_NE(std::string::npos, compiled.messages.find("Params")) << compiled.messages;
    EXPECT_NE(std::string::npos, compiled.messages.find("Passes")) << compiled.messages;
}

// Calls the compiler directly to reach the raw error blob. The length passed leaves out the
// literal's terminator, so the blob has to add its own: its size must be the text length plus
// exactly one, and the given file name must appear in the text.
TEST(ShaderCompiler, ErrorBlobIsTerminatedText)
{
    ID3D10Blob* code = nullptr;
    ID3D10Blob* errors = nullptr;
    const char source[] = "this is not HLSL";
    ASSERT_TRUE(FAILED(D3D10CompileShader(source, sizeof source - 1, "broken.hlsl", nullptr, nullptr,
                                          "vsMain", "vs_4_0", 0, &code, &errors)));
    ASSERT_NE(nullptr, errors);
    const char* text = static_cast<const char*>(errors->GetBufferPointer());
    EXPECT_EQ(std::strlen(text) + 1, errors->GetBufferSize());
    EXPECT_NE(std::string::npos, std::string(text).find("broken.hlsl")) << text;
    errors->Release();
}

TEST(ShaderCompiler, HonoursMacros)
{
    const char* source = R"(
        cbuffer C { float NAME; };
        float4 psMain() : SV_Target { return NAME * SCALE; })";
    // The list ends with a pair of nulls. NAME is replaced even inside the cbuffer declaration, so
    // reflection sees the macro's value as the variable name.
    const D3D10_SHADER_MACRO defines[] = {{"NAME", "Brightness"}, {"SCALE", "2.0"}, {nullptr, nullptr}};
    Compiled compiled;
    Compile(&compiled, source, "psMain", "ps_4_0", nullptr, defines);
    ASSERT_EQ(S_OK, compiled.result) << compiled.messages;
    Reflected reflection(compiled.code);
    D3D10_SHADER_VARIABLE_DESC v;
    ASSERT_EQ(S_OK, reflection->GetConstantBufferByIndex(0)->GetVariableByIndex(0)->GetDesc(&v));
    EXPECT_STREQ("Brightness", v.Name);
}

// Files in memory, as the engine's handler serves them from the archive; records every call.
class MemoryInclude : public ID3D10Include
{
public:
    // Contents by name, exactly as written in the #include; Open hands out pointers into these
    // strings, so entries must not change while a compile runs.
    std::map<std::string, std::string> files;
    // Every name asked for, in order, including names that were not found.
    std::vector<std::string> opened;
    // The parent pointer from the latest Open of each name.
    std::map<std::string, const void*> parentOf;
    std::map<const void*, std::string> open; // data handed out and not yet closed

    // Records the request before the lookup, so a missing file still shows in `opened` and
    // `parentOf`; a missing name returns E_FAIL and leaves `data` and `bytes` untouched.
    HRESULT Open(D3D10_INCLUDE_TYPE, LPCSTR name, LPCVOID parent, LPCVOID* data, UINT* bytes) override
    {
        opened.push_back(name);
        parentOf[name] = parent;
        auto file = files.find(name);
        if (file == files.end())
            return E_FAIL;
        *data = file->second.data();
        *bytes = static_cast<UINT>(file->second.size());
        // Keyed by the pointer handed out; Close must later hand back that same pointer.
        open[*data] = name;
        return S_OK;
    }

    // Succeeds only for a pointer that is currently open, so closing twice or closing an unknown
    // pointer gives E_FAIL.
    HRESULT Close(LPCVOID data) override { return open.erase(data) == 1 ? S_OK : E_FAIL; }
};

TEST(ShaderCompiler, ResolvesNestedIncludesThroughTheCallback)
{
    MemoryInclude include;
    include.files["Data/common.hlsl"] = "#include \"Data/lib/math.hlsl\"\ncbuffer C { float Scale; };\n";
    include.files["Data/lib/math.hlsl"] = "float Twice(float x) { return 2 * x; }\n";
    const char* source = "#include \"Data/common.hlsl\"\n"
                         "float4 psMain() : SV_Target { return Twice(Scale); }";
    Compiled compiled;
    Compile(&compiled, source, "psMain", "ps_4_0", &include);
    ASSERT_EQ(S_OK, compiled.result) << compiled.messages;

    // Names exactly as written; a nested include gets its parent's bytes.
    EXPECT_EQ((std::vector<std::string>{"Data/common.hlsl", "Data/lib/math.hlsl"}), include.opened);
    // The parent handed to the nested Open is the very pointer that Open returned for common.hlsl,
    // not a copy.
    EXPECT_EQ(include.files["Data/common.hlsl"].data(), include.parentOf["Data/lib/math.hlsl"]);
    EXPECT_TRUE(include.open.empty()) << "every Open is matched by a Close";
    Reflected reflection(compiled.code);
    D3D10_SHADER_VARIABLE_DESC v;
    ASSERT_EQ(S_OK, reflection->GetConstantBufferByIndex(0)->GetVariableByIndex(0)->GetDesc(&v));
    EXPECT_STREQ("Scale", v.Name);
}

// When the inner file is missing, the message names that file, and `open` is empty again, so the
// outer file was closed despite the failure. With no handler at all, the first #include already
// fails, and the outer name is reported.
TEST(ShaderCompiler, FailingIncludeFailsTheCompileNamingTheFile)
{
    MemoryInclude include;
    include.files["Data/outer.hlsl"] = "#include \"Data/missing.hlsl\"\n";
    const char* source = "#include \"Data/outer.hlsl\"\nfloat4 psMain() : SV_Target { return 1; }";
    Compiled compiled;
    Compile(&compiled, source, "psMain", "ps_4_0", &include);
    EXPECT_TRUE(FAILED(compiled.result));
    EXPECT_NE(std::string::npos, compiled.messages.find("Data/missing.hlsl")) << compiled.messages;
    EXPECT_TRUE(include.open.empty());

    Compiled withoutHandler;
    Compile(&withoutHandler, source, "psMain", "ps_4_0");
    EXPECT_TRUE(FAILED(withoutHandler.result));
    EXPECT_NE(std::string::npos, withoutHandler.messages.find("Data/outer.hlsl")) << withoutHandler.messages;
}

// Each case would otherwise expand without end (glslang follows every #include it is given).
TEST(ShaderCompiler, IncludeCyclesAndRunawayDepthFailNamingTheChain)
{
    struct Case
    {
        const char* what;
        std::map<std::string, std::string> files;
        const char* expected;
    };
    // Forty files, each including the next one. The depth limit of 32 is reached long before f39
    // asks for f40, which is not in the map.
    std::map<std::string, std::string> deep;
    for (int i = 0; i < 40; ++i)
        deep["f" + std::to_string(i)] = "#include \"f" + std::to_string(i + 1) + "\"\n";
    // Each chain starts at "memory", the name given to the top-level source, which is compiled
    // without a file name.
    const Case cases[] = {
        {"self", {{"Data/self.hlsl", "#include \"Data/self.hlsl\"\n"}},
         "include cycle: memory -> Data/self.hlsl -> Data/self.hlsl"},
        {"two files", {{"Data/a.hlsl", "#include \"Data/b.hlsl\"\n"}, {"Data/b.hlsl", "#include \"Data/a.hlsl\"\n"}},
         "include cycle: memory -> Data/a.hlsl -> Data/b.hlsl -> Data/a.hlsl"},
        {"deep", deep, "includes nested deeper than 32: memory -> f0 -> f1 -> "},
    };
    for (const Case& c : cases)
    {
        MemoryInclude include;
        include.files = c.files;
        // The deep chain must start at f0. The other cases start at the map's first key in sorted
        // order, which for "two files" is Data/a.hlsl.
        std::string first = c.files.count("f0") ? "f0" : c.files.begin()->first;
        std::string source = "#include \"" + first + "\"\nfloat4 psMain() : SV_Target { return 1; }";
        Compiled compiled;
        Compile(&compiled, source.c_str(), "psMain", "ps_4_0", &include);
        // Exactly E_FAIL, not just any failing code.
        EXPECT_EQ(E_FAIL, compiled.result) << c.what;
        EXPECT_NE(std::string::npos, compiled.messages.find(c.expected)) << c.what << ": " << compiled.messages;
        // Every file opened before the error was closed.
        EXPECT_TRUE(include.open.empty()) << c.what;
    }
}

// The same file may be included twice side by side, or by two files: only an open file is a cycle.
TEST(ShaderCompiler, RepeatedIncludeThatIsNoCycleCompiles)
{
    MemoryInclude include;
    // The guard means One is defined only once, however often the file is read.
    include.files["Data/guarded.hlsl"] = "#ifndef GUARDED\n#define GUARDED\nfloat One() { return 1; }\n#endif\n";
    include.files["Data/user.hlsl"] = "#include \"Data/guarded.hlsl\"\n";
    // guarded.hlsl is opened three times: at the top, inside user.hlsl, and at the top again. Each
    // time none of its earlier openings is still open, so no cycle may be reported.
    const char* source = "#include \"Data/guarded.hlsl\"\n#include \"Data/user.hlsl\"\n#include \"Data/guarded.hlsl\"\n"
                         "float4 psMain() : SV_Target { return One(); }";
    Compiled compiled;
    Compile(&compiled, source, "psMain", "ps_4_0", &include);
    EXPECT_EQ(S_OK, compiled.result) << compiled.messages;
}

TEST(ShaderCompiler, InputSignatureBySemantic)
{
    const char* source = R"(
        struct VSIn
        {
            float3 pos : Position;
            float2 uv : TexCoord1;
            uint4 bones : BLENDINDICES;
            float4x4 world : World;
            uint instance : SV_InstanceID;
        };
        float4 vsMain(VSIn i) : SV_Position
        {
            return mul(i.world, float4(i.pos, 1)) + float4(i.uv, 0, 0) + (float4)i.bones + i.instance;
        })";
    Compiled compiled;
    Compile(&compiled, source, "vsMain", "vs_4_0");
    ASSERT_EQ(S_OK, compiled.result) << compiled.messages;
    std::vector<D3D10GL::InputParameter> inputs;
    std::string error;
    // Reads the vertex inputs from the code blob, as the GL layer does, instead of through
    // reflection.
    ASSERT_TRUE(D3D10GL::ReadInputSignature(compiled.code->GetBufferPointer(), compiled.code->GetBufferSize(),
                                            &inputs, &error))
        << error;

    struct Expected
    {
        const char* semantic;
        unsigned index;
        unsigned components;
        D3D10GL::ComponentType type;
    };
    // Semantic names come upper case (Direct3D matches them without regard to case); the
    // matrix is one element per row; the system value is not a vertex input.
    using D3D10GL::ComponentType;
    const Expected expected[] = {
        {"POSITION", 0, 3, ComponentType::Float},    {"TEXCOORD", 1, 2, ComponentType::Float},
        {"BLENDINDICES", 0, 4, ComponentType::UInt}, {"WORLD", 0, 4, ComponentType::Float},
        {"WORLD", 1, 4, ComponentType::Float},       {"WORLD", 2, 4, ComponentType::Float},
        {"WORLD", 3, 4, ComponentType::Float},
    };
    ASSERT_EQ(std::size(expected), inputs.size());
    // Sixteen slots: every location must be below 16 and used only once.
    std::vector<bool> used(16, false);
    for (std::size_t i = 0; i < inputs.size(); ++i)
    {
        EXPECT_EQ(expected[i].semantic, inputs[i].semantic);
        EXPECT_EQ(expected[i].index, inputs[i].semanticIndex) << inputs[i].semantic;
        EXPECT_EQ(expected[i].components, inputs[i].componentCount) << inputs[i].semantic;
        EXPECT_EQ(expected[i].type, inputs[i].componentType) << inputs[i].semantic;
        ASSERT_LT(inputs[i].location, used.size());
        EXPECT_FALSE(used[inputs[i].location]) << "locations are distinct";
        used[inputs[i].location] = true;
    }
    // inputs[3] and inputs[4] are WORLD rows 0 and 1.
    EXPECT_EQ(inputs[4].location, inputs[3].location + 1) << "matrix rows take consecutive locations";

    Reflected reflection(compiled.code);
    D3D10_SHADER_DESC shader;
    ASSERT_EQ(S_OK, reflection->GetDesc(&shader));
    EXPECT_EQ(5u, shader.InputParameters);
    EXPECT_EQ(1u, shader.OutputParameters);
    D3D10_SIGNATURE_PARAMETER_DESC output;
    ASSERT_EQ(S_OK, reflection->GetOutputParameterDesc(0, &output));
    // Reflection reports the output semantic in upper case too.
    EXPECT_STREQ("SV_POSITION", output.SemanticName);
    EXPECT_EQ(D3D10_NAME_POSITION, output.SystemValueType);
}

TEST(ShaderCompiler, RejectsBytesThatAreNotCompiledCode)
{
    // Sixty-four bytes, the first three non-zero and the rest zero.
    const unsigned char junk[64] = {1, 2, 3};
    ID3D10ShaderReflection* reflection = nullptr;
    // The call must fail and must leave the output pointer null.
    EXPECT_EQ(E_INVALIDARG, D3D10ReflectShader(junk, sizeof junk, &reflection));
    EXPECT_EQ(nullptr, reflection);
    std::vector<D3D10GL::InputParameter> inputs;
    std::string error;
    EXPECT_FALSE(D3D10GL::ReadInputSignature(junk, sizeof junk, &inputs, &error));
    EXPECT_FALSE(error.empty());

    Compiled pixel;
    Compile(&pixel, "float4 psMain() : SV_Target { return 1; }", "psMain", "ps_4_0");
    ASSERT_EQ(S_OK, pixel.result);
    // A truncated blob is not code either.
    EXPECT_EQ(E_INVALIDARG, D3D10ReflectShader(pixel.code->GetBufferPointer(),
                                               pixel.code->GetBufferSize() - 4, &reflection));
    D3D10GL::ShaderStage stage;
    // The stage is read from the intact blob's bytes.
    ASSERT_TRUE(
        D3D10GL::ReadShaderStage(pixel.code->GetBufferPointer(), pixel.code->GetBufferSize(), &stage));
    EXPECT_EQ(D3D10GL::ShaderStage::Pixel, stage);
}

} // namespace
