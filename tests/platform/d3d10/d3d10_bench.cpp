// CPU cost of one draw through the Direct3D 10 stand-in, in the engine's pattern: update a
// constant buffer holding three constants, bind it, two textures and a sampler on the pixel stage,
// set the render states and draw a six-vertex quad into a 64 x 64 target. Reports the GL calls
// each draw actually issues. Headless (surfaceless EGL); the GL driver's own time is included.
#include "d3d10/d3d10.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

// Params holds three float4 values, 48 bytes, which matches the 48-byte constant buffers and the
// twelve floats Draw uploads.
const char* const source = R"(
cbuffer Params { float4 Tint; float4 Offset; float4 Scale; };
Texture2D Base;
Texture2D Detail;
SamplerState Smp;
struct VSOut { float4 pos : SV_Position; float2 uv : TEXCOORD0; };
VSOut vsMain(float2 pos : POSITION)
{
    VSOut o;
    o.pos = float4(pos * Scale.xy + Offset.xy, 0.5, 1);
    o.uv = pos * 0.5 + 0.5;
    return o;
}
float4 psMain(VSOut i) : SV_Target { return Tint * Base.Sample(Smp, i.uv) * Detail.Sample(Smp, i.uv); }
)";

// Takes the out-parameter's address: it is read only after the call has filled it.
template <class T> T* Check(HRESULT result, T** out, const char* what)
{
    T* object = *out;
    // A call that reports success but hands out no object also ends the run, because every caller
    // goes on to use the pointer.
    if (FAILED(result) || !object)
    {
        std::fprintf(stderr, "d3d10_bench: %s failed (0x%08x)\n", what, unsigned(result));
        std::exit(1);
    }
    return object;
}

ID3D10Blob* Compile(const char* entry, const char* profile)
{
    ID3D10Blob* code = nullptr;
    ID3D10Blob* errors = nullptr;
    // Measuring the source through std::string gives its length up to the terminating zero. No
    // file name, defines or include handler are passed.
    const HRESULT result = D3D10CompileShader(source, std::string(source).size(), nullptr, nullptr, nullptr,
                                              entry, profile, 0, &code, &errors);
    if (FAILED(result))
        std::fprintf(stderr, "%s\n", errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
    return Check(result, &code, entry);
}

// One drawable's worth of objects, as the engine keeps them.
struct Pass
{
    ID3D10Buffer* constants;
    std::array<ID3D10ShaderResourceView*, 2> textures;
};

struct Scene
{
    ID3D10Device* device = nullptr;
    IDXGISwapChain* swapChain = nullptr;
    ID3D10RenderTargetView* target = nullptr;
    ID3D10VertexShader* vs = nullptr;
    ID3D10PixelShader* ps = nullptr;
    ID3D10InputLayout* layout = nullptr;
    ID3D10Buffer* quad = nullptr;
    ID3D10SamplerState* sampler = nullptr;
    ID3D10BlendState* blend = nullptr;
    ID3D10RasterizerState* rasterizer = nullptr;
    ID3D10DepthStencilState* depth = nullptr;
    // Value-initialised, so both passes' pointers are null until the constructor fills them.
    std::array<Pass, 2> passes{};

    Scene()
    {
        DXGI_SWAP_CHAIN_DESC desc{};
        // A 64 x 64 RGBA8 back buffer with a 60/1 refresh rate.
        desc.BufferDesc = {64, 64, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, {}, {}};
        desc.SampleDesc = {1, 0};
        desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
        desc.BufferCount = 1;
        desc.Windowed = TRUE;
        const HRESULT created = D3D10CreateDeviceAndSwapChain(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0,
                                                              D3D10_SDK_VERSION, &desc, &swapChain, &device);
        Check(created, &device, "device creation");
        ID3D10Texture2D* buffer = nullptr;
        swapChain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&buffer));
        const HRESULT viewMade = device->CreateRenderTargetView(buffer, nullptr, &target);
        Check(viewMade, &target, "target view");
        // The view holds its own reference to the texture, as the device test checks, so the
        // buffer can be released here.
        buffer->Release();

        ID3D10Blob* vsCode = Compile("vsMain", "vs_4_0");
        ID3D10Blob* psCode = Compile("psMain", "ps_4_0");
        Check(device->CreateVertexShader(vsCode->GetBufferPointer(), vsCode->GetBufferSize(), &vs), &vs,
              "vs");
        Check(device->CreatePixelShader(psCode->GetBufferPointer(), psCode->GetBufferSize(), &ps), &ps, "ps");
        const D3D10_INPUT_ELEMENT_DESC element{
            "POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0};
        // The input layout is checked against the vertex shader's bytecode, which is why vsCode is
        // released only after this call.
        Check(device->CreateInputLayout(&element, 1, vsCode->GetBufferPointer(), vsCode->GetBufferSize(),
                                        &layout),
              &layout, "input layout");
        vsCode->Release();
        psCode->Release();

        // Six x,y pairs form two triangles: (-1,1),(1,1),(-1,-1) and (-1,-1),(1,1),(1,-1). That is
        // 48 bytes, read with the 8-byte stride set in BindFrame.
        const float corners[12] = {-1, 1, 1, 1, -1, -1, -1, -1, 1, 1, 1, -1};
        quad = MakeBuffer(D3D10_BIND_VERTEX_BUFFER, corners, sizeof corners);
        for (Pass& pass : passes)
        {
            // The buffer is created without initial data. With uploads off, Draw never writes it,
            // so it keeps whatever creation left in it.
            pass.constants = MakeBuffer(D3D10_BIND_CONSTANT_BUFFER, nullptr, 48);
            pass.textures = {MakeTexture(), MakeTexture()};
        }
        MakeStates();
    }

    ID3D10Buffer* MakeBuffer(UINT bind, const void* data, UINT bytes)
    {
        // ByteWidth, default usage, the given bind flags, no CPU access and no misc flags.
        const D3D10_BUFFER_DESC desc{bytes, D3D10_USAGE_DEFAULT, bind, 0, 0};
        const D3D10_SUBRESOURCE_DATA initial{data, 0, 0};
        ID3D10Buffer* buffer = nullptr;
        // The initial data is passed only when there is data. A null pointer means no upload at
        // creation.
        return Check(device->CreateBuffer(&desc, data ? &initial : nullptr, &buffer), &buffer, "buffer");
    }

    ID3D10ShaderResourceView* MakeTexture()
    {
        // 16 x 16 texels of 4 bytes each, so the row pitch passed below is 16 * 4 = 64 bytes.
        std::array<std::uint32_t, 16 * 16> texels;
        texels.fill(0xff808080);
        const D3D10_TEXTURE2D_DESC desc{
            16, 16, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT, D3D10_BIND_SHADER_RESOURCE,
            0,  0};
        const D3D10_SUBRESOURCE_DATA data{texels.data(), 64, 0};
        ID3D10Texture2D* texture = nullptr;
        Check(device->CreateTexture2D(&desc, &data, &texture), &texture, "texture");
        ID3D10ShaderResourceView* view = nullptr;
        Check(device->CreateShaderResourceView(texture, nullptr, &view), &view, "texture view");
        texture->Release();
        return view;
    }

    void MakeStates()
    {
        // Linear filtering with all three address modes clamped, LOD bias 0, max anisotropy 1,
        // comparison NEVER, a zero border colour, and a LOD range from 0 to D3D10_FLOAT32_MAX.
        D3D10_SAMPLER_DESC s{D3D10_FILTER_MIN_MAG_MIP_LINEAR,
                             D3D10_TEXTURE_ADDRESS_CLAMP,
                             D3D10_TEXTURE_ADDRESS_CLAMP,
                             D3D10_TEXTURE_ADDRESS_CLAMP,
                             0,
                             1,
                             D3D10_COMPARISON_NEVER,
                             {},
                             0,
                             D3D10_FLOAT32_MAX};
        Check(device->CreateSamplerState(&s, &sampler), &sampler, "sampler");
        D3D10_BLEND_DESC b{};
        // Source-alpha blending on target 0, with every target's write mask fully open.
        b.BlendEnable[0] = TRUE;
        b.SrcBlend = b.SrcBlendAlpha = D3D10_BLEND_SRC_ALPHA;
        b.DestBlend = b.DestBlendAlpha = D3D10_BLEND_INV_SRC_ALPHA;
        b.BlendOp = b.BlendOpAlpha = D3D10_BLEND_OP_ADD;
        for (auto& mask : b.RenderTargetWriteMask)
            mask = D3D10_COLOR_WRITE_ENABLE_ALL;
        Check(device->CreateBlendState(&b, &blend), &blend, "blend state");
        // Solid fill, no culling, counter-clockwise front faces and no depth bias. Depth clip is
        // on, scissor off, multisampling on and line antialiasing off, in field order.
        const D3D10_RASTERIZER_DESC r{
            D3D10_FILL_SOLID, D3D10_CULL_NONE, TRUE, 0, 0, 0, TRUE, FALSE, TRUE, FALSE};
        Check(device->CreateRasterizerState(&r, &rasterizer), &rasterizer, "rasterizer state");
        // An all-zero description turns off depth testing and writes, and the device test shows
        // creation accepts it.
        const D3D10_DEPTH_STENCIL_DESC d{};
        Check(device->CreateDepthStencilState(&d, &depth), &depth, "depth state");
    }

    // Bindings that Draw never touches are made once per run, so the measured loop repeats only
    // the per-drawable calls.
    void BindFrame()
    {
        device->OMSetRenderTargets(1, &target, nullptr);
        const D3D10_VIEWPORT viewport{0, 0, 64, 64, 0, 1};
        device->RSSetViewports(1, &viewport);
        device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        device->IASetInputLayout(layout);
        // Eight bytes per vertex: two floats.
        const UINT stride = 8, offset = 0;
        device->IASetVertexBuffers(0, 1, &quad, &stride, &offset);
        device->VSSetShader(vs);
        device->GSSetShader(nullptr);
        device->PSSetShader(ps);
    }

    // What a drawable does for one draw.
    void Draw(Pass& pass, float frame, bool upload)
    {
        // Tint is (1,1,1,0.5), Offset is (frame * 1e-6,0,0,0) and Scale is (0.5,0.5,1,1). Because
        // the frame number changes, every upload carries different bytes. For example, draw 1000
        // shifts x by 0.001.
        const float constants[12] = {1, 1, 1, 0.5f, frame * 1e-6f, 0, 0, 0, 0.5f, 0.5f, 1, 1};
        if (upload)
            device->UpdateSubresource(pass.constants, 0, nullptr, constants, 0, 0);
        // Every binding and state below is set again on each draw, even when it has not changed,
        // so the count shows what repeated sets cost.
        device->VSSetConstantBuffers(0, 1, &pass.constants);
        device->PSSetConstantBuffers(0, 1, &pass.constants);
        device->PSSetShaderResources(0, 2, pass.textures.data());
        device->PSSetSamplers(0, 1, &sampler);
        // No blend factor, and a sample mask with all bits set.
        device->OMSetBlendState(blend, nullptr, 0xffffffff);
        device->OMSetDepthStencilState(depth, 0);
        device->RSSetState(rasterizer);
        // Six vertices from the start of the buffer draw the two triangles of the quad.
        device->Draw(6, 0);
    }
};

Scene& TheScene()
{
    // Built on the first BM_Draw call and shared by all four argument combinations that follow.
    static Scene scene; // one device per process
    return scene;
}

// First argument, passes = 1: the same drawable again and again; 2: two drawables with their own
// buffers and textures in turn, as consecutive effects draw. Second argument: 1 updates the
// constants before each draw (the engine's pattern), 0 leaves them (to see what uploads cost).
void BM_Draw(benchmark::State& state)
{
    Scene& scene = TheScene();
    scene.BindFrame();
    // With 1 pass, draws % passes is always 0. With 2 passes, the draws alternate between
    // passes[0] and passes[1].
    const auto passes = static_cast<size_t>(state.range(0));
    const bool upload = state.range(1) != 0;
    float frame = 0;
    // The 64 warm-up draws also advance frame, but they run before callsBefore is read, so their
    // GL calls are not counted.
    for (size_t i = 0; i < 64; ++i) // warm the caches
        scene.Draw(scene.passes[i % passes], frame++, upload);
    const UINT64 callsBefore = GetGLCallCount(scene.device);
    size_t draws = 0;
    for (auto _ : state)
    {
        scene.Draw(scene.passes[draws % passes], frame++, upload);
        ++draws;
        // The flush falls between the two counter readings, so whatever it adds to the count is
        // spread across the draws.
        if (draws % 4096 == 0)
            scene.device->Flush();
    }
    const UINT64 calls = GetGLCallCount(scene.device) - callsBefore;
    // For example, a counter that rises by 40960 over 4096 draws reports 10 calls per draw.
    state.counters["gl_calls_per_draw"] = double(calls) / double(draws);
}
// The product gives four runs, (1,1), (1,0), (2,1) and (2,0), each timed in microseconds.
BENCHMARK(BM_Draw)->ArgsProduct({{1, 2}, {1, 0}})->Unit(benchmark::kMicrosecond);

} // namespace

// Supplies main, which parses the benchmark flags and runs every registered benchmark.
BENCHMARK_MAIN();
