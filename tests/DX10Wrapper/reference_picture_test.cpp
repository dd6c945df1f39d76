// One picture through the whole engine: a Psg model from the archive, drawn node by node through a
// DrawableScene with a program and a mip-mapped texture, into a RenderTarget2D with depth, compared
// with the stored reference by PSNR. SALTMARSH_REGENERATE_REFERENCES=1 rewrites the reference
// instead (scripts/regen-engine-reference), for deliberate changes of look only.
#include "engine_fixture.h"

#include "DX10Wrapper/Drawable.h"
#include "DX10Wrapper/DrawableScene.h"
#include "DX10Wrapper/Texture2D.h"

#include <Vesk/BufferStream.h>
#include <Vesk/Matrix4.h>
#include <Vesk/PngReader.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

using namespace EngineTest;

// The cbuffer names world and viewProjection, the texture picture and the sampler linearSampler;
// these are the names SetMatrix, SetTexture and SetSampler use below. Positions are multiplied as
// column vectors, world first.
const char* texturedShader = R"(
cbuffer Placement : register(b0) { float4x4 world; float4x4 viewProjection; };
Texture2D picture : register(t0);
SamplerState linearSampler : register(s0);
struct VsIn { float3 position : Position; float2 uv : TexCoord; };
struct VsOut { float4 position : SV_Position; float2 uv : TexCoord; };
VsOut vsMain(VsIn input)
{
    VsOut output;
    output.position = mul(viewProjection, mul(world, float4(input.position, 1)));
    output.uv = input.uv;
    return output;
}
float4 psMain(VsOut input) : SV_Target { return picture.Sample(linearSampler, input.uv); }
)";

// A unit square in the x-y plane, two texture repeats across, drawn with 16-bit indices.
PsgMeshSpec Square()
{
    PsgMeshSpec mesh;
    mesh.vertexCount = 4;
    mesh.names = {"Position", "TexCoord"};
    // Byte offsets 0 and 12 within a 20-byte vertex: three position floats (12 bytes) followed by
    // two texture floats.
    mesh.elements = {{11, 0, 0}, {10, 0, 12}};
    mesh.streams = {
        {20, BytesOf(std::vector<float>{-1, -1, 0, 0, 0, 1, -1, 0, 2, 0, 1, 1, 0, 2, 2, -1, 1, 0, 0, 2})}};
    mesh.indexCount = 6;
    mesh.indexStride = 2;
    // Two triangles, 0-1-2 and 0-2-3, covering the square.
    mesh.indices = BytesOf(std::vector<unsigned short>{0, 1, 2, 0, 2, 3});
    return mesh;
}

// An 8 x 8 picture of four coloured quarters with a dark cross.
Bytes Quarters()
{
    Bytes pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // Column 3 and row 3 form the cross, coloured 20,20,20. Elsewhere red is high when x <
            // 4, green is high when y < 4, and blue stays at 120.
            bool line = x == 3 || y == 3;
            unsigned char r = line ? 20 : (x < 4 ? 230 : 40), g = line ? 20 : (y < 4 ? 200 : 60);
            unsigned char b = line ? 20 : 120;
            pixels.insert(pixels.end(), {r, g, b, 255});
        }
    // Colour type 6, four bytes per pixel, matching the RGBA values pushed above.
    return Png(8, 8, 6, pixels);
}

std::array<float, 16> Placed(float x, float z, float angle)
{
    Vesk::Matrix4t<float> m = Vesk::Matrix4t<float>::Translation(x, 0, z) *
                              Vesk::Matrix4t<float>::Rotation(1, 0, 0, angle) *
                              Vesk::Matrix4t<float>::Scaling(0.8f, 0.8f, 0.8f);
    std::array<float, 16> a;
    // Copies the matrix's 16 floats out in the order Vesk stores them.
    std::copy(m.m, m.m + 16, a.begin());
    return a;
}

Bytes RenderScene()
{
    // Three placements share the single Square mesh.
    Bytes model = PsgFile({Placed(-0.9f, 0, 1.2f), Placed(0.9f, 0.2f, 0.6f), Placed(0, -0.8f, 0)}, {Square()},
                          {{0, 0}, {1, 0}, {2, 0}});
    ArchiveScope archive{{{"Data/model.psg", model},
                          {"Shaders/textured.hlsl", Text(texturedShader)},
                          {"Data/quarters.png", Quarters()}}};
    DX10Wrapper::Proxy& proxy = *archive.proxy;
    DX10Wrapper::DrawableScene scene(Device(), proxy.GetScene("Data/model.psg"),
                                     proxy.GetProgram("Shaders/textured.hlsl", false));

    D3D10_SAMPLER_DESC samplerDesc{};
    samplerDesc.Filter = D3D10_FILTER_MIN_MAG_MIP_LINEAR;
    // Wrap addressing makes the 0 to 2 coordinates repeat the picture; MaxLOD at the float maximum
    // leaves every mip level usable.
    samplerDesc.AddressU = samplerDesc.AddressV = samplerDesc.AddressW = D3D10_TEXTURE_ADDRESS_WRAP;
    samplerDesc.ComparisonFunc = D3D10_COMPARISON_NEVER;
    samplerDesc.MaxLOD = D3D10_FLOAT32_MAX;
    ID3D10SamplerState* sampler = nullptr;
    D3D()->CreateSamplerState(&samplerDesc, &sampler);

    using Matrix = Vesk::Matrix4t<float>;
    // The camera at (0.5, -4, 2) looks at the origin with z up, onto a 64 x 64 target with depth.
    Matrix viewProjection = Matrix::Perspective(1.0f, 1.0f, 0.1f, 20.0f) *
                            Matrix::LookAt({0.5f, -4.0f, 2.0f}, {0, 0, 0}, {0, 0, 1});
    TestTarget target(64, 64, true);
    target.Clear(0.05f, 0.1f, 0.2f, 1);
    for (DX10Wrapper::DrawableScene::Node& node : scene.nodes)
    {
        DX10Wrapper::Drawable& d = *node.drawable;
        // Depth settings must be made before the first Draw, because edits after the state is
        // first applied change nothing (see render_state_test).
        d.renderState.depthStencilDesc.DepthEnable = TRUE;
        d.renderState.depthStencilDesc.DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ALL;
        d.renderState.depthStencilDesc.DepthFunc = D3D10_COMPARISON_LESS;
        d.SetMatrix("world", node.transform.m);
        d.SetMatrix("viewProjection", viewProjection.m);
        // GetTexture2D is cached by path, so every node binds the same texture.
        d.SetTexture("picture", proxy.GetTexture2D("Data/quarters.png", true, false)->GetResourceView());
        d.SetSampler("linearSampler", sampler);
        d.Draw();
    }
    Bytes pixels = target.Read();
    // Released only after the read, once every draw that uses it is done.
    sampler->Release();
    return pixels;
}

Bytes ReadPng(const std::string& path, int* width, int* height)
{
    std::ifstream file(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A missing or empty file returns nothing and leaves width and height untouched; the caller
    // starts them at 0 so its check fails with a hint.
    if (bytes.empty())
        return {};
    auto* buffer = new Vesk::Buffer(static_cast<int>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer->data);
    Vesk::Managed<Vesk::Stream> stream(new Vesk::BufferStream(buffer));
    Vesk::Managed<Vesk::ImageReader> reader(new Vesk::PngReader(stream.Get(), true));
    Vesk::Managed<Vesk::Buffer> rows(reader->ReadBuffer());
    *width = reader->GetWidth();
    *height = reader->GetHeight();
    return Bytes(rows->data, rows->data + rows->size);
}

// Skips every fourth byte (alpha) and divides by the colour-byte count, a.size()/4*3; b must be at
// least as long as a.
double Psnr(const Bytes& a, const Bytes& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (i % 4 != 3)
            sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    double mse = sum / (a.size() / 4 * 3);
    // Identical pictures give mse 0 and would make log10 infinite, so 99 stands in for that. If
    // every channel is off by 1, mse is 1 and 10*log10(65025) is about 48.1, which clears 40; 40
    // allows an mse of up to about 6.5.
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(ReferencePicture, TexturedModelThroughADrawableScene)
{
    const std::string reference = std::string(ENGINE_REFERENCE_DIR) + "/textured_model.png";
    Bytes picture = RenderScene();
    // Only a value whose first character is '1' triggers the rewrite.
    if (const char* regenerate = std::getenv("SALTMARSH_REGENERATE_REFERENCES");
        regenerate && *regenerate == '1')
    {
        Bytes png = Png(64, 64, 6, picture);
        std::filesystem::create_directories(ENGINE_REFERENCE_DIR);
        std::ofstream file(reference, std::ios::binary);
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        ASSERT_TRUE(file.good()) << "could not write " << reference;
        // Skips after writing, so a regeneration run never compares the picture with itself.
        GTEST_SKIP() << "reference rewritten: " << reference;
    }
    int width = 0, height = 0;
    Bytes expected = ReadPng(reference, &width, &height);
    // Width stays 0 when the reference is missing, and this message points to the script.
    ASSERT_EQ(width, 64) << "no reference at " << reference << "; run scripts/regen-engine-reference";
    ASSERT_EQ(height, 64);
    EXPECT_GE(Psnr(picture, expected), 40.0);
}

} // namespace
