// The input assembler of the Direct3D 10 stand-in: input layouts matched by semantic, index
// buffers of both widths, per-instance data and integer and signed-normalised vertex formats.
#include "gpu_fixture.h"

using namespace GpuTest;

namespace
{

class InputTest : public GpuFixture
{
protected:
    // Every test starts from opaque black, so any pixel that no draw reaches reads as black with
    // alpha 255.
    void SetUp() override
    {
        GpuFixture::SetUp();
        Clear(backBufferView, 0, 0, 0, 1);
    }

    // Pixel colours at the centres of the four 32 x 32 quadrants: top left, top right, bottom
    // left, bottom right.
    std::array<Rgba8, 4> Quadrants()
    {
        const Image image = ReadBackBuffer();
        return {image.Rgba(16, 16), image.Rgba(48, 16), image.Rgba(16, 48), image.Rgba(48, 48)};
    }
};

const Rgba8 black{0, 0, 0, 255}, white{255, 255, 255, 255};

// Shared by the layout and index tests. The vertex shader reads only a float2 POSITION and places
// it at depth 0.5. The pixel shader writes 1 to every channel, so whatever it covers reads as
// white.
const char* const positionSource = R"(
float4 vsMain(float2 pos : POSITION) : SV_Position { return float4(pos, 0.5, 1); }
float4 psMain() : SV_Target { return 1; }
)";

// The element's semantic is lower case while the shader declares POSITION, yet creation must still
// return S_OK.
TEST_F(InputTest, LayoutMatchesSemanticsWithoutRegardToCase)
{
    const Shaders s = MakeShaders(positionSource);
    ID3D10InputLayout* layout = nullptr;
    const D3D10_INPUT_ELEMENT_DESC lower{
        "position", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0};
    EXPECT_EQ(S_OK, device->CreateInputLayout(&lower, 1, s.vsCode->GetBufferPointer(),
                                              s.vsCode->GetBufferSize(), &layout));
    Keep(layout);
}

// Each case changes one field of an otherwise valid POSITION element. Slot 16 is one past the
// sixteen input slots 0..15. Every case must return E_INVALIDARG and leave the out pointer
// untouched.
TEST_F(InputTest, LayoutWithoutAnInputTheShaderReadsFails)
{
    const Shaders s = MakeShaders(positionSource);
    struct Case
    {
        const char* why;
        D3D10_INPUT_ELEMENT_DESC element;
    };
    const Case cases[] = {
        {"other semantic", {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0}},
        {"other semantic index",
         {"POSITION", 1, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0}},
        {"format that is no vertex format",
         {"POSITION", 0, DXGI_FORMAT_D32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0}},
        {"input slot out of range",
         {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 16, 0, D3D10_INPUT_PER_VERTEX_DATA, 0}},
        {"offset of 1 GiB",
         {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 1u << 30, D3D10_INPUT_PER_VERTEX_DATA, 0}},
        {"offset just past what GL addresses",
         {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 4096, D3D10_INPUT_PER_VERTEX_DATA, 0}},
    };
    for (const Case& c : cases)
    {
        // The pointer starts null, so the check below proves a failed call did not hand back an
        // object.
        ID3D10InputLayout* layout = nullptr;
        EXPECT_EQ(E_INVALIDARG, device->CreateInputLayout(&c.element, 1, s.vsCode->GetBufferPointer(),
                                                          s.vsCode->GetBufferSize(), &layout))
            << c.why;
        EXPECT_EQ(nullptr, layout) << c.why;
    }
}

// With the 16-bit buffer, start index 2 skips both 9s and reads 0,1,2,1,3,2. Base vertex 1 turns
// these into vertices 1,2,3 and 2,4,3, which are (0,1),(1,1),(0,0) and (1,1),(1,0),(0,0): the
// top-right quadrant. The 32-bit buffer reaches the same six indices from start index 1. Its
// trailing 7 is never read, because only six indices are drawn.
TEST_F(InputTest, IndexBuffersOfBothWidthsWithStartIndexAndBaseVertex)
{
    const Shaders s = MakeShaders(positionSource);
    Bind(s);
    device->IASetInputLayout(MakeLayout(
        {{"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0}}, s.vsCode));
    // Vertex 0 is a decoy; vertices 1..4 are the corners of the top-right quadrant.
    const std::vector<std::array<float, 2>> vertices{{-1, -1}, {0, 1}, {1, 1}, {0, 0}, {1, 0}};
    // Stride 8 is two floats per vertex.
    SetVertexBuffer(0, MakeVertexBuffer(vertices), 8);
    const std::vector<std::uint16_t> indices16{9, 9, 0, 1, 2, 1, 3, 2};
    const std::vector<std::uint32_t> indices32{9, 0, 1, 2, 1, 3, 2, 7};
    struct Case
    {
        DXGI_FORMAT format;
        const void* data;
        UINT bytes, startIndex;
    };
    const Case cases[] = {
        {DXGI_FORMAT_R16_UINT, indices16.data(), 16, 2},
        {DXGI_FORMAT_R32_UINT, indices32.data(), 32, 1},
    };
    for (const Case& c : cases)
    {
        // Clearing each time keeps the white from the first format from hiding a failure in the
        // second.
        Clear(backBufferView, 0, 0, 0, 1);
        device->IASetIndexBuffer(MakeBuffer(D3D10_BIND_INDEX_BUFFER, c.data, c.bytes), c.format, 0);
        device->DrawIndexed(6, c.startIndex, 1); // base vertex 1 skips the decoy
        const auto q = Quadrants();
        // Black at top left and bottom right shows that no triangle stretched towards the decoy at
        // (-1, -1).
        EXPECT_EQ(black, q[0]) << "format " << c.format;
        EXPECT_EQ(white, q[1]) << "format " << c.format;
        EXPECT_EQ(black, q[3]) << "format " << c.format;
    }
}

// float4x4(r0..r3) takes the four attributes as rows, so mul(world, v) gives each output component
// as one row dotted with (x, y, 0.5, 1). For instance 0, row 0 is (1,0,0,-1), so x becomes x - 1
// and the quad moves to [-1,0] x [0,1]. For instance 1, row 1 is (0,1,0,-1), so y becomes y - 1
// and the quad moves to the bottom right.
TEST_F(InputTest, PerInstanceMatrixPlacesEachInstance)
{
    const Shaders s = MakeShaders(R"(
struct VSIn { float2 pos : POSITION; float4 r0 : WORLD0; float4 r1 : WORLD1; float4 r2 : WORLD2; float4 r3 : WORLD3;
              float4 color : COLOR; };
struct VSOut { float4 pos : SV_Position; float4 color : COLOR; };
VSOut vsMain(VSIn i)
{
    float4x4 world = float4x4(i.r0, i.r1, i.r2, i.r3);
    VSOut o;
    o.pos = mul(world, float4(i.pos, 0.5, 1));
    o.color = i.color;
    return o;
}
float4 psMain(VSOut i) : SV_Target { return i.color; }
)");
    Bind(s);
    std::vector<D3D10_INPUT_ELEMENT_DESC> elements{
        {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0}};
    // APPEND_ALIGNED packs the four WORLD rows at offsets 0, 16, 32 and 48 of slot 1. A step rate
    // of 1 advances them once per instance rather than per vertex.
    for (UINT row = 0; row < 4; ++row)
        elements.push_back({"World", row, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, D3D10_APPEND_ALIGNED_ELEMENT,
                            D3D10_INPUT_PER_INSTANCE_DATA, 1});
    // The explicit offset 64 is four rows of 16 bytes, which is where Instance::color follows
    // rows[4][4].
    elements.push_back({"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, 64, D3D10_INPUT_PER_INSTANCE_DATA, 1});
    device->IASetInputLayout(MakeLayout(elements, s.vsCode));

    // A quad over [0, 1] x [0, 1] (the top-right quadrant), moved by each instance's rows.
    const std::vector<std::array<float, 2>> quad{{0, 1}, {1, 1}, {0, 0}, {0, 0}, {1, 1}, {1, 0}};
    struct Instance
    {
        float rows[4][4];
        float color[4];
    };
    const std::vector<Instance> instances{
        {{{1, 0, 0, -1}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, {1, 0, 0, 1}}, // to the top left, red
        {{{1, 0, 0, 0}, {0, 1, 0, -1}, {0, 0, 1, 0}, {0, 0, 0, 1}},
         {0, 1, 0, 1}}, // to the bottom right, green
    };
    SetVertexBuffer(0, MakeVertexBuffer(quad), 8);
    // The stride is sizeof(Instance), twenty floats or 80 bytes, so instance 1's rows start at
    // byte 80.
    SetVertexBuffer(1, MakeVertexBuffer(instances), sizeof(Instance));
    // Six vertices per instance, two instances, both starting at vertex 0 and instance 0.
    device->DrawInstanced(6, 2, 0, 0);
    const auto q = Quadrants();
    EXPECT_EQ((Rgba8{255, 0, 0, 255}), q[0]);
    EXPECT_EQ(black, q[1]) << "no instance is left in place";
    EXPECT_EQ(black, q[2]);
    EXPECT_EQ((Rgba8{0, 255, 0, 255}), q[3]);
}

TEST_F(InputTest, UnsignedIntegerAndSignedNormalisedFormats)
{
    // The shader receives the UINT colour as raw integers. Dividing by 255 writes back the same
    // byte values, so 10,20,30,255 round-trips exactly only if no normalisation happened on input.
    const Shaders s = MakeShaders(R"(
struct VSOut { float4 pos : SV_Position; float4 color : COLOR; };
VSOut vsMain(float2 pos : POSITION, uint4 raw : COLOR)
{
    VSOut o;
    o.pos = float4(pos, 0.5, 1);
    o.color = float4(raw) / 255.0;
    return o;
}
float4 psMain(VSOut i) : SV_Target { return i.color; }
)");
    Bind(s);
    device->IASetInputLayout(
        MakeLayout({{"POSITION", 0, DXGI_FORMAT_R16G16_SNORM, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
                    {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UINT, 0, 4, D3D10_INPUT_PER_VERTEX_DATA, 0}},
                   s.vsCode));
    // Two int16 values then four bytes give 8 bytes with no padding. This matches the COLOR offset
    // 4 and the stride passed below.
    struct Vertex
    {
        std::int16_t x, y;
        std::uint8_t color[4];
    };
    // -32767 and 32767 are -1 and +1; -32768 also maps to -1.
    const std::vector<Vertex> quad{
        {-32768, 32767, {10, 20, 30, 255}}, {0, 32767, {10, 20, 30, 255}}, {-32767, 0, {10, 20, 30, 255}}};
    SetVertexBuffer(0, MakeVertexBuffer(quad), sizeof(Vertex));
    device->Draw(3, 0);
    const Image image = ReadBackBuffer();
    // Pixel (2,2) lies inside the triangle. (40,2) lies right of x = 0 and (2,40) below y = 0, so
    // both stay black.
    EXPECT_EQ((Rgba8{10, 20, 30, 255}), image.Rgba(2, 2));
    EXPECT_EQ(black, image.Rgba(40, 2));
    EXPECT_EQ(black, image.Rgba(2, 40));
}

} // namespace
