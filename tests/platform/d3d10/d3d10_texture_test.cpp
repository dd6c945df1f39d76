// Textures of the Direct3D 10 stand-in, sampled and read back: orientation, filters, address
// modes and LOD limits over a mip chain, a dynamic 1-D texture written through Map, a 3-D texture
// filled by one update, and what an unbound texture reads.
#include "gpu_fixture.h"

using namespace GpuTest;

namespace
{

// Draws one full-viewport triangle; the pixel shader reads the texture at uv from the constant
// buffer, or, with the "Quad" entry, at the interpolated uv (v = 0 at the top of the viewport).
const char* const samplingSource = R"(
cbuffer Params { float2 UV; float Layer; };
Texture2D Tex;
SamplerState Smp;
struct VSOut { float4 pos : SV_Position; float2 uv : TEXCOORD0; };
VSOut vsMain(uint id : SV_VertexID)
{
    VSOut o;
    float2 corner = float2((id << 1) & 2, id & 2);
    o.pos = float4(corner * float2(2, -2) + float2(-1, 1), 0.5, 1);
    o.uv = corner;
    return o;
}
float4 psMain(VSOut i) : SV_Target { return Tex.Sample(Smp, UV); }
float4 psQuad(VSOut i) : SV_Target { return Tex.Sample(Smp, i.uv); }
)";

// Matches the layout of cbuffer Params in the shaders: UV in the first two floats, Layer in the
// third, and pad bringing the size to 16 bytes, one whole constant-buffer register.
struct Params
{
    float u, v, layer, pad;
};

// Adds to the fixture a constant buffer on pixel-shader slot 0 and a second pixel shader, psQuad,
// which tests switch to when the sample position must vary across the viewport.
class TextureTest : public GpuFixture
{
protected:
    // Must run after GpuFixture::SetUp, which creates the device. vsMain and psMain end up bound,
    // while psQuad is only created. A failed ASSERT here ends SetUp, and the test body is then
    // skipped.
    void SetUp() override
    {
        GpuFixture::SetUp();
        shaders = MakeShaders(samplingSource);
        // Compile has already passed the blob to Keep, so it is not released here.
        ID3D10Blob* quadCode = Compile(samplingSource, "psQuad", "ps_4_0");
        ASSERT_TRUE(quadCode);
        ASSERT_EQ(S_OK, device->CreatePixelShader(quadCode->GetBufferPointer(), quadCode->GetBufferSize(),
                                                  &quadPs));
        Keep(quadPs);
        Bind(shaders);
        // Created without data; tests that read UV or Layer write all 16 bytes first, through
        // SetUV or UpdateSubresource.
        params = MakeBuffer(D3D10_BIND_CONSTANT_BUFFER, nullptr, sizeof(Params));
        device->PSSetConstantBuffers(0, 1, &params);
    }

    // A 4 x 4 RGBA8 texture with three levels: level 0 has a distinct colour per texel
    // (red = 60 * x, green = 60 * y), level 1 is green, level 2 blue.
    ID3D10ShaderResourceView* MipChain()
    {
        // Byte sizes at 4 bytes a texel: 64 for 4 x 4, 16 for 2 x 2 and 4 for the single texel of
        // level 2. The vectors start zeroed, so every byte not set below is 0.
        std::vector<std::uint8_t> level0(4 * 4 * 4), level1(2 * 2 * 4), level2(4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                std::uint8_t* p = &level0[(y * 4 + x) * 4];
                // Texel (1, 2), for example, gets (60, 120, 0, 255); the largest value, 180, is at
                // x or y = 3.
                p[0] = std::uint8_t(60 * x), p[1] = std::uint8_t(60 * y), p[2] = 0, p[3] = 255;
            }
        // Sets green and alpha of each of the four texels of level 1.
        for (int i = 0; i < 4; ++i)
            level1[i * 4 + 1] = 255, level1[i * 4 + 3] = 255;
        level2[2] = 255, level2[3] = 255;
        // Row pitches are the packed row widths in bytes: 4 x 4, 2 x 4 and 1 x 4. The slice pitch
        // is not used for a 2-D texture.
        const D3D10_SUBRESOURCE_DATA data[3] = {
            {level0.data(), 16, 0}, {level1.data(), 8, 0}, {level2.data(), 4, 0}};
        // 4 x 4 with three levels (the full chain down to 1 x 1), one array slice, single sample,
        // no CPU access.
        D3D10_TEXTURE2D_DESC desc{
            4, 4, 3, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT, D3D10_BIND_SHADER_RESOURCE,
            0, 0};
        ID3D10Texture2D* texture = nullptr;
        EXPECT_EQ(S_OK, device->CreateTexture2D(&desc, data, &texture));
        ID3D10ShaderResourceView* view = nullptr;
        // A null description makes the view cover all three levels. The view is kept after the
        // texture, so TearDown releases the view first.
        EXPECT_EQ(S_OK, device->CreateShaderResourceView(Keep(texture), nullptr, &view));
        return Keep(view);
    }

    // Uses one mode for U, V and W. MinLOD stays 0 from the value-initialisation, so maxLod alone
    // bounds the levels: 0 pins sampling to level 0, and D3D10_FLOAT32_MAX leaves every level
    // reachable.
    ID3D10SamplerState* Sampler(D3D10_FILTER filter, D3D10_TEXTURE_ADDRESS_MODE address, float maxLod)
    {
        D3D10_SAMPLER_DESC desc{};
        desc.Filter = filter;
        desc.AddressU = desc.AddressV = desc.AddressW = address;
        desc.MaxAnisotropy = 1;
        desc.ComparisonFunc = D3D10_COMPARISON_NEVER;
        desc.MaxLOD = maxLod;
        ID3D10SamplerState* sampler = nullptr;
        EXPECT_EQ(S_OK, device->CreateSamplerState(&desc, &sampler));
        return Keep(sampler);
    }

    // Writes the whole 16-byte constant buffer with no box, so Layer is reset to 0 each time; the
    // pitches are ignored for a buffer.
    void SetUV(float u, float v)
    {
        const Params p{u, v, 0, 0};
        device->UpdateSubresource(params, 0, nullptr, &p, 0, 0);
    }

    // Holds vsMain and psMain from samplingSource; the objects are already kept by the fixture, so
    // these members need no release.
    Shaders shaders;
    ID3D10PixelShader* quadPs = nullptr;
    ID3D10Buffer* params = nullptr;
};

TEST_F(TextureTest, FilterAddressModeAndLodLimit)
{
    ID3D10ShaderResourceView* view = MipChain();
    device->PSSetShaderResources(0, 1, &view);
    const D3D10_FILTER point = D3D10_FILTER_MIN_MAG_MIP_POINT, linear = D3D10_FILTER_MIN_MAG_MIP_LINEAR;
    // No upper LOD limit, for the cases that must not be held to level 0.
    const float anyLod = D3D10_FLOAT32_MAX;
    struct Case
    {
        const char* name;
        D3D10_FILTER filter;
        D3D10_TEXTURE_ADDRESS_MODE address;
        float maxLod;
        float u, v;
        bool minified; // drawn into a 1 x 1 viewport: four texels per pixel, LOD 2
        Rgba8 expected;
    };
    // Expected values traced through level 0, where texel i covers u from i/4 to (i+1)/4. Point
    // sampling at (0.3, 0.6) hits texel (1, 2), giving (60, 120). For linear at u 0.25, 0.25 x 4 -
    // 0.5 = 0.5, halfway between red 0 and 60, so 30. Clamp at u 1.1 stays on texel 3 (red 180),
    // and wrap takes 1.1 to 0.1, texel 0. The minified cases use psQuad, so their u and v are
    // unused. LOD 2 reaches the blue level, while MaxLOD 0 keeps level 0 at uv (0.5, 0.5), texel
    // (2, 2).
    const Case cases[] = {
        {"point", point, D3D10_TEXTURE_ADDRESS_CLAMP, anyLod, 0.3f, 0.6f, false, {60, 120, 0, 255}},
        {"linear between two texels",
         linear,
         D3D10_TEXTURE_ADDRESS_CLAMP,
         anyLod,
         0.25f,
         0.125f,
         false,
         {30, 0, 0, 255}},
        {"clamp past the right edge",
         point,
         D3D10_TEXTURE_ADDRESS_CLAMP,
         anyLod,
         1.1f,
         0.125f,
         false,
         {180, 0, 0, 255}},
        {"wrap past the right edge",
         point,
         D3D10_TEXTURE_ADDRESS_WRAP,
         anyLod,
         1.1f,
         0.125f,
         false,
         {0, 0, 0, 255}},
        {"minified picks the smallest level",
         point,
         D3D10_TEXTURE_ADDRESS_CLAMP,
         anyLod,
         0,
         0,
         true,
         {0, 0, 255, 255}},
        {"maximum LOD 0 keeps level 0",
         point,
         D3D10_TEXTURE_ADDRESS_WRAP,
         0.0f,
         0,
         0,
         true,
         {120, 120, 0, 255}},
    };
    // Each case makes a new sampler, kept until TearDown, because the sampler state is what the
    // cases vary.
    for (const Case& c : cases)
    {
        ID3D10SamplerState* sampler = Sampler(c.filter, c.address, c.maxLod);
        device->PSSetSamplers(0, 1, &sampler);
        // With psQuad in a 1 x 1 viewport, uv spans a whole texture width per pixel, and that
        // derivative sets the LOD. psMain reads the constant UV, which has zero derivatives and so
        // samples level 0.
        device->PSSetShader(c.minified ? quadPs : shaders.ps);
        SetUV(c.u, c.v);
        // Cleared each time, so pixel (0, 0) cannot keep the previous case's colour if a draw
        // writes nothing.
        Clear(backBufferView, 0, 0, 0, 0);
        // The 1 x 1 viewport covers only pixel (0, 0), the one read below.
        SetViewport(c.minified ? 1 : Width, c.minified ? 1 : Height);
        device->Draw(3, 0);
        const Rgba8 got = ReadBackBuffer().Rgba(0, 0);
        // Compares r, g, b and a in turn by indexing from &r, which relies on Rgba8 being four
        // consecutive bytes. The tolerance of 1 absorbs rounding of the linear blend.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR((&c.expected.r)[i], (&got.r)[i], 1) << c.name << ": got " << got;
    }
}

TEST_F(TextureTest, ViewOfTheSmallerLevelsStartsAtItsMostDetailedMip)
{
    ID3D10ShaderResourceView* whole = MipChain();
    ID3D10Resource* texture = nullptr;
    // GetResource adds a reference to the texture; it is released once the new view holds its own.
    whole->GetResource(&texture);
    D3D10_SHADER_RESOURCE_VIEW_DESC desc{};
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.ViewDimension = D3D10_SRV_DIMENSION_TEXTURE2D;
    // MostDetailedMip 1 and MipLevels ~0u, which asks for every level from there to the end of the
    // chain.
    desc.Texture2D = {1, ~0u}; // levels 1 and 2
    ID3D10ShaderResourceView* view = nullptr;
    ASSERT_EQ(S_OK, device->CreateShaderResourceView(texture, &desc, &view));
    texture->Release();
    Keep(view);
    // GetDesc is expected to report the resolved count: 3 levels minus the first one gives 2.
    view->GetDesc(&desc);
    EXPECT_EQ(2u, desc.Texture2D.MipLevels);
    device->PSSetShaderResources(0, 1, &view);
    // With MaxLOD 0, sampling uses level 0 of the view, which is level 1 of the texture and green
    // everywhere. psMain from SetUp is still bound and reads the constant UV.
    ID3D10SamplerState* sampler = Sampler(D3D10_FILTER_MIN_MAG_MIP_POINT, D3D10_TEXTURE_ADDRESS_CLAMP, 0.0f);
    device->PSSetSamplers(0, 1, &sampler);
    SetUV(0.5f, 0.5f);
    device->Draw(3, 0);
    // Every pixel of the full 64 x 64 viewport gets the same colour, so any pixel serves.
    EXPECT_EQ((Rgba8{0, 255, 0, 255}), ReadBackBuffer().Rgba(5, 5)) << "level 1 is the view's level 0";
}

TEST_F(TextureTest, FirstRowOfATextureIsSampledAtVZeroAtTheTop)
{
    ID3D10ShaderResourceView* view = MipChain();
    device->PSSetShaderResources(0, 1, &view);
    ID3D10SamplerState* sampler = Sampler(D3D10_FILTER_MIN_MAG_MIP_POINT, D3D10_TEXTURE_ADDRESS_CLAMP, 0.0f);
    device->PSSetSamplers(0, 1, &sampler);
    // In the full 64 x 64 viewport, psQuad maps pixel x to u = (x + 0.5) / 64. Texels are 16
    // pixels wide, so pixel 2 lands in texel 0 and pixel 62 in texel 3; v runs the same way from
    // the top row down.
    device->PSSetShader(quadPs);
    device->Draw(3, 0);
    const Image image = ReadBackBuffer();
    EXPECT_EQ((Rgba8{0, 0, 0, 255}), image.Rgba(2, 2)) << "texel (0, 0) at the top left";
    EXPECT_EQ((Rgba8{180, 0, 0, 255}), image.Rgba(Width - 2, 2)) << "texel (3, 0) at the top right";
    EXPECT_EQ((Rgba8{0, 180, 0, 255}), image.Rgba(2, Height - 2)) << "texel (0, 3) at the bottom left";
}

TEST_F(TextureTest, UnboundTextureReadsZero)
{
    // Neither a texture nor a sampler is bound in this test, so Sample is expected to return 0 in
    // every channel. The white clear makes a draw that writes nothing fail, since the pixel would
    // stay (255, 255, 255, 255).
    device->PSSetShader(quadPs);
    Clear(backBufferView, 1, 1, 1, 1);
    device->Draw(3, 0);
    EXPECT_EQ((Rgba8{0, 0, 0, 0}), ReadBackBuffer().Rgba(10, 10));
}

TEST_F(TextureTest, TextureBoundAsTheTargetReadsAsUnbound)
{
    // The same texture serves as the render target and as the sampled resource.
    Target target = MakeTarget(DXGI_FORMAT_R8G8B8A8_UNORM, 8, 8);
    Clear(target.rtv, 1, 1, 1, 1);
    BindTarget(target.rtv, 8, 8);
    // Binding its view for reading while it is the bound output is expected to leave the slot
    // empty. The draw then writes zeros over the white clear, as in UnboundTextureReadsZero.
    device->PSSetShaderResources(0, 1, &target.srv);
    device->PSSetShader(quadPs);
    device->Draw(3, 0);
    EXPECT_EQ((Rgba8{0, 0, 0, 0}), Read(target.texture).Rgba(4, 4));
}

TEST_F(TextureTest, DynamicOneDimensionalTextureWrittenThroughMapDiscard)
{
    // The pixel shader fetches with Load, using no sampler, the texel whose index is the pixel's
    // x, so the 4 x 1 target receives the four texels in order.
    const std::string source = R"(
Texture1D<float4> Rows;
float4 vsMain(uint id : SV_VertexID) : SV_Position
{
    float2 corner = float2((id << 1) & 2, id & 2);
    return float4(corner * float2(2, -2) + float2(-1, 1), 0.5, 1);
}
float4 psMain(float4 pos : SV_Position) : SV_Target { return Rows.Load(int2(pos.x, 0)); }
)";
    Bind(MakeShaders(source));
    // Width 4, one level, one slice and 16-byte float texels. Dynamic usage with CPU write access
    // is what allows Map with WRITE_DISCARD.
    const D3D10_TEXTURE1D_DESC desc{4,
                                    1,
                                    1,
                                    DXGI_FORMAT_R32G32B32A32_FLOAT,
                                    D3D10_USAGE_DYNAMIC,
                                    D3D10_BIND_SHADER_RESOURCE,
                                    D3D10_CPU_ACCESS_WRITE,
                                    0};
    ID3D10Texture1D* texture = nullptr;
    // No initial data: the contents come only from Map.
    ASSERT_EQ(S_OK, device->CreateTexture1D(&desc, nullptr, &texture));
    Keep(texture);
    D3D10_SHADER_RESOURCE_VIEW_DESC viewDesc{};
    viewDesc.Format = DXGI_FORMAT_R32G32B32A32_FLOAT;
    viewDesc.ViewDimension = D3D10_SRV_DIMENSION_TEXTURE1D;
    // MostDetailedMip 0, MipLevels 1.
    viewDesc.Texture1D = {0, 1};
    ID3D10ShaderResourceView* view = nullptr;
    ASSERT_EQ(S_OK, device->CreateShaderResourceView(texture, &viewDesc, &view));
    device->PSSetShaderResources(0, 1, &view);
    Keep(view);
    Target target = MakeTarget(DXGI_FORMAT_R32G32B32A32_FLOAT, 4, 1);
    BindTarget(target.rtv, 4, 1);

    for (float frame : {1.0f, 2.0f})
    { // the second map discards the first contents
        void* data = nullptr;
        // WRITE_DISCARD hands back memory whose old contents are undefined, so all 16 floats are
        // written each time.
        ASSERT_EQ(S_OK, texture->Map(0, D3D10_MAP_WRITE_DISCARD, 0, &data));
        auto* texels = static_cast<float*>(data);
        // Float i belongs to texel i / 4, component i % 4.
        for (int i = 0; i < 16; ++i)
            texels[i] = frame * 100 + i;
        texture->Unmap(0);
        // Draws from the contents as last unmapped, so the read below shows only this map's
        // values.
        device->Draw(3, 0);
        const Image image = Read(target.texture);
        for (UINT x = 0; x < 4; ++x)
        {
            const auto texel = image.Texel<float, 4>(x, 0);
            // For map 2 and texel 1, components 0 and 3 are 204 and 207. These small integers are
            // exact in float, so exact equality holds.
            EXPECT_EQ(frame * 100 + x * 4, texel[0]) << "texel " << x << ", map " << frame;
            EXPECT_EQ(frame * 100 + x * 4 + 3, texel[3]) << "texel " << x << ", map " << frame;
        }
    }
}

TEST_F(TextureTest, VolumeFilledByOneUpdateWithRowAndDepthPitch)
{
    // Layer comes from the same Params buffer as in the other shaders. Load takes integer
    // coordinates (x, y, Layer) and mip 0, so no sampler is involved.
    const std::string source = R"(
cbuffer Params { float2 UV; float Layer; };
Texture3D<float4> Volume;
float4 vsMain(uint id : SV_VertexID) : SV_Position
{
    float2 corner = float2((id << 1) & 2, id & 2);
    return float4(corner * float2(2, -2) + float2(-1, 1), 0.5, 1);
}
float4 psMain(float4 pos : SV_Position) : SV_Target { return Volume.Load(int4(pos.xy, Layer, 0)); }
)";
    Bind(MakeShaders(source));
    device->PSSetConstantBuffers(0, 1, &params);
    const UINT size = 4;
    // 4 x 4 x 4 with one level, float4 texels and no CPU access.
    const D3D10_TEXTURE3D_DESC desc{
        size, size, size, 1, DXGI_FORMAT_R32G32B32A32_FLOAT, D3D10_USAGE_DEFAULT, D3D10_BIND_SHADER_RESOURCE,
        0,    0};
    ID3D10Texture3D* texture = nullptr;
    ASSERT_EQ(S_OK, device->CreateTexture3D(&desc, nullptr, &texture));
    ID3D10ShaderResourceView* view = nullptr;
    ASSERT_EQ(S_OK, device->CreateShaderResourceView(Keep(texture), nullptr, &view));
    Keep(view);
    device->PSSetShaderResources(0, 1, &view);

    // Rows padded to 80 bytes and slices to 5 rows: the update must skip the padding.
    const UINT rowPitch = 80, depthPitch = rowPitch * 5;
    // Sized as depthPitch x size bytes, i.e. 400 x 4 / 4 = 400 floats. A packed row is 4 texels x
    // 16 bytes = 64, so each row carries 16 bytes of padding and each slice one spare row. All the
    // padding stays -1, a value no voxel holds, so any padding read back shows up as -1.
    std::vector<float> voxels(depthPitch * size / 4, -1.0f);
    for (UINT z = 0; z < size; ++z)
        for (UINT y = 0; y < size; ++y)
            for (UINT x = 0; x < size; ++x)
            {
                // Float index of voxel (x, y, z); for (3, 2, 1) it is (400 + 160) / 4 + 12 = 152.
                // Each voxel stores its own coordinates and 1.
                float* v = &voxels[(z * depthPitch + y * rowPitch) / 4 + x * 4];
                v[0] = float(x), v[1] = float(y), v[2] = float(z), v[3] = 1;
            }
    // No box, so the whole level is written; the pitches tell the update where each row and slice
    // starts.
    device->UpdateSubresource(texture, 0, nullptr, voxels.data(), rowPitch, depthPitch);

    Target target = MakeTarget(DXGI_FORMAT_R32G32B32A32_FLOAT, size, size);
    BindTarget(target.rtv, size, size);
    // Checks the first and the last slice.
    for (UINT z : {0u, 3u})
    {
        // Only Layer matters here; the shader ignores UV.
        const Params p{0, 0, float(z), 0};
        device->UpdateSubresource(params, 0, nullptr, &p, 0, 0);
        device->Draw(3, 0);
        const Image image = Read(target.texture);
        for (UINT y = 0; y < size; ++y)
            for (UINT x = 0; x < size; ++x)
                EXPECT_EQ((std::array<float, 4>{float(x), float(y), float(z), 1}),
                          (image.Texel<float, 4>(x, y)))
                    << x << ", " << y << ", " << z;
    }
}

TEST_F(TextureTest, BoxUpdateOfATextureRegionAndOfABufferRange)
{
    D3D10_TEXTURE2D_DESC desc{
        4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT, D3D10_BIND_SHADER_RESOURCE,
        0, 0};
    const std::vector<std::uint8_t> zeros(64, 0);
    // Starts all zero, with a row pitch of 16 bytes.
    const D3D10_SUBRESOURCE_DATA initial{zeros.data(), 16, 0};
    ID3D10Texture2D* texture = nullptr;
    ASSERT_EQ(S_OK, device->CreateTexture2D(&desc, &initial, &texture));
    Keep(texture);
    // Two rows of two texels, 8 bytes per source row, hence the row pitch 8 below.
    const std::uint8_t patch[2][2][4] = {{{1, 2, 3, 4}, {5, 6, 7, 8}}, {{9, 10, 11, 12}, {13, 14, 15, 16}}};
    // left 1, top 2, front 0, right 3, bottom 4, back 1; with right, bottom and back exclusive,
    // this covers columns 1 and 2 of rows 2 and 3.
    const D3D10_BOX box{1, 2, 0, 3, 4, 1};
    device->UpdateSubresource(texture, 0, &box, patch, 8, 0);
    const Image image = Read(texture);
    // Patch texel [0][0] lands at (1, 2) and [1][1] at (2, 3); (0, 2) and (3, 3) lie just outside
    // the box and must stay zero.
    EXPECT_EQ((Rgba8{1, 2, 3, 4}), image.Rgba(1, 2));
    EXPECT_EQ((Rgba8{13, 14, 15, 16}), image.Rgba(2, 3));
    EXPECT_EQ((Rgba8{0, 0, 0, 0}), image.Rgba(0, 2));
    EXPECT_EQ((Rgba8{0, 0, 0, 0}), image.Rgba(3, 3));

    std::vector<std::uint8_t> bytes(32, 7);
    ID3D10Buffer* buffer = MakeBuffer(D3D10_BIND_VERTEX_BUFFER, bytes.data(), 32);
    const std::uint8_t middle[4] = {1, 2, 3, 4};
    // For a buffer only left and right count, as byte offsets, so this covers bytes 8 to 11.
    const D3D10_BOX range{8, 0, 0, 12, 1, 1};
    device->UpdateSubresource(buffer, 0, &range, middle, 0, 0);
    // Ends at 34, past the 32-byte size. The expected bytes below leave bytes 30 and 31 unchanged,
    // so this update must have no effect at all.
    const D3D10_BOX pastTheEnd{30, 0, 0, 34, 1, 1};
    device->UpdateSubresource(buffer, 0, &pastTheEnd, middle, 0, 0);
    // Applies the first update to the host copy, for the comparison.
    bytes[8] = 1, bytes[9] = 2, bytes[10] = 3, bytes[11] = 4;
    EXPECT_EQ(bytes, ReadBuffer(buffer));
}

} // namespace
