// The CPU cost of one Drawable::Draw with what a typical effect sets each frame: a matrix, three
// floats, two textures and a sampler, on a small target. Also prints the GL calls per draw.
// On llvmpipe a GL draw call shades its vertices on the calling thread, so the second benchmark
// keeps every binding and upload but does not pass the draw itself on: the engine's own cost.
// SetParameters sets what a mesh pass of the edge filter sets, with the names' texts (as effects
// write them) and with Strings made of them, and counts the heap allocations a set costs.
#include "engine_fixture.h"
#include "recording_device.h"

#include "DX10Wrapper/Drawable.h"
#include "DX10Wrapper/Texture2D.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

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
    const long allocationsBefore = allocations;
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
    const long allocated = allocations - allocationsBefore;
    D3D()->Flush();
    state.counters["AllocationsPerDraw"] = double(allocated) / double(state.iterations());
    state.counters["UploadsPerDraw"] = double(recorder->uploads) / double(state.iterations());
    state.counters["GLCallsPerDraw"] =
        double(GetGLCallCount(D3D()) - callsBefore) / double(state.iterations());
    sampler->Release();
}
BENCHMARK_CAPTURE(DrawWithTypicalParameters, WholeDraw, true, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawWithTypicalParameters, EngineOnly, false, true)->Unit(benchmark::kMicrosecond);
// The same parameters set again unchanged: no uploads, which shows what an upload costs in GL.
BENCHMARK_CAPTURE(DrawWithTypicalParameters, WholeDrawUnchanged, true, false)->Unit(benchmark::kMicrosecond);

const char* meshPassShader = R"(
cbuffer Camera : register(b0) { float4x4 ViewProj; float4x4 WorldView; float4x4 World; float Time; };
Texture2D EnvMap : register(t0);
SamplerState EnvSampler : register(s0);
struct VsIn { float3 position : Position; };
struct VsOut { float4 position : SV_Position; float3 view : TexCoord; };
VsOut vsMain(VsIn input)
{
    VsOut output;
    float4 world = mul(World, float4(input.position, 1));
    output.position = mul(ViewProj, world);
    output.view = mul(WorldView, float4(input.position, 1)).xyz * Time;
    return output;
}
float4 psMain(VsOut input) : SV_Target { return EnvMap.Sample(EnvSampler, input.view.xy); }
)";

template <class Name> void SetMeshPassParameters(benchmark::State& state)
{
    ArchiveScope archive{{{"meshpass.hlsl", Text(meshPassShader)}, {"env.png", Png(2, 2, 6, Bytes(16, 200))}}};
    DX10Wrapper::Drawable drawable("meshpass.hlsl", false);
    ID3D10ShaderResourceView* env = archive.proxy->GetTexture2D("env.png", true, false)->GetResourceView();
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float time = 0;
    const long allocationsBefore = allocations;
    for (auto _ : state)
    {
        time += 0.001f;
        matrix[12] = time;
        drawable.SetMatrix(Name("ViewProj"), matrix);
        drawable.SetMatrix(Name("WorldView"), matrix);
        drawable.SetMatrix(Name("World"), matrix);
        drawable.SetFloat(Name("Time"), time);
        drawable.SetTexture(Name("EnvMap"), env);
        drawable.SetSampler(Name("EnvSampler"), nullptr);
    }
    state.counters["AllocationsPerSet"] = double(allocations - allocationsBefore) / double(state.iterations() * 6);
}
BENCHMARK_TEMPLATE(SetMeshPassParameters, const char*);
BENCHMARK_TEMPLATE(SetMeshPassParameters, Vesk::String);

} // namespace

BENCHMARK_MAIN();
