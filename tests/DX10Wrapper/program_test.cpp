// Programs and their reflected parameters: compile errors by stage, #includes from the archive
// root, constants written where reflection says, and stand-alone shaders.
#include "engine_fixture.h"
#include "test_shaders.h"

#include "DX10Wrapper/Drawable.h"
#include "DX10Wrapper/GeometryShader.h"
#include "DX10Wrapper/Program.h"
#include "DX10Wrapper/VertexShader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using namespace EngineTest;

// Source with all three stages. The geometry stage appends one vertex, which is enough to compile;
// the tests make broken variants of it by replacing text.
const char* passThrough = R"(
struct VsOut { float4 position : SV_Position; };
VsOut vsMain(float2 position : Position) { VsOut o; o.position = float4(position, 0, 1); return o; }
[maxvertexcount(3)]
void gsMain(triangle VsOut input[3], inout TriangleStream<VsOut> stream) { stream.Append(input[0]); }
float4 psMain(VsOut input) : SV_Target { return float4(1, 1, 1, 1); }
)";

// Drops the two-letter stage prefix from the first occurrence of the name, so "vsMain" becomes
// "unusedMain" and the compiler no longer finds that entry point. If the name is absent, find
// gives npos and replace throws std::out_of_range.
std::string Without(std::string source, const std::string& entryPoint)
{
    size_t at = source.find(entryPoint);
    source.replace(at, entryPoint.size(), "unused" + entryPoint.substr(2));
    return source;
}

TEST(Program, CompileErrorsNameTheFileTheStageAndTheCompilersText)
{
    struct Case
    {
        const char* missing;
        bool geometry;
        const char* stageWords;
    };
    // Only the gsMain case loads with geometry on, because otherwise gsMain is never compiled and
    // its absence would not fail.
    const Case cases[] = {
        {"vsMain", false, " Vertex shader compile error: "},
        {"gsMain", true, " Geometry shader compile error: "},
        {"psMain", false, " Pixel shader compile error: "},
    };
    for (const Case& c : cases)
    {
        ArchiveScope archive{{{"fx/broken.hlsl", Text(Without(passThrough, c.missing))}}};
        std::string message = ThrownMessage([&] { archive.proxy->GetProgram("fx/broken.hlsl", c.geometry); });
        std::string prefix = std::string("fx/broken.hlsl") + c.stageWords;
        EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
        EXPECT_GT(message.size(), prefix.size()) << "the compiler's own text follows: " << message;
        // Each iteration has its own ArchiveScope and proxy, so this count covers only this
        // iteration's failed load.
        EXPECT_EQ(archive.proxy->programs.Count(), 0) << "a failed program is not cached";
    }
}

// Code that compiles but that the device cannot make into a shader (here a constant buffer in a
// register past the last one) must stop the load, naming the file and the entry point.
TEST(Program, ShaderCreationFailuresNameTheFileAndTheEntryPoint)
{
    const char* farBuffer = "cbuffer Far : register(b16) { float4 Value; };\n";
    struct Case
    {
        const char* entryPoint;
        bool geometry;
        const char* uses; // the stage's return value made to read the far buffer
    };
    const Case cases[] = {
        {"vsMain", false, "o.position = float4(position, 0, 1);"},
        {"gsMain", true, "stream.Append(input[0]);"},
        {"psMain", false, "return float4(1, 1, 1, 1);"},
    };
    for (const Case& c : cases)
    {
        std::string source = std::string(farBuffer) + passThrough;
        const std::string use = c.uses;
        // For each stage, a statement that reads Value, so that stage's code really uses the far
        // buffer and compiles into a shader that needs register b16.
        const std::string farUse = c.entryPoint == std::string("vsMain") ? "o.position = Value;"
                                   : c.entryPoint == std::string("gsMain")
                                       ? "VsOut v = input[0]; v.position += Value; stream.Append(v);"
                                       : "return Value;";
        // Each use string occurs once in passThrough, so exactly the chosen stage is changed.
        source.replace(source.find(use), use.size(), farUse);
        ArchiveScope archive{{{"fx/far.hlsl", Text(source)}}};
        std::string message = ThrownMessage([&] { archive.proxy->GetProgram("fx/far.hlsl", c.geometry); });
        EXPECT_EQ(message, std::string("Shader creation failed in fx/far.hlsl:") + c.entryPoint);
    }
    // The same failure through a stand-alone VertexShader, with a message of the same form.
    ArchiveScope archive{
        {{"far.hlsl", Text(std::string(farBuffer) + "float4 vsFar() : SV_Position { return Value; }")}}};
    EXPECT_EQ(ThrownMessage([&] { DX10Wrapper::VertexShader(Device(), "far.hlsl", "vsFar"); }),
              "Shader creation failed in far.hlsl:vsFar");
}

TEST(Program, WithoutAGeometryShaderHasNoGeometryCode)
{
    ArchiveScope archive{{{"p.hlsl", Text(passThrough)}}};
    DX10Wrapper::Program* plain = archive.proxy->GetProgram("p.hlsl", false);
    // With geometry false, both geometry members stay null while vertex and pixel code are both
    // made.
    EXPECT_EQ(plain->geometryCode, nullptr);
    EXPECT_EQ(plain->geometryShader, nullptr);
    EXPECT_NE(plain->vertexCode, nullptr);
    EXPECT_NE(plain->pixelCode, nullptr);
}

TEST(Program, IncludesAreReadFromTheArchiveRootByTheNameAsWritten)
{
    const char* main = R"(
#include "paint.hlsl"
struct VsIn { float2 position : Position; float2 uv : TexCoord; };
struct VsOut { float4 position : SV_Position; };
VsOut vsMain(VsIn input) { VsOut o; o.position = float4(input.position, 0, 1); return o; }
float4 psMain(VsOut input) : SV_Target { return Paint(); }
)";
    // Two files are named paint.hlsl: the root one returns green, the one beside main.hlsl returns
    // red. Green at the centre shows the include resolves from the archive root, not relative to
    // the including file.
    ArchiveScope archive{{{"effects/sea/main.hlsl", Text(main)},
                          {"paint.hlsl", Text("float4 Paint() { return float4(0, 1, 0, 1); }")},
                          {"effects/sea/paint.hlsl", Text("float4 Paint() { return float4(1, 0, 0, 1); }")}}};
    TestTarget target(8, 8);
    target.Clear(0, 0, 0, 0);
    const float screen[4] = {-1, -1, 1, 1};
    // The rectangle -1..1 covers the whole 8 x 8 target, so the centre pixel shows what Paint
    // returned.
    DX10Wrapper::Drawable drawable(screen, "effects/sea/main.hlsl", false);
    drawable.Draw();
    EXPECT_EQ(target.At(4, 4), (Rgba{0, 255, 0, 255}));
}

TEST(Program, AMissingIncludeFailsTheCompileWithAMessageNamingIt)
{
    ArchiveScope archive{{{"main.hlsl", Text(std::string("#include \"lost/common.hlsl\"\n") + passThrough)}}};
    std::string message = ThrownMessage([&] { archive.proxy->GetProgram("main.hlsl", false); });
    // rfind with position 0 returns 0 only when the message starts with the prefix; the missing
    // include fails the vertex-stage compile.
    EXPECT_EQ(message.rfind("main.hlsl Vertex shader compile error: ", 0), 0u) << message;
    EXPECT_NE(message.find("lost/common.hlsl"), std::string::npos) << message;
}

TEST(ShaderConstantBuffers, ValuesLandAtTheReflectedOffsetsAndNeverPastTheirConstant)
{
    // Under HLSL packing, a takes bytes 0-3, b fills the rest of the first 16-byte register (4-15)
    // and c takes the second (16-31), which gives the 32-byte shadow.
    const char* shader = R"(
cbuffer Values : register(b0) { float a; float3 b; float4 c; };
float4 vsMain(float2 position : Position) : SV_Position { return float4(position * a + b.xy + c.xy, 0, 1); }
float4 psMain() : SV_Target { return float4(1, 1, 1, 1); }
)";
    ArchiveScope archive{{{"values.hlsl", Text(shader)}}};
    DX10Wrapper::Program* program = archive.proxy->GetProgram("values.hlsl", false);
    DX10Wrapper::ShaderConstantBuffers constants(Device(), program->vertexCode);
    ASSERT_EQ(constants.buffers.Count(), 1);
    ASSERT_EQ(constants.shadows[0].Count(), 32);
    auto floatAt = [&](int index)
    {
        float value;
        std::memcpy(&value, constants.shadows[0].Data() + 4 * index, 4);
        return value;
    };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(floatAt(i), 0.0f) << "a fresh copy is zero";

    const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // b starts at float index 1, so its three values fill indices 1 to 3.
    constants.SetValue("b", 3, values);
    EXPECT_EQ(floatAt(1), 1.0f);
    EXPECT_EQ(floatAt(3), 3.0f);
    EXPECT_TRUE(constants.dirty[0]);

    constants.SetValue("c", 8, values); // four values fit; the rest would run past the end
    EXPECT_EQ(floatAt(4), 1.0f);
    EXPECT_EQ(floatAt(7), 4.0f);
    // The shadow keeps its 32 bytes: the excess is dropped, and the buffer does not grow.
    EXPECT_EQ(constants.shadows[0].Count(), 32);

    constants.SetValue("a", 2, values); // a write longer than its constant leaves b alone
    EXPECT_EQ(floatAt(0), 1.0f);
    EXPECT_EQ(floatAt(1), 1.0f);
    // SizeOf gives the named constant's size in bytes, and 0 for an unknown name.
    EXPECT_EQ(constants.SizeOf("a"), 4);
    EXPECT_EQ(constants.SizeOf("c"), 16);
    EXPECT_EQ(constants.SizeOf("nothing"), 0);

    // Cleared by hand, so the next three calls can show that they do not set it.
    constants.dirty[0] = false;
    constants.SetValue("nothing", 1, values);
    constants.SetResource("nothing", nullptr);
    constants.SetSampler("nothing", nullptr);
    EXPECT_FALSE(constants.dirty[0]) << "unknown names are ignored";
}

TEST(StandaloneShaders, CompileOneEntryPointAndReflectIt)
{
    ArchiveScope archive{{{"values.hlsl", Text(passThrough)}, {"colour.hlsl", Text(colourShader)}}};
    DX10Wrapper::VertexShader vertex(Device(), "values.hlsl", "vsMain");
    EXPECT_NE(vertex.GetCode(), nullptr);
    DX10Wrapper::GeometryShader geometry(Device(), "values.hlsl", "gsMain");
    EXPECT_NE(geometry.shader, nullptr);
    DX10Wrapper::VertexShader pixelSide(Device(), "colour.hlsl", "vsMain");
    // Reflecting only the vertex entry point finds no constant buffer in colour.hlsl.
    EXPECT_EQ(pixelSide.buffers.Count(), 0) << "the colour constant belongs to the pixel shader only";

    std::string message =
        ThrownMessage([&] { DX10Wrapper::VertexShader(Device(), "values.hlsl", "vsMissing"); });
    // A missing entry point in a stand-alone shader gives this message form, not the per-stage
    // form Program uses.
    EXPECT_EQ(message.rfind("Shader compile error in values.hlsl:vsMissing: ", 0), 0u) << message;
}

} // namespace
