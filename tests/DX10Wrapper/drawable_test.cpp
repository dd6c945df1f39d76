// Drawables on the real device: the screen rectangle's orientation, parameters on every stage,
// what is bound and uploaded per draw, and drawing another mesh.
#include "engine_fixture.h"
#include "recording_device.h"
#include "test_shaders.h"

#include "DX10Wrapper/Drawable.h"
#include "DX10Wrapper/Program.h"
#include "DX10Wrapper/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{

using namespace EngineTest;
using DX10Wrapper::Drawable;

// Corners -1, -1 and 1, 1, which the tests expect to cover the whole 16 x 16 target.
const float fullScreen[4] = {-1, -1, 1, 1};

// colour.hlsl with its colour one vector further into the buffer.
const std::string paddedColourShader = passThroughVertices + R"(
cbuffer Paint : register(b0) { float4 pad; float4 colour; };
float4 psMain(VsOut input) : SV_Target { return colour + pad * 0; }
)";

// Each test gets an archive holding the five shaders under the names the Drawable constructors
// load, plus a 16 x 16 target cleared to transparent black before the test runs.
class Drawables : public ::testing::Test
{
protected:
    ArchiveScope archive{{{"colour.hlsl", Text(colourShader)},
                          {"uv.hlsl", Text(uvShader)},
                          {"red.hlsl", Text(redGeometryShader)},
                          {"textures.hlsl", Text(twoTextureShader)},
                          {"padded.hlsl", Text(paddedColourShader)}}};
    TestTarget target{16, 16};

    void SetUp() override { target.Clear(0, 0, 0, 0); }
};

// A 1 x 1 texture of one colour.
struct SolidTexture
{
    // The texture object owns the view that View returns, so the SolidTexture must outlive every
    // draw that uses it.
    explicit SolidTexture(std::array<unsigned char, 4> rgba)
    {
        Vesk::Array<Vesk::Surface> levels;
        levels.Add(Vesk::Surface{1, 1, 4, rgba.data()});
        texture = std::make_unique<DX10Wrapper::Texture2D>(Device(), DXGI_FORMAT_R8G8B8A8_UNORM, levels);
    }
    ID3D10ShaderResourceView* View() { return texture->GetResourceView(); }
    std::unique_ptr<DX10Wrapper::Texture2D> texture;
};

// Point filtering with clamping gives each pixel an unblended texel; the caller releases the
// sampler.
ID3D10SamplerState* PointSampler()
{
    D3D10_SAMPLER_DESC desc{};
    desc.Filter = D3D10_FILTER_MIN_MAG_MIP_POINT;
    desc.AddressU = desc.AddressV = desc.AddressW = D3D10_TEXTURE_ADDRESS_CLAMP;
    desc.ComparisonFunc = D3D10_COMPARISON_NEVER;
    desc.MaxLOD = D3D10_FLOAT32_MAX;
    ID3D10SamplerState* sampler = nullptr;
    D3D()->CreateSamplerState(&desc, &sampler);
    return sampler;
}

TEST_F(Drawables, ScreenRectangleHasTextureOriginAtTheTopLeft)
{
    Drawable drawable(fullScreen, "uv.hlsl", false);
    // Six vertices: the rectangle is drawn as two triangles.
    EXPECT_EQ(drawable.mesh->vertexCount, 6);
    drawable.Draw();
    // Pixel centres sit half a pixel in: u, v = 1/32 at the top left, 31/32 at the bottom right.
    EXPECT_TRUE(Near(target.At(0, 0), Rgba{8, 8, 0, 255}, 2)) << target.At(0, 0);
    // 255 / 32 is about 8 and 255 * 31 / 32 about 247, within 2; u grows to the right and v grows
    // downward.
    EXPECT_TRUE(Near(target.At(15, 0), Rgba{247, 8, 0, 255}, 2)) << target.At(15, 0);
    EXPECT_TRUE(Near(target.At(15, 15), Rgba{247, 247, 0, 255}, 2)) << target.At(15, 15);
}

TEST_F(Drawables, AConstantSetTwiceBeforeADrawIsUploadedOnceWithTheSecondValue)
{
    RecordingScope recorder(Device());
    Drawable drawable(fullScreen, "colour.hlsl", false);
    const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1};
    drawable.SetFloats("colour", 4, red);
    drawable.SetFloats("colour", 4, green);
    // Clears the counts left over from construction and the two sets, so only the draw's own
    // uploads are counted.
    recorder->Forget();
    drawable.Draw();
    EXPECT_EQ(recorder->uploads, 1);
    EXPECT_EQ(target.At(8, 8), (Rgba{0, 255, 0, 255}));

    recorder->Forget();
    drawable.Draw();
    // Setting the value the buffer already holds does not count as a change.
    drawable.SetFloats("colour", 4, green);
    drawable.Draw();
    EXPECT_EQ(recorder->uploads, 0) << "nothing changed, nothing uploaded";
}

TEST_F(Drawables, TexturesAtT0AndT3AreBoundAtThoseSlotsOnlyAndStayUntilReplaced)
{
    RecordingScope recorder(Device());
    SolidTexture red({255, 0, 0, 255}), blue({0, 0, 255, 255});
    ID3D10SamplerState* sampler = PointSampler();
    Drawable drawable(fullScreen, "textures.hlsl", false);
    drawable.SetTexture("first", red.View());
    drawable.SetTexture("second", blue.View());
    drawable.SetSampler("pointSampler", sampler);
    drawable.Draw();
    auto bound = recorder->resourceCalls;
    std::sort(bound.begin(), bound.end(), [](auto& a, auto& b) { return a.start < b.start; });
    // Sorted because the order of the calls is not checked; two calls of one slot each, at 0 and
    // 3, and not one call spanning slots 0 to 3.
    EXPECT_EQ(bound, (std::vector<StageCall>{{2, 0, 1}, {2, 3, 1}}));

    target.Clear(0, 0, 0, 0);
    drawable.Draw(); // unbound after the first draw, bound again from what was set
    // Red and blue sampled together give 255, 0, 255.
    EXPECT_EQ(target.At(8, 8), (Rgba{255, 0, 255, 255}));
    sampler->Release();
}

TEST_F(Drawables, WithoutAGeometryShaderOnlyTwoStagesAreBoundAndTheGeometryStageIsCleared)
{
    RecordingScope recorder(Device());
    // The last argument true gives this drawable geometry constants, and the false one below gives
    // none.
    Drawable red(fullScreen, "red.hlsl", true);
    Drawable green(fullScreen, "colour.hlsl", false);
    ASSERT_NE(red.geometryConstants, nullptr);
    EXPECT_EQ(green.geometryConstants, nullptr);
    const float greenColour[4] = {0, 1, 0, 1};
    green.SetFloats("colour", 4, greenColour);
    red.Draw();
    EXPECT_EQ(target.At(8, 8), (Rgba{255, 0, 0, 255}));

    recorder->Forget();
    green.Draw();
    EXPECT_EQ(target.At(8, 8), (Rgba{0, 255, 0, 255}));
    ASSERT_FALSE(recorder->geometryShaders.empty());
    // The last geometry shader set during green's draw is null, so red's geometry shader does not
    // stay bound.
    EXPECT_EQ(recorder->geometryShaders.back(), nullptr);
    for (const StageCall& call : recorder->constantBufferCalls)
        EXPECT_NE(call.stage, 1) << "the geometry stage's buffers are left alone";
}

TEST_F(Drawables, AStageWithoutConstantBuffersBindsAnEmptyListAndUnbindsNothing)
{
    RecordingScope recorder(Device());
    Drawable drawable(fullScreen, "uv.hlsl", false);
    drawable.Draw();
    // One call with a count of 0 for each of stages 0 and 2, and no clearing calls after them.
    EXPECT_EQ(recorder->constantBufferCalls, (std::vector<StageCall>{{0, 0, 0}, {2, 0, 0}}));
}

// Registers decide where buffers go, whatever their order in the reflection: here the pixel
// stage's only buffer sits at b2, and its colour arrives.
TEST_F(Drawables, ConstantBuffersAreBoundAtTheirRegisters)
{
    const std::string shader = passThroughVertices + R"(
cbuffer Tint : register(b2) { float4 tint; };
cbuffer Paint : register(b0) { float4 colour; };
float4 psMain(VsOut input) : SV_Target { return colour + tint; }
)";
    ArchiveScope registers{{{"registers.hlsl", Text(shader)}}};
    RecordingScope recorder(Device());
    Drawable drawable(fullScreen, "registers.hlsl", false);
    // Blue has alpha 0, so colour plus tint is 255, 0, 255 with alpha 1.
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 0};
    drawable.SetFloats("colour", 4, red);
    drawable.SetFloats("tint", 4, blue);
    drawable.Draw();
    EXPECT_EQ(target.At(8, 8), (Rgba{255, 0, 255, 255}));
    // Stage 0 has no buffers; the pixel stage gets slots 0 to 2 bound in one call and the same
    // range cleared afterwards.
    EXPECT_EQ(recorder->constantBufferCalls, (std::vector<StageCall>{{0, 0, 0}, {2, 0, 3}, {2, 0, 3}}))
        << "b0 to b2 in one call, with nothing at b1, then all three cleared";
}

// Every stage ignores the constants it lacks, but a name that no stage has is a typo or a renamed
// constant: the program says so once, naming itself and the name.
TEST_F(Drawables, ANameNoStageDeclaresIsReportedOncePerProgram)
{
    Drawable drawable(fullScreen, "colour.hlsl", false);
    Drawable another(fullScreen, "colour.hlsl", false);
    const float red[4] = {1, 0, 0, 1};
    testing::internal::CaptureStderr();
    drawable.SetFloats("colour", 4, red); // the pixel stage's alone: no word
    drawable.SetFloats("color", 4, red);
    drawable.SetFloats("color", 4, red);
    // Another drawable of colour.hlsl setting "color" adds no second line, so the once-only rule
    // holds across both drawables.
    another.SetFloats("color", 4, red);
    drawable.SetFloat("size", 2);
    // A compiler drops the textures and samplers a shader does not read: their names prove nothing.
    drawable.SetTexture("picture", nullptr);
    drawable.SetSampler("pointSampler", nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "colour.hlsl: no stage declares the parameter \"color\"; setting it changes nothing\n"
                    "colour.hlsl: no stage declares the parameter \"size\"; setting it changes nothing\n");
    // Names are kept in the order they were first reported: color, then size.
    ASSERT_EQ(drawable.program->undeclared.Count(), 2);
    EXPECT_EQ(std::string(drawable.program->undeclared[0].CStr()), "color");
}

TEST_F(Drawables, DrawingAnotherMeshUsesThisPassAndMakesThatMeshItsOwnInputLayout)
{
    RecordingScope recorder(Device());
    Drawable drawable(fullScreen, "colour.hlsl", false);
    const float blue[4] = {0, 0, 1, 1};
    drawable.SetFloats("colour", 4, blue);
    drawable.Draw();
    recorder->Forget();

    DX10Wrapper::Mesh rightHalf(Device());
    // Six vertices of x, y, u, v cover x from 0 to 1, the right half of the target.
    const std::vector<float> vertices = {0, -1, 0, 0, 0, 1, 0, 0, 1, 1,  0, 0,
                                         0, -1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 0};
    rightHalf.AddVertexElement("POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0); // semantics match in any case
    rightHalf.AddVertexElement("texcoord", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 8);
    // 24 floats, 96 bytes, read as 6 vertices of 16 bytes, with position at offset 0 and texcoord
    // at offset 8.
    rightHalf.SetVertexBuffer(0, vertices.data(), 16, 6);
    target.Clear(0, 0, 0, 0);
    drawable.Draw(&rightHalf);
    // The pass builds exactly one input layout, for the new mesh.
    EXPECT_EQ(recorder->inputLayoutsCreated, 1);
    EXPECT_EQ(target.At(12, 8), (Rgba{0, 0, 255, 255}));
    // Pixel 12 lies in the right half and is painted blue; pixel 3 keeps the cleared value.
    EXPECT_EQ(target.At(3, 8), (Rgba{0, 0, 0, 0}));
}

// Names are looked up once per drawable and remembered by the address of their text.
TEST_F(Drawables, ANameBufferReusedForAnotherNameSetsThatName)
{
    SolidTexture red({255, 0, 0, 255}), blue({0, 0, 255, 255});
    ID3D10SamplerState* sampler = PointSampler();
    Drawable drawable(fullScreen, "textures.hlsl", false);
    char name[16] = "first";
    drawable.SetTexture(name, red.View());
    // The same buffer now spells another name; magenta below shows that both textures reached
    // their own names.
    std::strcpy(name, "second");
    drawable.SetTexture(name, blue.View());
    std::strcpy(name, "pointSampler");
    drawable.SetSampler(name, sampler);
    drawable.Draw();
    EXPECT_EQ(target.At(8, 8), (Rgba{255, 0, 255, 255}));
    sampler->Release();
}

TEST_F(Drawables, ASetAfterTheProgramsCodeWasReplacedReachesTheNewCode)
{
    Drawable drawable(fullScreen, "colour.hlsl", false);
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1};
    drawable.SetFloats("colour", 4, red);
    drawable.Draw();
    EXPECT_EQ(target.At(8, 8), (Rgba{255, 0, 0, 255}));

    // Its colour sits one float4 later than in colour.hlsl, so blue arrives only if the set uses
    // the replaced code's layout.
    DX10Wrapper::Program padded(Device(), "padded.hlsl", false);
    drawable.program->ReplaceCode(padded);
    drawable.SetFloats("colour", 4, blue);
    drawable.Draw();
    EXPECT_EQ(target.At(8, 8), (Rgba{0, 0, 255, 255}));
}

} // namespace
