// What the particle clouds cost: one emission call at the title's rate (1333 particles at 30 fps,
// two uploads), one and four update steps of the full ring of 100000 (stream output, waited for), and one
// draw of the full ring as points into a 640x360 target. Run by hand, from anywhere:
//   build/tests/effects/particles/particles_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "effects/particles/FakeSmoke.h"
#include "director/SharedStates.h"
#include "System/Globals.h"
#include "System/RenderTarget2D.h"

#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/VertexBuffer.h"
#include "DX10Wrapper/Window.h"
#include "os/Window.h"

#include <Vesk/Camera.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace
{
constexpr int kWidth = 640, kHeight = 360;

struct Scene
{
    Demo::FakeSmoke* smoke = nullptr;
    ID3D10Buffer* probe = nullptr; // a copy of the ring: reading it back waits for the GPU
};

Scene& Shared()
{
    static Scene scene = []
    {
        Scene s;
        if (chdir(SALTMARSH_RUN_DIR) != 0)
            std::abort();
        os::UseOffscreenVideo();
        g_window = new DX10Wrapper::Window(kWidth, kHeight, false);
        g_device = new DX10Wrapper::GraphicsDevice(g_window, false, 60);
        g_proxy = g_includeProxy = new DX10Wrapper::Proxy(g_device);
        g_renderWidth = kWidth;
        g_renderHeight = kHeight;
        g_mainTarget = new RenderTarget2D(g_device->GetDevice(), DXGI_FORMAT_R16G16B16A16_FLOAT, kWidth,
                                          kHeight, true, true, DXGI_FORMAT_D32_FLOAT);
        CreateSharedStates(g_device->GetDevice());
        g_time = 25;
        s.smoke = new Demo::FakeSmoke();
        // The whole ring written, the title's particles held where the camera of the title sees them.
        g_frameDelta = 1.0f / 30;
        for (int call = 0; call < 80; ++call)
            s.smoke->EmitImage(12.0f, 0, 40000, {0, 0, 100}, {1, 0, 0, 1.5707964f}, {1, 1, 1});
        const UINT bytes = UINT(s.smoke->Particles()->count * s.smoke->Particles()->stride);
        const D3D10_BUFFER_DESC desc{bytes, D3D10_USAGE_STAGING, 0, D3D10_CPU_ACCESS_READ, 0};
        g_device->GetDevice()->CreateBuffer(&desc, nullptr, &s.probe);
        return s;
    }();
    return scene;
}

void WaitForGpu(Scene& s)
{
    g_device->GetDevice()->CopyResource(s.probe, s.smoke->Particles()->buffer);
    void* data = nullptr;
    s.probe->Map(D3D10_MAP_READ, 0, &data);
    s.probe->Unmap();
}

// The waiting alone (a copy of 2.8 MB and a read), to subtract from the two below.
void WaitingAlone(benchmark::State& state)
{
    Scene& s = Shared();
    for (auto _ : state)
        WaitForGpu(s);
}
BENCHMARK(WaitingAlone)->Unit(benchmark::kMillisecond);

void EmissionAtTheTitlesRate(benchmark::State& state)
{
    Scene& s = Shared();
    g_frameDelta = 1.0f / 30;
    for (auto _ : state)
        s.smoke->EmitImage(12.0f, 0, 40000, {0, 0, 100}, {1, 0, 0, 1.5707964f}, {1, 1, 1});
    WaitForGpu(s);
}
BENCHMARK(EmissionAtTheTitlesRate)->Unit(benchmark::kMillisecond);

void UpdateStepOfTheFullRing(benchmark::State& state)
{
    Scene& s = Shared();
    for (auto _ : state)
    {
        g_time = s.smoke->simClock + 0.005; // exactly one step
        s.smoke->Simulate();
        WaitForGpu(s);
    }
}
BENCHMARK(UpdateStepOfTheFullRing)->Unit(benchmark::kMillisecond);

// What a frame at 30 fps runs: the fourth step of every third frame included, on average 3.3.
void FourStepsOfTheFullRing(benchmark::State& state)
{
    Scene& s = Shared();
    for (auto _ : state)
    {
        g_time = s.smoke->simClock + 0.035;
        s.smoke->Simulate();
        WaitForGpu(s);
    }
}
BENCHMARK(FourStepsOfTheFullRing)->Unit(benchmark::kMillisecond);

void DrawOfTheFullRing(benchmark::State& state)
{
    Scene& s = Shared();
    Vesk::sharedCamera = Vesk::Camera();
    Vesk::sharedCamera.position = Vesk::Vector3t<float>(335, 600, 170);
    Vesk::sharedCamera.yaw = 90;
    Vesk::sharedCamera.aspect = float(kWidth) / kHeight;
    ID3D10Device* d3d = g_device->GetDevice();
    d3d->OMSetRenderTargets(1, &g_mainTarget->targetView, g_mainTarget->depthView);
    const D3D10_VIEWPORT viewport{0, 0, kWidth, kHeight, 0, 1};
    d3d->RSSetViewports(1, &viewport);
    for (auto _ : state)
    {
        s.smoke->DrawSprites(1.0f);
        WaitForGpu(s);
    }
}
BENCHMARK(DrawOfTheFullRing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
