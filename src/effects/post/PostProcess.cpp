#include "effects/post/PostProcess.h"

#include "director/SharedStates.h"
#include "director/Tracks.h"
#include "System/Globals.h"
#include "System/RenderTarget2D.h"

#include "DX10Wrapper/GraphicsDevice.h"

#include <Vesk/Camera.h>
#include <sync/SyncValue.h>

#include <algorithm>
#include <cmath>

namespace
{
// The intermediate passes map their source upside down; the chain flips an even number of times.
constexpr float kFlippedScreen[4] = {-1, 1, 1, -1};
constexpr int kRayWidth = 640, kRayHeight = 360;
// Half floats hold the scene's own precision, at half the memory traffic of full ones.
constexpr DXGI_FORMAT kRayFormat = DXGI_FORMAT_R16G16B16A16_FLOAT;
constexpr double kSecondRadarRow = 4096;

RenderTarget2D* RayTarget()
{
    return new RenderTarget2D(g_device->GetDevice(), kRayFormat, kRayWidth, kRayHeight, true, false,
                              DXGI_FORMAT_D32_FLOAT);
}

float Track(const char* name) { return GetSyncValue(name, g_row); }
} // namespace

int RadialBlurPassCount(float track)
{
    constexpr float kMaxPasses = 8;
    if (!std::isfinite(track))
        return 0;
    return int(std::clamp(track, 0.0f, kMaxPasses));
}

PostProcess::PostProcess()
    : finalPass(g_viewportRect, "Data/postproc.hlsl", false),
      radialBlurPass(kFlippedScreen, "Data/radialblur.hlsl", false),
      brightPass(kFlippedScreen, "Data/blit.hlsl", false),
      rayTargetA(RayTarget()),
      rayTargetB(RayTarget())
{
    radar2.quad.renderState.SetAdditiveBlending();
}

PostProcess::~PostProcess()
{
    delete rayTargetA;
    delete rayTargetB;
}

void PostProcess::Draw()
{
    const float exposure = Track(Tracks::Exp);
    const float gamma = Track(Tracks::Gamma);
    const float range = Track(Tracks::RadialBlur);
    float rayScale = 0;
    if (range > 0)
    {
        DrawLightShafts(range);
        rayScale = Track(Tracks::RayMul);
        finalPass.SetFloat("RayExp", Track(Tracks::RayExp));
    }

    g_device->SetBackBufferTarget();
    finalPass.SetFloat("RayScale", rayScale);
    finalPass.SetTexture("Rays", rayTargetA->view);
    finalPass.SetSampler("RaySampler", linearClampSampler);
    finalPass.SetFloat("Exp", exposure);
    finalPass.SetFloat("Gamma", gamma);
    finalPass.SetTexture("Target", g_mainTarget->view);
    finalPass.SetSampler("TargetSampler", pointClampSampler);
    finalPass.SetFloat("Time", float(g_time));
    finalPass.SetFloat("Distortion", Track(Tracks::Distortion));
    finalPass.Draw(nullptr);

    const float radar = Track(Tracks::Radar);
    if (radar > 0)
        (g_row < kSecondRadarRow ? radar1 : radar2).Draw(radar);
}

// The shafts end in ray target A; the final pass adds them as it reads the scene.
void PostProcess::DrawLightShafts(float range)
{
    const float z = Track(Tracks::CenterZ), y = Track(Tracks::CenterY), x = Track(Tracks::CenterX);
    const Vesk::Matrix4t<float> viewProj = Vesk::sharedCamera.Projection() * Vesk::sharedCamera.View();
    const Vesk::Vector4t<float> q = viewProj.Transform(Vesk::Vector4t<float>(x, y, z, 1));
    float center[2] = {q.x / q.w * 0.5f + 0.5f, q.y / q.w * 0.5f + 0.5f};
    radialBlurPass.SetVector2("Center", center);
    radialBlurPass.SetFloat("Range", range);
    radialBlurPass.SetSampler("S", linearClampSampler);

    const int passes = RadialBlurPassCount(Track(Tracks::Passes));
    if (passes == 0)
    {
        brightPass.SetSampler("S", linearClampSampler);
        brightPass.SetTexture("Tex", g_mainTarget->view);
        brightPass.SetFloat("Scale", 1.0f);
        brightPass.SetFloat("Exp", 1.0f);
        DrawInto(rayTargetA, brightPass);
        return;
    }
    // The first pass reads the scene where a bright pass would have copied it (at 1 and 1, a copy).
    radialBlurPass.SetFloat("SceneSource", 1.0f);
    radialBlurPass.SetTexture("Tex", g_mainTarget->view);
    DrawInto(rayTargetB, radialBlurPass);
    radialBlurPass.SetFloat("SceneSource", 0.0f);
    RadialBlur(rayTargetA, rayTargetB);
    for (int i = 1; i < passes; ++i)
    {
        RadialBlur(rayTargetB, rayTargetA);
        RadialBlur(rayTargetA, rayTargetB);
    }
}

void PostProcess::RadialBlur(RenderTarget2D* destination, RenderTarget2D* source)
{
    radialBlurPass.SetTexture("Tex", source->view);
    DrawInto(destination, radialBlurPass);
}

void PostProcess::DrawInto(RenderTarget2D* target, Drawable& pass)
{
    ID3D10Device* device = g_device->GetDevice();
    device->OMSetRenderTargets(1, &target->targetView, target->depthView);
    device->RSSetViewports(1, &target->viewport);
    pass.Draw(nullptr);
}
