// Geometry shaders and stream output through the Direct3D 10 stand-in: points expanded to quads,
// and a particle update ping-ponged between two buffers with the results read back.
#include "gpu_fixture.h"

using namespace GpuTest;

namespace
{

// Every test starts with culling off, so the winding of generated triangles never hides them.
class GeometryTest : public GpuFixture
{
protected:
    void SetUp() override
    {
        GpuFixture::SetUp();
        // No culling, clockwise front faces and depth clip on.
        D3D10_RASTERIZER_DESC desc{
            D3D10_FILL_SOLID, D3D10_CULL_NONE, FALSE, 0, 0, 0, TRUE, FALSE, FALSE, FALSE};
        ID3D10RasterizerState* state = nullptr;
        ASSERT_EQ(S_OK, device->CreateRasterizerState(&desc, &state));
        device->RSSetState(Keep(state));
    }

    // Particles (position, velocity, age) as a point list.
    void BindParticleInput(ID3D10Blob* vsCode)
    {
        // Position and velocity are three floats (12 bytes) each, so the offsets are 0 and 12, and
        // age sits at 24. The total of 28 bytes matches sizeof(Particle) and the stride used with
        // this layout.
        device->IASetInputLayout(
            MakeLayout({{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
                        {"VELOCITY", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12, D3D10_INPUT_PER_VERTEX_DATA, 0},
                        {"AGE", 0, DXGI_FORMAT_R32_FLOAT, 0, 24, D3D10_INPUT_PER_VERTEX_DATA, 0}},
                       vsCode));
        device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_POINTLIST);
    }
};

TEST_F(GeometryTest, GeometryShaderTurnsPointsIntoQuads)
{
    const Shaders s = MakeShaders(R"(
struct VSOut { float4 center : CENTER; };
VSOut vsMain(float2 pos : POSITION) { VSOut o; o.center = float4(pos, 0.5, 1); return o; }
struct GSOut { float4 pos : SV_Position; float4 color : COLOR; };
[maxvertexcount(4)]
void gsMain(point VSOut input[1], inout TriangleStream<GSOut> stream)
{
    const float2 corners[4] = { float2(-0.25, 0.25), float2(0.25, 0.25), float2(-0.25, -0.25), float2(0.25, -0.25) };
    for (int i = 0; i < 4; ++i) {
        GSOut o;
        o.pos = input[0].center + float4(corners[i], 0, 0);
        o.color = float4(1, 1, 0, 1);
        stream.Append(o);
    }
}
float4 psMain(GSOut i) : SV_Target { return i.color; }
)",
                                  true);
    ASSERT_TRUE(s.gs);
    Bind(s);
    device->IASetInputLayout(MakeLayout(
        {{"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0}}, s.vsCode));
    // The first point is the centre of the top-left quadrant, because clip-space y points up. The
    // geometry shader's ±0.25 corners give it a quad from x -0.75 to -0.25 and y 0.25 to 0.75. The
    // second point mirrors this in the bottom-right quadrant.
    const std::vector<std::array<float, 2>> points{{-0.5f, 0.5f}, {0.5f, -0.5f}};
    SetVertexBuffer(0, MakeVertexBuffer(points), 8);
    device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_POINTLIST);
    Clear(backBufferView, 0, 0, 0, 1);
    // Each point becomes four vertices in a triangle strip, which makes two triangles forming one
    // quad.
    device->Draw(2, 0);

    const Image image = ReadBackBuffer();
    const Rgba8 yellow{255, 255, 0, 255}, black{0, 0, 0, 255};
    EXPECT_EQ(yellow, image.Rgba(16, 16)) << "quad around the first point, top left";
    EXPECT_EQ(yellow, image.Rgba(48, 48)) << "quad around the second point, bottom right";
    EXPECT_EQ(black, image.Rgba(48, 16));
    EXPECT_EQ(black, image.Rgba(16, 48));
    EXPECT_EQ(black, image.Rgba(16, 5)) << "the quads are half a quadrant wide";

    // A program without a geometry shader clears the stage: the points draw as points again.
    device->GSSetShader(nullptr);
    Clear(backBufferView, 0, 0, 0, 1);
    device->Draw(2, 0);
    // Without the geometry stage, the spot the first quad covered stays black.
    EXPECT_EQ(black, ReadBackBuffer().Rgba(16, 16));
}

// Seven floats, 28 bytes. The field order matches both the input layout and the stream-output
// declaration.
struct Particle
{
    float position[3];
    float velocity[3];
    float age;
};

TEST_F(GeometryTest, StreamOutputPingPongsBetweenTwoBuffers)
{
    // Each pass moves a particle by vel * Seconds and adds 1 to its age.
    const std::string source = R"(
cbuffer Step { float Seconds; };
struct P { float3 pos : POSITION; float3 vel : VELOCITY; float age : AGE; };
P vsMain(P p) { return p; }
[maxvertexcount(1)]
void gsMain(point P input[1], inout PointStream<P> stream)
{
    P o = input[0];
    o.pos += o.vel * Seconds;
    o.age += 1;
    stream.Append(o);
}
float4 psMain() : SV_Target { return 1; }
)";
    ID3D10Blob* vsCode = Compile(source, "vsMain", "vs_4_0");
    ID3D10Blob* gsCode = Compile(source, "gsMain", "gs_4_0");
    ASSERT_TRUE(vsCode && gsCode);
    ID3D10VertexShader* vs = nullptr;
    ASSERT_EQ(S_OK, device->CreateVertexShader(vsCode->GetBufferPointer(), vsCode->GetBufferSize(), &vs));
    Keep(vs);
    // Each entry gives the semantic name, semantic index 0, start component 0, a component count
    // of 3, 3 or 1, and output slot 0.
    const D3D10_SO_DECLARATION_ENTRY declaration[] = {
        {"POSITION", 0, 0, 3, 0}, {"VELOCITY", 0, 0, 3, 0}, {"AGE", 0, 0, 1, 0}};
    ID3D10GeometryShader* gs = nullptr;
    ASSERT_EQ(S_OK, device->CreateGeometryShaderWithStreamOutput(gsCode->GetBufferPointer(),
                                                                 gsCode->GetBufferSize(), declaration, 3,
                                                                 sizeof(Particle), &gs));
    Keep(gs);
    device->VSSetShader(vs);
    device->GSSetShader(gs);
    // No pixel shader is bound. The final check shows this setup writes no pixels.
    device->PSSetShader(nullptr);
    BindParticleInput(vsCode);
    // Seconds is 0.5, padded to four floats so the buffer is a 16-byte multiple.
    const float seconds[4] = {0.5f, 0, 0, 0};
    ID3D10Buffer* step = MakeBuffer(D3D10_BIND_CONSTANT_BUFFER, seconds, sizeof(seconds));
    device->GSSetConstantBuffers(0, 1, &step);

    std::vector<Particle> particles;
    for (int i = 0; i < 5; ++i)
        particles.push_back({{float(i), 0, 0}, {1, float(i), -2}, 0});
    // The source is also bound for stream output, because after the first swap it becomes the
    // target.
    ID3D10Buffer* source_ = MakeVertexBuffer(particles, D3D10_BIND_STREAM_OUTPUT);
    // The target starts empty with room for five particles. It is also a vertex buffer, because
    // after the swap it becomes the source.
    ID3D10Buffer* target = MakeBuffer(D3D10_BIND_VERTEX_BUFFER | D3D10_BIND_STREAM_OUTPUT, nullptr,
                                      UINT(particles.size() * sizeof(Particle)));
    Clear(backBufferView, 0.25f, 0.5f, 0.75f, 1);

    const int steps = 4;
    for (int i = 0; i < steps; ++i)
    {
        const UINT offset = 0;
        device->SOSetTargets(1, &target, &offset);
        SetVertexBuffer(0, source_, sizeof(Particle));
        device->Draw(UINT(particles.size()), 0);
        // Both ends are unbound before the swap, so on the next step neither buffer is still bound
        // on the other side while it is rebound.
        device->SOSetTargets(0, nullptr, nullptr);
        SetVertexBuffer(0, nullptr, 0);
        std::swap(source_, target);
    }

    // After an even number of swaps, source_ is the buffer that the last step wrote.
    const std::vector<std::uint8_t> bytes = ReadBuffer(source_);
    ASSERT_EQ(particles.size() * sizeof(Particle), bytes.size());
    for (size_t i = 0; i < particles.size(); ++i)
    {
        Particle p;
        std::memcpy(&p, &bytes[i * sizeof(Particle)], sizeof p);
        // Four steps of 0.5 s give 2 s in all. So x = i + 1 * 2, y = i * 2, z = -2 * 2 = -4, and
        // age = 4.
        EXPECT_FLOAT_EQ(float(i) + 2.0f, p.position[0]) << "particle " << i;
        EXPECT_FLOAT_EQ(2.0f * float(i), p.position[1]) << "particle " << i;
        EXPECT_FLOAT_EQ(-4.0f, p.position[2]) << "particle " << i;
        EXPECT_FLOAT_EQ(-2.0f, p.velocity[2]) << "particle " << i;
        EXPECT_FLOAT_EQ(float(steps), p.age) << "particle " << i;
    }
    // The clear colour 0.25, 0.5, 0.75 scales to 63.75, 127.5 and 191.25, which round to 64, 128
    // and 191.
    EXPECT_EQ((Rgba8{64, 128, 191, 255}), ReadBackBuffer().Rgba(32, 32)) << "stream output draws no pixels";
}

// Direct3D keeps appending while a stream-output target stays bound, and an offset of -1 continues
// behind what the buffer's last stream output wrote; an explicit offset starts there again.
TEST_F(GeometryTest, StreamOutputAppendsBehindWhatWasWritten)
{
    const std::string source = R"(
struct P { float3 pos : POSITION; float3 vel : VELOCITY; float age : AGE; };
P vsMain(P p) { p.age += 1; return p; }
float4 psMain() : SV_Target { return 1; }
)";
    ID3D10Blob* vsCode = Compile(source, "vsMain", "vs_4_0");
    ASSERT_TRUE(vsCode);
    const D3D10_SO_DECLARATION_ENTRY declaration[] = {
        {"POSITION", 0, 0, 3, 0}, {"VELOCITY", 0, 0, 3, 0}, {"AGE", 0, 0, 1, 0}};
    ID3D10VertexShader* vs = nullptr;
    ID3D10GeometryShader* streamed = nullptr; // stream output straight from the vertex stage
    ASSERT_EQ(S_OK, device->CreateVertexShader(vsCode->GetBufferPointer(), vsCode->GetBufferSize(), &vs));
    // This geometry shader is built from the vertex shader's own bytecode with a stream-output
    // declaration.
    ASSERT_EQ(S_OK, device->CreateGeometryShaderWithStreamOutput(vsCode->GetBufferPointer(),
                                                                 vsCode->GetBufferSize(), declaration, 3,
                                                                 sizeof(Particle), &streamed));
    Keep(vs);
    Keep(streamed);
    device->VSSetShader(vs);
    device->GSSetShader(streamed);
    device->PSSetShader(nullptr);
    BindParticleInput(vsCode);

    // Age -7 marks slots that stream output never wrote.
    std::vector<Particle> input, untouched(8, Particle{{0, 0, 0}, {0, 0, 0}, -7});
    for (int i = 0; i < 5; ++i)
        input.push_back({{float(i), 0, 0}, {0, 0, 0}, 0});
    ID3D10Buffer* inputBuffer = MakeVertexBuffer(input);
    ID3D10Buffer* target = MakeVertexBuffer(untouched, D3D10_BIND_STREAM_OUTPUT);
    SetVertexBuffer(0, inputBuffer, sizeof(Particle));

    // ~0u is the -1 offset that continues behind the previous stream output.
    const UINT append = ~0u, start = 0;
    device->SOSetTargets(1, &target, &append); // nothing written yet: starts at 0
    device->Draw(3, 0);                        // particles 0, 1, 2 into slots 0 to 2
    device->Draw(2, 3);                        // the same binding goes on: 3, 4 into slots 3, 4
    device->SOSetTargets(0, nullptr, nullptr);
    device->SOSetTargets(1, &target, &append);
    device->Draw(1, 2); // rebound with -1: particle 2 into slot 5
    device->SOSetTargets(1, &target, &start);
    device->Draw(1, 4); // an explicit offset: particle 4 into slot 0
    device->SOSetTargets(0, nullptr, nullptr);

    const std::vector<std::uint8_t> bytes = ReadBuffer(target);
    ASSERT_EQ(8 * sizeof(Particle), bytes.size());
    // Traced: the first two draws fill slots 0 to 4 with x = 0 to 4. The rebind with -1 puts
    // particle 2 in slot 5, and offset 0 then overwrites slot 0 with particle 4. Written slots
    // show age 1 from the vertex shader's increment.
    const float expectedX[8] = {4, 1, 2, 3, 4, 2, 0, 0};
    const float expectedAge[8] = {1, 1, 1, 1, 1, 1, -7, -7};
    for (size_t i = 0; i < 8; ++i)
    {
        Particle p;
        std::memcpy(&p, &bytes[i * sizeof(Particle)], sizeof p);
        EXPECT_EQ(expectedX[i], p.position[0]) << "slot " << i;
        EXPECT_EQ(expectedAge[i], p.age) << "slot " << i;
    }
}

// Points are one pixel wide, as in Direct3D 10, unless the shader gives them a size with PSIZE.
TEST_F(GeometryTest, PointsAreOnePixelUnlessTheShaderSizesThem)
{
    struct Case
    {
        const char* name;
        const char* sizeOutput;
        int halfWidth; // lit pixels on each side of the centre
    };
    // A size of 3 lights 1 pixel on each side of the centre, and a size of 5 lights 2.
    const Case cases[] = {{"no size", "", 0}, {"PSIZE 3", "o.size = 3;", 1}, {"PSIZE 5", "o.size = 5;", 2}};
    for (const Case& c : cases)
    {
        std::string source = R"(
struct VSOut { float4 pos : SV_Position; SIZE_MEMBER };
VSOut vsMain(uint id : SV_VertexID)
{
    VSOut o;
    o.pos = float4(0.5 / 32, -0.5 / 32, 0, 1); // the centre of pixel (32, 32)
    SIZE_OUTPUT
    return o;
}
float4 psMain(VSOut i) : SV_Target { return float4(1, 1, 1, 1); }
)";
        // Without a size output, both placeholders are replaced with nothing.
        const std::string member = *c.sizeOutput ? "float size : PSIZE;" : "";
        // 11 is the length of both "SIZE_MEMBER" and "SIZE_OUTPUT".
        source.replace(source.find("SIZE_MEMBER"), 11, member);
        source.replace(source.find("SIZE_OUTPUT"), 11, c.sizeOutput);
        Shaders shaders = MakeShaders(source);
        ASSERT_TRUE(shaders.vs && shaders.ps) << c.name;
        Clear(backBufferView, 0, 0, 0, 1);
        Bind(shaders);
        // A null input layout means no vertex input. The vertex shader reads only SV_VertexID.
        device->IASetInputLayout(nullptr);
        device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_POINTLIST);
        device->Draw(1, 0);
        const auto picture = ReadBackBuffer();
        // Seven pixels are checked along the row and the column through the centre. For PSIZE 5,
        // offsets -2 to 2 must be lit and ±3 must stay dark. Only the red channel is compared.
        for (int dx = -3; dx <= 3; ++dx)
        {
            const bool lit = std::abs(dx) <= c.halfWidth;
            EXPECT_EQ(lit ? 255 : 0, picture.Rgba(32 + dx, 32).r)
                << c.name << ", " << dx << " from the centre";
            EXPECT_EQ(lit ? 255 : 0, picture.Rgba(32, 32 + dx).r)
                << c.name << ", " << dx << " from the centre";
        }
    }
}

} // namespace
