// Shader build time: a typical 60-line HLSL vertex/pixel pair from source text to two linked,
// separable GL programs (what loading one program costs), and the two halves of that path.
// Runs on a surfaceless EGL context (Mesa llvmpipe when there is no GPU); needs no display.
#include "d3d10/compiler/D3D10Compiler.h"
#include "d3d10/gl/GLFunctions.h"
#include "d3d10/gl/ShaderProgram.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

// One source holds both entry points, and every Compile call starts again from this text. The
// vertex shader samples a texture with SampleLevel, and the pixel shader writes two targets.
const std::string source = R"(
cbuffer Transforms
{
    float4x4 World;
    float4x4 ViewProj;
    float4x4 View;
    float Displace;
    float Time;
};
cbuffer Light
{
    float3 LightDir;
    float Ambient;
    float4 Tint;
};
Texture2D EnvMap;
Texture2D DispMap;
SamplerState EnvSampler;

struct VSIn
{
    float3 position : Position;
    float3 normal : Normal;
    float2 uv : TexCoord;
};
struct VSOut
{
    float4 position : SV_Position;
    float3 worldNormal : WORLDNORMAL;
    float3 viewNormal : VIEWNORMAL;
    float depth : VIEWDEPTH;
    float2 uv : TEXCOORD0;
};

VSOut vsMain(VSIn i)
{
    float4 worldPos = mul(World, float4(i.position, 1.0));
    float height = DispMap.SampleLevel(EnvSampler, i.uv, 0).r;
    worldPos.z += height * Displace * (1.0 + 0.1 * sin(Time + worldPos.x));
    VSOut o;
    o.position = mul(ViewProj, worldPos);
    o.worldNormal = normalize(mul((float3x3)World, i.normal));
    o.viewNormal = mul((float3x3)View, o.worldNormal);
    o.depth = mul(View, worldPos).z;
    o.uv = i.uv;
    return o;
}

struct PSOut
{
    float4 colour : SV_Target0;
    float4 normal : SV_Target1;
};

PSOut psMain(VSOut i)
{
    float3 n = normalize(i.worldNormal);
    float diffuse = saturate(dot(n, -LightDir)) * (1.0 - Ambient) + Ambient;
    float3 env = EnvMap.Sample(EnvSampler, i.viewNormal.xy * 0.5 + 0.5).rgb;
    float fog = saturate(i.depth / 400.0);
    PSOut o;
    o.colour = float4(lerp(Tint.rgb * diffuse * (0.6 + 0.4 * env), float3(0.1, 0.2, 0.3), fog), 1.0);
    o.normal = float4(normalize(i.viewNormal) * 0.5 + 0.5, i.depth / 400.0);
    return o;
}
)";

// Runs once per process: after the first success, done makes later calls return at once, so all
// benchmarks share one current context. HlslToCode does not call it, since compiling needs no GL.
void MakeContextCurrent()
{
    static bool done = false;
    if (done)
        return;
    // Mesa's surfaceless platform needs no display server or window.
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // Requests an OpenGL 4.5 core-profile context.
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 4,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 5,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext context = EGL_NO_CONTEXT;
    // With EGL_NO_CONFIG_KHR and EGL_NO_SURFACE, the context is made current without any drawable.
    if (eglInitialize(display, nullptr, nullptr) && eglBindAPI(EGL_OPENGL_API))
        context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    {
        // Without a context no GL benchmark can run, so the process exits instead of timing
        // failures.
        std::fprintf(stderr, "shader_bench: no OpenGL 4.5 context\n");
        std::exit(1);
    }
    // GL entry points are looked up through EGL once the context is current; this must happen
    // before any BuildShaderProgram call.
    D3D10GL::LoadGLFunctions([](const char* name)
                             { return reinterpret_cast<void*>(eglGetProcAddress(name)); });
    // Set only after success; every failure path exits.
    done = true;
}

ID3D10Blob* Compile(const char* entry, const char* profile)
{
    // The caller owns the returned blob and must Release it. On failure the compiler's text is
    // printed and the process exits, since a benchmark has no test assertions.
    ID3D10Blob* code = nullptr;
    ID3D10Blob* errors = nullptr;
    // No file name, defines or include handler, because the source includes nothing.
    if (FAILED(D3D10CompileShader(source.data(), source.size(), nullptr, nullptr, nullptr, entry, profile, 0,
                                  &code, &errors)))
    {
        std::fprintf(stderr, "%s\n",
                     errors ? static_cast<const char*>(errors->GetBufferPointer()) : "compile failed");
        std::exit(1);
    }
    if (errors)
        errors->Release();
    return code;
}

std::unique_ptr<D3D10GL::ShaderProgram> Build(ID3D10Blob* code)
{
    // Turns one compiled blob into a GL program; on failure the error text is printed and the
    // process exits.
    std::string error;
    auto program = D3D10GL::BuildShaderProgram(code->GetBufferPointer(), code->GetBufferSize(), &error);
    if (!program)
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    return program;
}

// The whole path, as a program load pays it.
void HlslToLinkedPrograms(benchmark::State& state)
{
    MakeContextCurrent();
    // Each iteration pays for both compiles and both builds; the blobs are released within the
    // iteration, so memory does not grow with the count.
    for (auto _ : state)
    {
        ID3D10Blob* vs = Compile("vsMain", "vs_4_0");
        ID3D10Blob* ps = Compile("psMain", "ps_4_0");
        auto vertex = Build(vs);
        auto pixel = Build(ps);
        // Using the program fields keeps the builds from being optimised away.
        benchmark::DoNotOptimize(vertex->program + pixel->program);
        vs->Release();
        ps->Release();
    }
}
// Five repetitions in milliseconds, reporting only their aggregates: mean, median and standard
// deviation.
BENCHMARK(HlslToLinkedPrograms)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// HLSL to SPIR-V only (glslang).
void HlslToCode(benchmark::State& state)
{
    // No GL context is made here, as compiling does not touch GL.
    for (auto _ : state)
    {
        ID3D10Blob* vs = Compile("vsMain", "vs_4_0");
        ID3D10Blob* ps = Compile("psMain", "ps_4_0");
        vs->Release();
        ps->Release();
    }
}
BENCHMARK(HlslToCode)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Code to linked GL programs only (SPIRV-Cross and the GL driver).
void CodeToLinkedPrograms(benchmark::State& state)
{
    MakeContextCurrent();
    // Compiled once, outside the timed loop, so only building is measured; the same blobs are
    // reused in each iteration.
    ID3D10Blob* vs = Compile("vsMain", "vs_4_0");
    ID3D10Blob* ps = Compile("psMain", "ps_4_0");
    for (auto _ : state)
    {
        auto vertex = Build(vs);
        auto pixel = Build(ps);
        benchmark::DoNotOptimize(vertex->program + pixel->program);
    }
    vs->Release();
    ps->Release();
}
BENCHMARK(CodeToLinkedPrograms)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

// Defines main, which parses the benchmark flags and runs every registered benchmark.
BENCHMARK_MAIN();
