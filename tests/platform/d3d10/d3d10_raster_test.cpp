// Rasterisation through the Direct3D 10 stand-in, read back from llvmpipe: clears, orientation,
// depth, blending, culling and multiple render targets.
#include "gpu_fixture.h"

#include <cmath>

using namespace GpuTest;

namespace
{

// Flat-coloured geometry: position (x, y, z) and a colour.
const char* const coloredSource = R"(
struct VSIn { float3 pos : POSITION; float4 color : COLOR; };
struct VSOut { float4 pos : SV_Position; float4 color : COLOR; };
VSOut vsMain(VSIn i) { VSOut o; o.pos = float4(i.pos, 1); o.color = i.color; return o; }
float4 psMain(VSOut i) : SV_Target { return i.color; }
)";

// The field order matches the fixture's layout: POSITION is float3 at byte 0 and COLOR is float4
// at byte 12. sizeof(Vertex), 28 bytes, is the stride.
struct Vertex
{
    float x, y, z;
    float r, g, b, a;
};

// Two triangles covering the clip-space rectangle [x0, x1] x [y0, y1] at depth z.
std::vector<Vertex> Quad(float x0, float y0, float x1, float y1, float z, std::array<float, 4> c)
{
    const auto v = [&](float x, float y) { return Vertex{x, y, z, c[0], c[1], c[2], c[3]}; };
    // Both triangles run top-left, top-right, bottom-left, and bottom-left, top-right,
    // bottom-right. That is clockwise on screen, so both are front-facing under the default
    // winding.
    return {v(x0, y1), v(x1, y1), v(x0, y0), v(x0, y0), v(x1, y1), v(x1, y0)};
}

// SetUp leaves culling and depth testing off, so by default every draw covers its whole area
// whatever its winding or depth. Individual tests replace these states.
class RasterTest : public GpuFixture
{
protected:
    void SetUp() override
    {
        GpuFixture::SetUp();
        shaders = MakeShaders(coloredSource);
        layout =
            MakeLayout({{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
                        {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 12, D3D10_INPUT_PER_VERTEX_DATA, 0}},
                       shaders.vsCode);
        Bind(shaders);
        device->IASetInputLayout(layout);
        device->RSSetState(State(RasterizerDesc(D3D10_CULL_NONE, FALSE)));
        device->OMSetDepthStencilState(DepthState(FALSE, D3D10_DEPTH_WRITE_MASK_ZERO), 0);
    }

    void DrawVertices(const std::vector<Vertex>& vertices)
    {
        // A fresh buffer is made for each call and bound to slot 0. The draw takes every vertex
        // from index 0.
        SetVertexBuffer(0, MakeVertexBuffer(vertices), sizeof(Vertex));
        device->Draw(UINT(vertices.size()), 0);
    }

    // The other fields stay zero: no depth bias, scissor or multisampling.
    static D3D10_RASTERIZER_DESC RasterizerDesc(D3D10_CULL_MODE cull, BOOL frontCounterClockwise)
    {
        D3D10_RASTERIZER_DESC desc{};
        desc.FillMode = D3D10_FILL_SOLID;
        desc.CullMode = cull;
        desc.FrontCounterClockwise = frontCounterClockwise;
        desc.DepthClipEnable = TRUE;
        return desc;
    }

    ID3D10RasterizerState* State(const D3D10_RASTERIZER_DESC& desc)
    {
        ID3D10RasterizerState* state = nullptr;
        EXPECT_EQ(S_OK, device->CreateRasterizerState(&desc, &state));
        return Keep(state);
    }

    ID3D10DepthStencilState* DepthState(BOOL enable, D3D10_DEPTH_WRITE_MASK writes)
    {
        D3D10_DEPTH_STENCIL_DESC desc{};
        desc.DepthEnable = enable;
        desc.DepthWriteMask = writes;
        // LESS passes a fragment only when its depth is strictly below the stored value, so equal
        // depths fail.
        desc.DepthFunc = D3D10_COMPARISON_LESS;
        ID3D10DepthStencilState* state = nullptr;
        EXPECT_EQ(S_OK, device->CreateDepthStencilState(&desc, &state));
        return Keep(state);
    }

    ID3D10BlendState* Blend(D3D10_BLEND src, D3D10_BLEND dst, D3D10_BLEND srcAlpha, D3D10_BLEND dstAlpha,
                            UINT8 writeMask = D3D10_COLOR_WRITE_ENABLE_ALL)
    {
        D3D10_BLEND_DESC desc{};
        desc.BlendEnable[0] = TRUE;
        desc.SrcBlend = src;
        desc.DestBlend = dst;
        desc.BlendOp = D3D10_BLEND_OP_ADD;
        desc.SrcBlendAlpha = srcAlpha;
        desc.DestBlendAlpha = dstAlpha;
        desc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
        // Every target gets the full mask first, then target 0 alone takes writeMask. Only target
        // 0 has blending enabled.
        for (auto& mask : desc.RenderTargetWriteMask)
            mask = D3D10_COLOR_WRITE_ENABLE_ALL;
        desc.RenderTargetWriteMask[0] = writeMask;
        ID3D10BlendState* state = nullptr;
        EXPECT_EQ(S_OK, device->CreateBlendState(&desc, &state));
        return Keep(state);
    }

    Shaders shaders;
    ID3D10InputLayout* layout = nullptr;
};

TEST_F(RasterTest, ClearFillsEveryPixelOfTheView)
{
    Clear(backBufferView, 1.0f, 0.5f, 0.0f, 1.0f);
    const Image image = ReadBackBuffer();
    // The readback holds 4 bytes per pixel. The loop samples every fifth column of every seventh
    // row. Green 0.5 times 255 is 127.5, which must read as 128.
    ASSERT_EQ(Width * Height * 4, image.bytes.size());
    for (UINT y = 0; y < Height; y += 7)
        for (UINT x = 0; x < Width; x += 5)
            ASSERT_EQ((Rgba8{255, 128, 0, 255}), image.Rgba(x, y)) << x << ", " << y;
}

// The quad spans clip y 0..1. Direct3D puts +y at row 0, so it must fill rows 0..Height/2-1 and
// stop exactly at Height/2.
TEST_F(RasterTest, UpperHalfOfClipSpaceLandsInTheFirstRows)
{
    Clear(backBufferView, 0, 0, 0, 1);
    DrawVertices(Quad(-1, 0, 1, 1, 0.5f, {1, 0, 0, 1}));
    const Image image = ReadBackBuffer();
    EXPECT_EQ((Rgba8{255, 0, 0, 255}), image.Rgba(10, 0));
    EXPECT_EQ((Rgba8{255, 0, 0, 255}), image.Rgba(10, Height / 2 - 1));
    EXPECT_EQ((Rgba8{0, 0, 0, 255}), image.Rgba(10, Height / 2));
    EXPECT_EQ((Rgba8{0, 0, 0, 255}), image.Rgba(10, Height - 1));
}

TEST_F(RasterTest, ViewportOriginIsTheTopLeftCorner)
{
    Clear(backBufferView, 0, 0, 0, 1);
    // Top-left (8,4), size 16 x 16: the full clip quad covers pixels x 8..23 and y 4..19. Each
    // edge is checked just inside and just outside.
    const D3D10_VIEWPORT corner{8, 4, 16, 16, 0.0f, 1.0f};
    device->RSSetViewports(1, &corner);
    DrawVertices(Quad(-1, -1, 1, 1, 0.5f, {0, 1, 0, 1}));
    const Image image = ReadBackBuffer();
    EXPECT_EQ((Rgba8{0, 255, 0, 255}), image.Rgba(8, 4));
    EXPECT_EQ((Rgba8{0, 255, 0, 255}), image.Rgba(23, 19));
    EXPECT_EQ((Rgba8{0, 0, 0, 255}), image.Rgba(7, 4));
    EXPECT_EQ((Rgba8{0, 0, 0, 255}), image.Rgba(8, 3));
    EXPECT_EQ((Rgba8{0, 0, 0, 255}), image.Rgba(24, 20));
}

TEST_F(RasterTest, DepthLessKeepsTheNearerSurfaceOnlyWhenDepthIsWritten)
{
    struct Case
    {
        D3D10_DEPTH_WRITE_MASK writes;
        Rgba8 expected;
    };
    // With writes on, green at 0.25 passes against 1.0 and stores 0.25, then red at 0.75 fails.
    // With writes off, the stored depth stays 1.0, so red at 0.75 passes and overwrites green.
    const Case cases[] = {
        {D3D10_DEPTH_WRITE_MASK_ALL, {0, 255, 0, 255}},  // the far red quad fails against the near green one
        {D3D10_DEPTH_WRITE_MASK_ZERO, {255, 0, 0, 255}}, // nothing was written: red passes against 1.0
    };
    ID3D10DepthStencilView* depth = MakeDepth(Width, Height);
    for (const Case& c : cases)
    {
        // The depth view is rebound and cleared to 1.0 each round, so the first case's stored 0.25
        // cannot reach the second.
        BindTarget(backBufferView, Width, Height, depth);
        Clear(backBufferView, 0, 0, 0, 1);
        device->ClearDepthStencilView(depth, D3D10_CLEAR_DEPTH, 1.0f, 0);
        device->OMSetDepthStencilState(DepthState(TRUE, c.writes), 0);
        DrawVertices(Quad(-1, -1, 1, 1, 0.25f, {0, 1, 0, 1}));
        DrawVertices(Quad(-1, -1, 1, 1, 0.75f, {1, 0, 0, 1}));
        EXPECT_EQ(c.expected, ReadBackBuffer().Rgba(32, 32)) << "depth write mask " << c.writes;
    }
}

TEST_F(RasterTest, ClearedDepthBelowTheSurfaceHidesIt)
{
    ID3D10DepthStencilView* depth = MakeDepth(Width, Height);
    BindTarget(backBufferView, Width, Height, depth);
    Clear(backBufferView, 0, 0, 0, 1);
    // Depth cleared to 0.5 lets green at 0.25 pass on the left and rejects red at 0.75 on the
    // right, which keeps the black clear.
    device->ClearDepthStencilView(depth, D3D10_CLEAR_DEPTH, 0.5f, 0);
    device->OMSetDepthStencilState(DepthState(TRUE, D3D10_DEPTH_WRITE_MASK_ALL), 0);
    DrawVertices(Quad(-1, -1, 0, 1, 0.25f, {0, 1, 0, 1})); // left half, nearer than 0.5
    DrawVertices(Quad(0, -1, 1, 1, 0.75f, {1, 0, 0, 1}));  // right half, behind
    const Image image = ReadBackBuffer();
    EXPECT_EQ((Rgba8{0, 255, 0, 255}), image.Rgba(10, 32));
    EXPECT_EQ((Rgba8{0, 0, 0, 255}), image.Rgba(50, 32));
}

TEST_F(RasterTest, BlendFactorsCombineSourceAndDestination)
{
    struct Case
    {
        const char* name;
        D3D10_BLEND src, dst, srcAlpha, dstAlpha;
        std::array<float, 4> destination, source;
        Rgba8 expected;
    };
    // alpha: rgb = src*0.25 + dst*0.75, so red 0.25 gives 64 and blue 0.75 gives 191; alpha 0.0625
    // + 0.75 = 0.8125 gives 207. additive: the channel sums 0.75, 0.75, 0.25, 0.75 give 191, 191,
    // 64, 191. Third case: rgb = src + dst*(1 - src) gives 0.75, 0.625 and 0.5, which are 191, 159
    // and 128. Alpha is 0.5 + 0.5 = 1, giving 255.
    const Case cases[] = {
        {"alpha",
         D3D10_BLEND_SRC_ALPHA,
         D3D10_BLEND_INV_SRC_ALPHA,
         D3D10_BLEND_SRC_ALPHA,
         D3D10_BLEND_INV_SRC_ALPHA,
         {0, 0, 1, 1},
         {1, 0, 0, 0.25f},
         {64, 0, 191, 207}},
        {"additive",
         D3D10_BLEND_ONE,
         D3D10_BLEND_ONE,
         D3D10_BLEND_ONE,
         D3D10_BLEND_ONE,
         {0.25f, 0.5f, 0, 0.5f},
         {0.5f, 0.25f, 0.25f, 0.25f},
         {191, 191, 64, 191}},
        {"one / inverse source colour",
         D3D10_BLEND_ONE,
         D3D10_BLEND_INV_SRC_COLOR,
         D3D10_BLEND_ONE,
         D3D10_BLEND_INV_SRC_ALPHA,
         {0.5f, 0.5f, 0.5f, 1},
         {0.5f, 0.25f, 0, 0.5f},
         {191, 159, 128, 255}},
    };
    for (const Case& c : cases)
    {
        // The clear runs under the default blend state. The case's factors are bound only for the
        // draw.
        device->OMSetBlendState(nullptr, nullptr, D3D10_DEFAULT_SAMPLE_MASK);
        Clear(backBufferView, c.destination[0], c.destination[1], c.destination[2], c.destination[3]);
        device->OMSetBlendState(Blend(c.src, c.dst, c.srcAlpha, c.dstAlpha), nullptr,
                                D3D10_DEFAULT_SAMPLE_MASK);
        DrawVertices(Quad(-1, -1, 1, 1, 0.5f, c.source));
        const Rgba8 got = ReadBackBuffer().Rgba(32, 32);
        // This walks r, g, b and a in order. A tolerance of 1 absorbs rounding of values such as
        // 127.5.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR((&c.expected.r)[i], (&got.r)[i], 1) << c.name << " channel " << i << ": got " << got;
    }
}

TEST_F(RasterTest, WriteMaskKeepsMaskedChannels)
{
    // Cleared to blue, then ONE/ZERO replaces the colour with (1,1,0,0). Only red and green are
    // written, so blue and alpha keep 255 and the pixel reads white.
    Clear(backBufferView, 0, 0, 1, 1);
    device->OMSetBlendState(Blend(D3D10_BLEND_ONE, D3D10_BLEND_ZERO, D3D10_BLEND_ONE, D3D10_BLEND_ZERO,
                                  D3D10_COLOR_WRITE_ENABLE_RED | D3D10_COLOR_WRITE_ENABLE_GREEN),
                            nullptr, D3D10_DEFAULT_SAMPLE_MASK);
    DrawVertices(Quad(-1, -1, 1, 1, 0.5f, {1, 1, 0, 0}));
    EXPECT_EQ((Rgba8{255, 255, 255, 255}), ReadBackBuffer().Rgba(32, 32));
}

// Direct3D decides facing by the winding seen on the screen; a clockwise triangle is front-facing
// unless FrontCounterClockwise is set.
TEST_F(RasterTest, CullModesFollowDirect3DWinding)
{
    // Seen on screen: up the left edge, then down to the right: clockwise.
    const std::vector<Vertex> clockwise{
        {-1, -1, 0.5f, 1, 1, 1, 1}, {-1, 1, 0.5f, 1, 1, 1, 1}, {1, -1, 0.5f, 1, 1, 1, 1}};
    // Swapping the last two vertices reverses the winding.
    const std::vector<Vertex> counterClockwise{clockwise[0], clockwise[2], clockwise[1]};
    for (BOOL frontCcw : {FALSE, TRUE})
        for (D3D10_CULL_MODE cull : {D3D10_CULL_NONE, D3D10_CULL_FRONT, D3D10_CULL_BACK})
            for (bool isClockwise : {true, false})
            {
                device->RSSetState(State(RasterizerDesc(cull, frontCcw)));
                Clear(backBufferView, 0, 0, 0, 1);
                DrawVertices(isClockwise ? clockwise : counterClockwise);
                const bool front = isClockwise != bool(frontCcw);
                // CULL_BACK keeps front faces and CULL_FRONT keeps back faces. Pixel (8,40) lies
                // inside the lower-left triangle, whose red is 255 when drawn.
                const bool visible = cull == D3D10_CULL_NONE || (cull == D3D10_CULL_BACK) == front;
                EXPECT_EQ(visible ? 255 : 0, ReadBackBuffer().Rgba(8, 40).r)
                    << (isClockwise ? "clockwise" : "counter-clockwise") << " triangle, cull mode " << cull
                    << ", FrontCounterClockwise " << frontCcw;
            }
}

// The first draw binds two targets and writes the left half at depth 0.25. The second binds four
// and writes everywhere at 0.5, which fails LESS on the left. So targets 2 and 3 keep their clear
// there. Target 1 receives colour.gbra: red becomes (0,0,1,1) and green becomes (1,0,0,1).
TEST_F(RasterTest, TargetsOfTwoAndFourViewsShareOneDepthView)
{
    const std::string source = std::string(coloredSource) + R"(
struct Out4 { float4 c0 : SV_Target0; float4 c1 : SV_Target1; float4 c2 : SV_Target2; float4 c3 : SV_Target3; };
Out4 psFour(VSOut i) { Out4 o; o.c0 = i.color; o.c1 = i.color.gbra; o.c2 = float4(0, 0, 1, 1); o.c3 = 1; return o; }
)";
    ID3D10Blob* psCode = Compile(source, "psFour", "ps_4_0");
    ASSERT_TRUE(psCode);
    ID3D10PixelShader* ps = nullptr;
    ASSERT_EQ(S_OK, device->CreatePixelShader(psCode->GetBufferPointer(), psCode->GetBufferSize(), &ps));
    device->PSSetShader(Keep(ps));
    device->OMSetDepthStencilState(DepthState(TRUE, D3D10_DEPTH_WRITE_MASK_ALL), 0);

    Target targets[4];
    for (Target& t : targets)
    {
        t = MakeTarget(DXGI_FORMAT_R8G8B8A8_UNORM, Width, Height);
        // The targets are cleared with alpha 0, so pixels no draw wrote read as all zero, distinct
        // from opaque black.
        Clear(t.rtv, 0, 0, 0, 0);
    }
    ID3D10DepthStencilView* depth = MakeDepth(Width, Height);
    device->ClearDepthStencilView(depth, D3D10_CLEAR_DEPTH, 1.0f, 0);

    ID3D10RenderTargetView* views[4] = {targets[0].rtv, targets[1].rtv, targets[2].rtv, targets[3].rtv};
    device->OMSetRenderTargets(2, views, depth);
    DrawVertices(Quad(-1, -1, 0, 1, 0.25f, {1, 0, 0, 1})); // left half, near
    device->OMSetRenderTargets(4, views, depth);
    DrawVertices(Quad(-1, -1, 1, 1, 0.5f, {0, 1, 0, 1})); // everywhere, behind the left half

    const Rgba8 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    const Rgba8 none{0, 0, 0, 0};
    const Rgba8 left[4] = {red, {0, 0, 255, 255}, none, none}; // only the first draw, into two targets
    const Rgba8 right[4] = {green, {255, 0, 0, 255}, blue, white};
    for (int i = 0; i < 4; ++i)
    {
        const Image image = Read(targets[i].texture);
        EXPECT_EQ(left[i], image.Rgba(10, 32)) << "target " << i << ", left half";
        EXPECT_EQ(right[i], image.Rgba(50, 32)) << "target " << i << ", right half";
    }
}

TEST_F(RasterTest, FloatAndSingleChannelTargetsKeepTheirRange)
{
    // A value outside 0..1 survives in float targets; the 8-bit target clamps and rounds.
    const std::array<float, 4> color{-2.5f, 0.5f, 1000.0f, 0.25f};
    Target half = MakeTarget(DXGI_FORMAT_R16G16B16A16_FLOAT, 8, 8);
    Target full = MakeTarget(DXGI_FORMAT_R32G32B32A32_FLOAT, 8, 8);
    Target single = MakeTarget(DXGI_FORMAT_R8_UNORM, 8, 8);
    // The fixture has depth testing off, so each draw covers the whole 8 x 8 target it is bound
    // to.
    for (const Target* t : {&half, &full, &single})
    {
        BindTarget(t->rtv, 8, 8);
        Clear(t->rtv, 0, 0, 0, 0);
        DrawVertices(Quad(-1, -1, 1, 1, 0.5f, color));
    }
    const auto full4 = Read(full.texture).Texel<float, 4>(3, 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(color[i], full4[i], 1e-3f) << "channel " << i;
    const auto half4 = Read(half.texture).Texel<std::uint16_t, 4>(3, 3);
    const std::array<std::uint16_t, 4> halfBits{0xC100, 0x3800, 0x63D0, 0x3400}; // -2.5, 0.5, 1000, 0.25
    EXPECT_EQ(halfBits, half4);
    const Image r8 = Read(single.texture);
    EXPECT_EQ(1u, r8.bytesPerPixel);
    // R8_UNORM keeps only red, one byte per pixel, clamped to 0..1.
    EXPECT_EQ(0, r8.At(3, 3)[0]) << "-2.5 clamps to 0";
    BindTarget(single.rtv, 8, 8);
    // The target is not cleared first: with blending off, the draw simply replaces the 0. 0.5
    // times 255 is 127.5, which reads as 128.
    DrawVertices(Quad(-1, -1, 1, 1, 0.5f, {0.5f, 0, 0, 0}));
    EXPECT_EQ(128, Read(single.texture).At(3, 3)[0]);
}

} // namespace
