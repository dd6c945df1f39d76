// Compiled shaders through the Direct3D device: constants placed at the reflected offsets and
// bound per stage and slot, and textures and samplers bound by register, reach the pixels.
#include "gpu_fixture.h"

#include <cstring>

namespace
{

// Adds a Constants helper to the GPU fixture, for filling constant buffers at the offsets that
// reflection reports.
class ShaderDeviceTest : public GpuTest::GpuFixture
{
protected:
    // A constant buffer of the reflected size with each named value at its reflected offset.
    ID3D10Buffer* Constants(ID3D10Blob* code, UINT index,
                            const std::vector<std::pair<const char*, std::vector<float>>>& values)
    {
        ID3D10ShaderReflection* reflection = nullptr;
        // If reflection failed, the helper returns null, so the test's later binding gets no
        // buffer.
        EXPECT_EQ(S_OK, D3D10ReflectShader(code->GetBufferPointer(), code->GetBufferSize(), &reflection));
        if (!reflection)
            return nullptr;
        ID3D10ShaderReflectionConstantBuffer* buffer = reflection->GetConstantBufferByIndex(index);
        D3D10_SHADER_BUFFER_DESC desc{};
        EXPECT_EQ(S_OK, buffer->GetDesc(&desc));
        // Starts at zero, so every byte that `values` does not name is 0.
        std::vector<unsigned char> bytes(desc.Size);
        for (const auto& [name, floats] : values)
        {
            D3D10_SHADER_VARIABLE_DESC variable{};
            EXPECT_EQ(S_OK, buffer->GetVariableByName(name)->GetDesc(&variable)) << name;
            // Copies the floats contiguously from StartOffset, so an array has to be given with
            // its register padding, as blue is below.
            std::memcpy(bytes.data() + variable.StartOffset, floats.data(), floats.size() * sizeof(float));
        }
        // Released before MakeBuffer, because only the sizes and offsets read above are still
        // needed.
        reflection->Release();
        return MakeBuffer(D3D10_BIND_CONSTANT_BUFFER, bytes.data(), desc.Size);
    }
};

// Placement puts scale at byte 12 after the float3 and offset at 16. In Colours, red is at 0,
// green at 4..16, blue's three registers at 16, 32 and 48, and alpha at 52. The expected pixel is
// 0.2, 0.4 and 0.8, plus 0.6 + 0.4 for alpha, times 255: 51, 102, 204, 255.
TEST_F(ShaderDeviceTest, ConstantsAtReflectedOffsetsReachBothStages)
{
    const std::string source = R"(
        cbuffer Placement { float3 unused; float scale; float2 offset; };
        cbuffer Colours { float red; float3 green; float blue[3]; float alpha; };
        cbuffer More { float4 add; };
        struct VSOut { float4 pos : SV_Position; };
        VSOut vsMain(uint id : SV_VertexID)
        {
            VSOut o;
            float2 p = float2(id == 2 ? 3 : -1, id == 1 ? 3 : -1); // clockwise: Direct3D's front
            o.pos = float4(p * scale + offset, 0, 1);
            return o;
        }
        float4 psMain(VSOut i) : SV_Target { return float4(red, green.y, blue[2], alpha) + add; })";
    GpuTest::Shaders shaders = MakeShaders(source);
    // The pixel code is compiled here as well, because Constants needs a blob to reflect.
    ID3D10Blob* ps = Compile(source, "psMain", "ps_4_0");
    ASSERT_TRUE(shaders.vs && shaders.ps && ps);
    // A scale of 1 with no offset leaves the triangle exactly as the vertex shader builds it, over
    // the whole target.
    ID3D10Buffer* placement = Constants(shaders.vsCode, 0, {{"scale", {1}}, {"offset", {0, 0}}});
    // blue[2] is the first float of blue's third register; alpha packs into the rest of it.
    ID3D10Buffer* colours[] = {
        Constants(ps, 0,
                  {{"red", {0.2f}},
                   {"green", {0, 0.4f, 0}},
                   {"blue", {0, 0, 0, 0, 0, 0, 0, 0, 0.8f}},
                   {"alpha", {0.6f}}}),
        Constants(ps, 1, {{"add", {0, 0, 0, 0.4f}}}),
    };
    Bind(shaders);
    device->VSSetConstantBuffers(0, 1, &placement);
    // Colours and More are reflected as buffers 0 and 1 and bound to PS slots 0 and 1 in that
    // order.
    device->PSSetConstantBuffers(0, 2, colours);
    device->Draw(3, 0);
    GpuTest::Rgba8 pixel = ReadBackBuffer().Rgba(Width / 2, Height / 2);
    EXPECT_EQ((GpuTest::Rgba8{51, 102, 204, 255}), pixel);
}

TEST_F(ShaderDeviceTest, TexturesAndSamplersBindByRegister)
{
    const std::string source = R"(
        Texture2D Lookup : register(t0);
        Texture2D Picture : register(t2);
        SamplerState Linear : register(s1);
        float4 vsMain(uint id : SV_VertexID) : SV_Position
        {
            return float4(id == 2 ? 3 : -1, id == 1 ? 3 : -1, 0, 1); // clockwise: Direct3D's front
        }
        float4 psMain(float4 p : SV_Position) : SV_Target
        {
            return Lookup.Load(int3(0, 0, 0)) + Picture.Sample(Linear, float2(0.5, 0.5));
        })";
    GpuTest::Shaders shaders = MakeShaders(source);
    ASSERT_TRUE(shaders.vs && shaders.ps);
    auto texture = [&](std::uint32_t rgba)
    {
        // One 1×1 RGBA8 texel with one mip level, readable by shaders only.
        const D3D10_TEXTURE2D_DESC desc{
            1, 1, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT, D3D10_BIND_SHADER_RESOURCE,
            0, 0};
        // Row pitch and slice pitch are both the texel's 4 bytes.
        const D3D10_SUBRESOURCE_DATA data{&rgba, 4, 4};
        ID3D10Texture2D* created = nullptr;
        EXPECT_EQ(S_OK, device->CreateTexture2D(&desc, &data, &created));
        Keep(created);
        ID3D10ShaderResourceView* view = nullptr;
        EXPECT_EQ(S_OK, device->CreateShaderResourceView(created, nullptr, &view));
        return Keep(view);
    };
    ID3D10ShaderResourceView* lookup = texture(0xff000040);  // r = 64, a = 255
    ID3D10ShaderResourceView* picture = texture(0x00008000); // g = 128
    // Point filtering and clamping, so the sample at (0.5, 0.5) of a 1×1 texture returns the texel
    // itself.
    D3D10_SAMPLER_DESC samplerDesc{};
    samplerDesc.Filter = D3D10_FILTER_MIN_MAG_MIP_POINT;
    samplerDesc.AddressU = samplerDesc.AddressV = samplerDesc.AddressW = D3D10_TEXTURE_ADDRESS_CLAMP;
    samplerDesc.MaxLOD = 1000;
    ID3D10SamplerState* sampler = nullptr;
    ASSERT_EQ(S_OK, device->CreateSamplerState(&samplerDesc, &sampler));
    Keep(sampler);

    Bind(shaders);
    // Bound to t0, t2 and s1 to match the register() declarations, while t1 and s0 stay empty.
    device->PSSetShaderResources(0, 1, &lookup);
    device->PSSetShaderResources(2, 1, &picture);
    device->PSSetSamplers(1, 1, &sampler);
    device->Draw(3, 0);
    // 64 + 0, 0 + 128, 0, 255 + 0: the Load and the Sample add up channel by channel.
    EXPECT_EQ((GpuTest::Rgba8{64, 128, 0, 255}), ReadBackBuffer().Rgba(3, 3));
}

} // namespace

namespace
{

// A component of a constant-buffer vector picked at run time, as the particles read their random
// table (`Random[k >> 2][k & 3]`) and as `V[i]` reads a vector, in each stage that can do it.
TEST_F(ShaderDeviceTest, ConstantVectorComponentsIndexedAtRunTimeInEveryStage)
{
    // VS_VALUE, GS_VALUE and PS_VALUE are filled in per case. Whichever stage calls Lookup
    // produces the value, and the stages after it only pass it on.
    const std::string source = R"(
        cbuffer Table { float4 Random[4]; float4 V; float Pick; };
        float Lookup()
        {
            uint k = uint(Pick);
            return Random[k >> 2][k & 3] + V[k & 3];
        }
        struct VSOut { float4 pos : SV_Position; float value : VALUE; };
        VSOut vsMain(uint id : SV_VertexID)
        {
            VSOut o;
            o.pos = float4(id == 2 ? 3 : -1, id == 1 ? 3 : -1, 0, 1);
            o.value = VS_VALUE;
            return o;
        }
        [maxvertexcount(3)]
        void gsMain(triangle VSOut input[3], inout TriangleStream<VSOut> stream)
        {
            for (int v = 0; v < 3; ++v) { VSOut o = input[v]; o.value = GS_VALUE; stream.Append(o); }
        }
        float4 psMain(VSOut i) : SV_Target { return float4(PS_VALUE, 0, 0, 1); })";
    struct Case
    {
        const char* stage;
        const char* vs;
        const char* gs;
        const char* ps;
    };
    // In the geometry and pixel cases the vertex stage writes 0, so the right value can only come
    // from the stage that calls Lookup.
    const Case cases[] = {
        {"vertex", "Lookup()", "o.value", "i.value"},
        {"geometry", "0", "Lookup()", "i.value"},
        {"pixel", "0", "o.value", "Lookup()"},
    };
    // Pick 6: Random[1].z (0.5) + V.z (0.25); every other component is 0 or far off.
    float table[4 * 4 + 4 + 4] = {};
    // The table mirrors the buffer: Random takes floats 0..15, V takes 16..19, Pick is float 20.
    // With Pick = 6, k >> 2 = 1 and k & 3 = 2, so the reads are float 6 (0.5) and float 18 (0.25),
    // which add to 0.75; 0.75 × 255 gives 191.
    table[6] = 0.5f;
    table[16 + 2] = 0.25f;
    // Neighbouring components hold 0.9, so picking one component off would move the sum well away
    // from 0.75.
    table[16 + 1] = table[4] = 0.9f;
    // Stored as a float, because the shader converts it with uint(Pick).
    table[20] = 6;
    ID3D10Buffer* constants = MakeBuffer(D3D10_BIND_CONSTANT_BUFFER, table, sizeof(table));
    for (const Case& c : cases)
    {
        std::string text = source;
        // Replaces only the first occurrence of each placeholder, and each one appears once in the
        // source.
        for (auto [placeholder, value] : {std::pair{"VS_VALUE", c.vs}, {"GS_VALUE", c.gs}, {"PS_VALUE", c.ps}})
            text.replace(text.find(placeholder), std::strlen(placeholder), value);
        GpuTest::Shaders shaders = MakeShaders(text, true);
        ASSERT_TRUE(shaders.vs && shaders.gs && shaders.ps) << c.stage;
        // Cleared before every case, so one case's pixel cannot pass for the next case.
        Clear(backBufferView, 0, 0, 1, 1);
        Bind(shaders);
        // The one buffer sits in slot 0 of all three stages, whichever of them reads it.
        device->VSSetConstantBuffers(0, 1, &constants);
        device->GSSetConstantBuffers(0, 1, &constants);
        device->PSSetConstantBuffers(0, 1, &constants);
        device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        device->Draw(3, 0);
        EXPECT_EQ((GpuTest::Rgba8{191, 0, 0, 255}), ReadBackBuffer().Rgba(Width / 2, Height / 2)) << c.stage;
    }
}

} // namespace
