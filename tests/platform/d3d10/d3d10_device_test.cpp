// The device and DXGI objects of the Direct3D 10 stand-in: what creation accepts and rejects,
// Direct3D's default states behind null state objects, object lifetimes, and the GL work a
// repeated draw costs.
#include "gpu_fixture.h"

#include <SDL2/SDL.h>

using namespace GpuTest;

namespace
{

// The vertex stage places each 2D position at depth 0.5, and the pixel stage writes opaque red. So
// red at a sample point shows the triangle was drawn, and black shows it was not.
const char* const flatSource = R"(
float4 vsMain(float2 pos : POSITION) : SV_Position { return float4(pos, 0.5, 1); }
float4 psMain() : SV_Target { return float4(1, 0, 0, 1); }
)";

class DeviceTest : public GpuFixture
{
protected:
    // A counter-clockwise (back-facing by default) triangle over the left half, at depth 0.5.
    void DrawCounterClockwise()
    {
        // The shaders and layout are built on the first call only. Later calls reuse them, and
        // RepeatedDrawCostsOneGLCall relies on its first call having set up flat.
        if (!flat.vs)
        {
            flat = MakeShaders(flatSource);
            layout =
                MakeLayout({{"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0}},
                           flat.vsCode);
        }
        Bind(flat);
        device->IASetInputLayout(layout);
        const std::vector<std::array<float, 2>> triangle{{-1, -1}, {0, -1}, {-1, 1}};
        // The stride is 8 bytes, one float2 per vertex.
        SetVertexBuffer(0, MakeVertexBuffer(triangle), 8);
        device->Draw(3, 0);
    }

    Shaders flat;
    ID3D10InputLayout* layout = nullptr;
};

TEST_F(DeviceTest, FactoryHasOneAdapterAndSwapChainHasOneBuffer)
{
    IDXGIFactory* factory = nullptr;
    // A wrong interface ID is refused with E_NOINTERFACE before the factory is requested properly.
    EXPECT_EQ(E_NOINTERFACE, CreateDXGIFactory(IID_ID3D10Texture2D, reinterpret_cast<void**>(&factory)));
    ASSERT_EQ(S_OK, CreateDXGIFactory(IID_IDXGIFactory, reinterpret_cast<void**>(&factory)));
    Keep(factory);
    IDXGIAdapter* adapter = nullptr;
    ASSERT_EQ(S_OK, factory->EnumAdapters(0, &adapter));
    Keep(adapter);
    IDXGIAdapter* second = nullptr;
    // Index 1 is not found, so the factory lists exactly one adapter.
    EXPECT_EQ(DXGI_ERROR_NOT_FOUND, factory->EnumAdapters(1, &second));
    // Without the video subsystem there are no outputs, and the device exists all the same.
    IDXGIOutput* output = nullptr;
    // The missing-output result is checked only when SDL's video subsystem is not initialised.
    // With video on, the outputs are not asserted.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
    {
        EXPECT_EQ(DXGI_ERROR_NOT_FOUND, adapter->EnumOutputs(0, &output));
    }

    D3D10_TEXTURE2D_DESC desc{};
    backBuffer->GetDesc(&desc);
    EXPECT_EQ(Width, desc.Width);
    EXPECT_EQ(Height, desc.Height);
    EXPECT_EQ(DXGI_FORMAT_R8G8B8A8_UNORM, desc.Format);
    void* surface = nullptr;
    // Buffer index 1 is an invalid call, so the swap chain has a single buffer.
    EXPECT_EQ(DXGI_ERROR_INVALID_CALL, swapChain->GetBuffer(1, IID_ID3D10Texture2D, &surface));
    // Present succeeds with both sync interval 0 and sync interval 1.
    EXPECT_EQ(S_OK, swapChain->Present(0, 0));
    EXPECT_EQ(S_OK, swapChain->Present(1, 0));
}

TEST_F(DeviceTest, CreationRejectsWhatItCannotHonour)
{
    DXGI_SWAP_CHAIN_DESC chain{};
    chain.BufferDesc = {16, 16, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, {}, {}};
    chain.SampleDesc = {1, 0};
    IDXGISwapChain* otherChain = nullptr;
    ID3D10Device* otherDevice = nullptr;
    // 28 is passed as the SDK version. It is refused, and the next line checks that no device is
    // handed back.
    EXPECT_EQ(E_INVALIDARG, D3D10CreateDeviceAndSwapChain(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, 28,
                                                          &chain, &otherChain, &otherDevice))
        << "another SDK version";
    EXPECT_EQ(nullptr, otherDevice);

    D3D10_BLEND_DESC blend{};
    // This base description is valid. Each variant below changes exactly one field of it.
    blend.SrcBlend = blend.SrcBlendAlpha = D3D10_BLEND_ONE;
    blend.DestBlend = blend.DestBlendAlpha = D3D10_BLEND_ZERO;
    blend.BlendOp = blend.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    D3D10_BLEND_DESC colourFactorForAlpha = blend;
    // INV_SRC_COLOR is a colour factor and is refused as an alpha blend factor.
    colourFactorForAlpha.DestBlendAlpha = D3D10_BLEND_INV_SRC_COLOR;
    D3D10_BLEND_DESC noOperation = blend;
    // Enum value 0 is not a valid blend operation, nor a valid cull mode or address mode in the
    // variants below.
    noOperation.BlendOp = D3D10_BLEND_OP(0);
    D3D10_RASTERIZER_DESC raster{D3D10_FILL_SOLID, D3D10_CULL_NONE, TRUE, 0, 0, 0, TRUE, FALSE, TRUE, FALSE};
    D3D10_RASTERIZER_DESC noCullMode = raster;
    noCullMode.CullMode = D3D10_CULL_MODE(0);
    D3D10_DEPTH_STENCIL_DESC zeroDepth{}; // no test, no writes, no comparison chosen: valid
    D3D10_DEPTH_STENCIL_DESC testWithoutFunction = zeroDepth;
    // Depth testing is turned on while DepthFunc stays 0, so no comparison has been chosen.
    testWithoutFunction.DepthEnable = TRUE;
    D3D10_SAMPLER_DESC sampler{D3D10_FILTER_MIN_MAG_MIP_LINEAR,
                               D3D10_TEXTURE_ADDRESS_WRAP,
                               D3D10_TEXTURE_ADDRESS_WRAP,
                               D3D10_TEXTURE_ADDRESS_WRAP,
                               0,
                               1,
                               D3D10_COMPARISON_NEVER,
                               {},
                               0,
                               D3D10_FLOAT32_MAX};
    D3D10_SAMPLER_DESC noAddressMode = sampler;
    noAddressMode.AddressV = D3D10_TEXTURE_ADDRESS_MODE(0);
    D3D10_SAMPLER_DESC anisotropic = sampler;
    anisotropic.Filter = D3D10_FILTER_ANISOTROPIC;
    // Anisotropic filtering with a maximum of 16 is accepted.
    anisotropic.MaxAnisotropy = 16;

    ID3D10BlendState* b = nullptr;
    ID3D10RasterizerState* r = nullptr;
    ID3D10DepthStencilState* d = nullptr;
    ID3D10SamplerState* s = nullptr;
    struct Case
    {
        const char* what;
        HRESULT expected, got;
    };
    // A null output pointer only validates: S_FALSE for a sound description.
    const Case cases[] = {
        {"blend: ordinary", S_FALSE, device->CreateBlendState(&blend, nullptr)},
        {"blend: colour factor for alpha", E_INVALIDARG, device->CreateBlendState(&colourFactorForAlpha, &b)},
        {"blend: operation 0", E_INVALIDARG, device->CreateBlendState(&noOperation, &b)},
        {"rasterizer: ordinary", S_FALSE, device->CreateRasterizerState(&raster, nullptr)},
        {"rasterizer: cull mode 0", E_INVALIDARG, device->CreateRasterizerState(&noCullMode, &r)},
        {"depth: all zero", S_FALSE, device->CreateDepthStencilState(&zeroDepth, nullptr)},
        {"depth: test without function", E_INVALIDARG,
         device->CreateDepthStencilState(&testWithoutFunction, &d)},
        {"sampler: ordinary", S_FALSE, device->CreateSamplerState(&sampler, nullptr)},
        {"sampler: anisotropic", S_FALSE, device->CreateSamplerState(&anisotropic, nullptr)},
        {"sampler: address mode 0", E_INVALIDARG, device->CreateSamplerState(&noAddressMode, &s)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.got) << c.what;
    EXPECT_TRUE(!b && !r && !d && !s) << "nothing is handed out on failure";

    struct TextureCase
    {
        const char* what;
        D3D10_TEXTURE2D_DESC desc;
    };
    // Each description differs from a valid 4 x 4 one in one field. A 4 x 4 texture has at most
    // three mip levels (4, 2, 1), so asking for four is too many.
    const TextureCase textures[] = {
        {"unknown format",
         {4, 4, 1, 1, DXGI_FORMAT(1), {1, 0}, D3D10_USAGE_DEFAULT, D3D10_BIND_SHADER_RESOURCE, 0, 0}},
        {"multisampled",
         {4,
          4,
          1,
          1,
          DXGI_FORMAT_R8G8B8A8_UNORM,
          {4, 0},
          D3D10_USAGE_DEFAULT,
          D3D10_BIND_RENDER_TARGET,
          0,
          0}},
        {"too many levels",
         {4,
          4,
          4,
          1,
          DXGI_FORMAT_R8G8B8A8_UNORM,
          {1, 0},
          D3D10_USAGE_DEFAULT,
          D3D10_BIND_SHADER_RESOURCE,
          0,
          0}},
        {"integer render target",
         {4, 4, 1, 1, DXGI_FORMAT_R8_UINT, {1, 0}, D3D10_USAGE_DEFAULT, D3D10_BIND_RENDER_TARGET, 0, 0}},
        {"dynamic without CPU writes",
         {4,
          4,
          1,
          1,
          DXGI_FORMAT_R8G8B8A8_UNORM,
          {1, 0},
          D3D10_USAGE_DYNAMIC,
          D3D10_BIND_SHADER_RESOURCE,
          0,
          0}},
        {"zero width",
         {0,
          4,
          1,
          1,
          DXGI_FORMAT_R8G8B8A8_UNORM,
          {1, 0},
          D3D10_USAGE_DEFAULT,
          D3D10_BIND_SHADER_RESOURCE,
          0,
          0}},
    };
    for (const TextureCase& c : textures)
    {
        ID3D10Texture2D* texture = nullptr;
        EXPECT_EQ(E_INVALIDARG, device->CreateTexture2D(&c.desc, nullptr, &texture)) << c.what;
        EXPECT_EQ(nullptr, texture) << c.what;
    }
    // Constant buffer sizes must be a multiple of 16 bytes, and 20 is not.
    const D3D10_BUFFER_DESC oddConstants{20, D3D10_USAGE_DEFAULT, D3D10_BIND_CONSTANT_BUFFER, 0, 0};
    ID3D10Buffer* buffer = nullptr;
    EXPECT_EQ(E_INVALIDARG, device->CreateBuffer(&oddConstants, nullptr, &buffer))
        << "constant buffer of 20 bytes";
}

TEST_F(DeviceTest, NullStatesAreDirect3DDefaults)
{
    // Default rasterizer: back faces culled, clockwise is front.
    Clear(backBufferView, 0, 0, 0, 1);
    // The rasterizer state is still null here. Under the default rules the counter-clockwise
    // triangle is a back face, so the pixel stays at the clear colour.
    DrawCounterClockwise();
    EXPECT_EQ((Rgba8{0, 0, 0, 255}), ReadBackBuffer().Rgba(4, 32)) << "culled";

    D3D10_RASTERIZER_DESC noCull{
        D3D10_FILL_SOLID, D3D10_CULL_NONE, FALSE, 0, 0, 0, TRUE, FALSE, FALSE, FALSE};
    ID3D10RasterizerState* state = nullptr;
    ASSERT_EQ(S_OK, device->CreateRasterizerState(&noCull, &state));
    device->RSSetState(Keep(state));
    DrawCounterClockwise();
    EXPECT_EQ((Rgba8{255, 0, 0, 255}), ReadBackBuffer().Rgba(4, 32)) << "drawn once culling is off";

    // Default depth state: LESS with writes, so a depth view cleared to 0.25 hides depth 0.5.
    ID3D10DepthStencilView* depth = MakeDepth(Width, Height);
    BindTarget(backBufferView, Width, Height, depth);
    // The depth buffer is cleared to 0.25. The triangle's depth 0.5 fails the LESS test, because
    // 0.5 < 0.25 is false.
    device->ClearDepthStencilView(depth, D3D10_CLEAR_DEPTH, 0.25f, 0);
    Clear(backBufferView, 0, 0, 0, 1);
    DrawCounterClockwise();
    EXPECT_EQ((Rgba8{0, 0, 0, 255}), ReadBackBuffer().Rgba(4, 32)) << "hidden by the default depth test";
}

TEST_F(DeviceTest, ViewKeepsItsTextureAliveAfterTheTextureIsReleased)
{
    D3D10_TEXTURE2D_DESC desc{
        4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT, D3D10_BIND_RENDER_TARGET, 0, 0};
    ID3D10Texture2D* texture = nullptr;
    ASSERT_EQ(S_OK, device->CreateTexture2D(&desc, nullptr, &texture));
    ID3D10RenderTargetView* view = nullptr;
    ASSERT_EQ(S_OK, device->CreateRenderTargetView(texture, nullptr, &view));
    Keep(view);
    // Release returns the remaining count of 1, which is the view's reference.
    EXPECT_EQ(1u, texture->Release()) << "the view still holds the texture";
    // The texture is cleared through the view after the test's own reference is gone. It is then
    // read through the old pointer, which stays valid because the view still holds the texture.
    Clear(view, 0, 1, 0, 1);
    ID3D10Resource* resource = nullptr;
    view->GetResource(&resource);
    ASSERT_EQ(static_cast<ID3D10Resource*>(texture), resource);
    EXPECT_EQ((Rgba8{0, 255, 0, 255}), Read(texture).Rgba(1, 1));
    // GetResource added a reference, and this releases it.
    resource->Release();
}

TEST_F(DeviceTest, RepeatedDrawCostsOneGLCall)
{
    // This builds flat and its layout and draws once, so the shaders and layout are already in
    // place.
    DrawCounterClockwise();
    ID3D10Buffer* vertices = nullptr;
    UINT stride = 0, offset = 0;
    const std::vector<std::array<float, 2>> triangle{{-1, -1}, {-1, 1}, {0, -1}};
    vertices = MakeVertexBuffer(triangle);
    stride = 8;
    // A different buffer is bound and drawn before counting starts, so the counted block rebinds
    // state that is already current.
    device->IASetVertexBuffers(0, 1, &vertices, &stride, &offset);
    device->Draw(3, 0);

    const UINT64 before = GetGLCallCount(device);
    // The same buffer and offsets, the same shaders and a null rasterizer state are all already
    // current, since no rasterizer state was set in this test. Only the draw should reach GL.
    device->IASetVertexBuffers(0, 1, &vertices, &stride, &offset);
    Bind(flat);
    device->RSSetState(nullptr);
    device->Draw(3, 0);
    EXPECT_EQ(1u, GetGLCallCount(device) - before) << "nothing changed but the draw itself";
}

} // namespace
