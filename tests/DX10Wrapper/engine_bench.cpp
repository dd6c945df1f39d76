// The CPU cost of one Drawable::Draw with what a typical effect sets each frame: a matrix, three
// floats, two textures and a sampler, on a small target. Also prints the GL calls per draw.
// On llvmpipe a GL draw call shades its vertices on the calling thread, so the second benchmark
// keeps every binding and upload but does not pass the draw itself on: the engine's own cost.
#include "engine_fixture.h"
#include "recording_device.h"

#include "DX10Wrapper/Drawable.h"
#include "DX10Wrapper/Texture2D.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace EngineTest;

const char* effectShader = R"(
cbuffer Frame : register(b0) { float4x4 world; float time; float glow; float fade; };
Texture2D picture : register(t0);
Texture2D noise : register(t1);
SamplerState linearSampler : register(s0);
struct VsIn { float2 position : Position; float2 uv : TexCoord; };
struct VsOut { float4 position : SV_Position; float2 uv : TexCoord; };
VsOut vsMain(VsIn input)
{
    VsOut output;
    output.position = mul(world, float4(input.position, 0, 1));
    output.uv = input.uv;
    return output;
}
float4 psMain(VsOut input) : SV_Target
{
    return picture.Sample(linearSampler, input.uv) * glow + noise.Sample(linearSampler, input.uv + time) * fade;
}
)";

void DrawWithTypicalParameters(benchmark::State& state, bool passDrawsOn, bool animate)
{
    RecordingScope recorder(Device());
    recorder->forwardDraws = passDrawsOn;
    ArchiveScope archive{{{"effect.hlsl", Text(effectShader)},
                          {"picture.png", Png(2, 2, 6, Bytes(16, 200))},
                          {"noise.png", Png(2, 2, 6, Bytes(16, 90))}}};
    TestTarget target(32, 32);
    const float screen[4] = {-1, -1, 1, 1};
    DX10Wrapper::Drawable drawable(screen, "effect.hlsl", false);
    ID3D10ShaderResourceView* picture =
        archive.proxy->GetTexture2D("picture.png", true, false)->GetResourceView();
    ID3D10ShaderResourceView* noise =
        archive.proxy->GetTexture2D("noise.png", true, false)->GetResourceView();
    D3D10_SAMPLER_DESC desc{};
    desc.Filter = D3D10_FILTER_MIN_MAG_MIP_LINEAR;
    desc.AddressU = desc.AddressV = desc.AddressW = D3D10_TEXTURE_ADDRESS_WRAP;
    desc.ComparisonFunc = D3D10_COMPARISON_NEVER;
    desc.MaxLOD = D3D10_FLOAT32_MAX;
    ID3D10SamplerState* sampler = nullptr;
    D3D()->CreateSamplerState(&desc, &sampler);
    float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float time = 0;
    recorder->Forget();
    UINT64 callsBefore = GetGLCallCount(D3D());
    for (auto _ : state)
    {
        time += animate ? 0.001f : 0.0f;
        world[12] = time * 0.01f;
        drawable.SetMatrix("world", world);
        drawable.SetFloat("time", time);
        drawable.SetFloat("glow", 0.8f);
        drawable.SetFloat("fade", 0.5f);
        drawable.SetTexture("picture", picture);
        drawable.SetTexture("noise", noise);
        drawable.SetSampler("linearSampler", sampler);
        drawable.Draw();
    }
    D3D()->Flush();
    state.counters["UploadsPerDraw"] = double(recorder->uploads) / double(state.iterations());
    state.counters["GLCallsPerDraw"] =
        double(GetGLCallCount(D3D()) - callsBefore) / double(state.iterations());
    sampler->Release();
}
BENCHMARK_CAPTURE(DrawWithTypicalParameters, WholeDraw, true, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawWithTypicalParameters, EngineOnly, false, true)->Unit(benchmark::kMicrosecond);
// The same parameters set again unchanged: no uploads, which shows what an upload costs in GL.
BENCHMARK_CAPTURE(DrawWithTypicalParameters, WholeDrawUnchanged, true, false)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
