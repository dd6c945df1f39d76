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
// The shafts are soft: at a quarter of the picture's width and height they look the same (above
// 50 dB against half) for a sixteenth of the blur's cost, which grows with the screen as every
// full-screen pass does.
constexpr int kRayDivisor = 4;
constexpr double kSecondRadarRow = 4096;

RenderTarget2D* RayTarget()
{
    return new RenderTarget2D(g_device->GetDevice(), DXGI_FORMAT_R32G32B32A32_FLOAT,
                              std::max(1, g_renderWidth / kRayDivisor), std::max(1, g_renderHeight / kRayDivisor), true,
                              false, DXGI_FORMAT_D32_FLOAT);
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
      lightMaskPass(kFlippedScreen, "Data/lightmask.hlsl", false),
      rayCompositePass(kFlippedScreen, "Data/blit.hlsl", false),
      brightPass(kFlippedScreen, "Data/blit.hlsl", false),
      rayTargetA(RayTarget()),
      rayTargetB(RayTarget()),
      firstBlurPass(kFlippedScreen, "Data/radialblur_scene.hlsl", false),
      finalWithRaysPass(g_viewportRect, "Data/postproc_rays.hlsl", false)
{
    rayCompositePass.renderState.SetAdditiveBlending();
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
    const float radar = Track(Tracks::Radar);
    // The radar reads the scene back, so it must find the shafts in it; otherwise the grade adds
    // them on its way to the screen, which spares a full-screen pass.
    const bool shaftsInGrade = range > 0 && radar <= 0;
    if (range > 0)
        DrawLightShafts(range, !shaftsInGrade);

    g_device->SetBackBufferTarget();
    Drawable& grade = shaftsInGrade ? finalWithRaysPass : finalPass;
    grade.SetFloat("Exp", exposure);
    grade.SetFloat("Gamma", gamma);
    grade.SetTexture("Target", g_mainTarget->view);
    grade.SetSampler("TargetSampler", pointClampSampler);
    grade.SetFloat("Time", float(g_time));
    grade.SetFloat("Distortion", Track(Tracks::Distortion));
    if (shaftsInGrade)
    {
        grade.SetTexture("Rays", rayTargetA->view);
        grade.SetSampler("RaySampler", linearClampSampler);
        grade.SetFloat("RayMul", Track(Tracks::RayMul));
        grade.SetFloat("RayExp", Track(Tracks::RayExp));
    }
    grade.Draw(nullptr);

    if (radar > 0)
        (g_row < kSecondRadarRow ? radar1 : radar2).Draw(radar);
}

// Leaves the shafts in ray target A, and adds them onto the scene when asked to.
void PostProcess::DrawLightShafts(float range, bool intoScene)
{
    const float z = Track(Tracks::CenterZ), y = Track(Tracks::CenterY), x = Track(Tracks::CenterX);
    const Vesk::Matrix4t<float> viewProj = Vesk::sharedCamera.Projection() * Vesk::sharedCamera.View();
    const Vesk::Vector4t<float> q = viewProj.Transform(Vesk::Vector4t<float>(x, y, z, 1));
    float center[2] = {q.x / q.w * 0.5f + 0.5f, q.y / q.w * 0.5f + 0.5f};
    for (Drawable* blur : {&firstBlurPass, &radialBlurPass})
    {
        blur->SetVector2("Center", center);
        blur->SetFloat("Range", range);
        blur->SetSampler("S", linearClampSampler);
    }

    // The first blur reads the scene itself rather than a bright copy of it: the same picture for
    // one full-screen pass fewer. Without blur passes the copy is the shafts.
    const int passes = RadialBlurPassCount(Track(Tracks::Passes));
    if (passes == 0)
        DrawBrightCopy();
    else
    {
        firstBlurPass.SetTexture("Tex", g_mainTarget->view);
        DrawInto(rayTargetB, firstBlurPass);
        RadialBlur(rayTargetA, rayTargetB);
    }
    for (int i = 1; i < passes; ++i)
    {
        RadialBlur(rayTargetB, rayTargetA);
        RadialBlur(rayTargetA, rayTargetB);
    }

    if (!intoScene)
        return;
    rayCompositePass.SetSampler("S", linearClampSampler);
    rayCompositePass.SetTexture("Tex", rayTargetA->view);
    rayCompositePass.SetFloat("Scale", Track(Tracks::RayMul));
    rayCompositePass.SetFloat("Exp", Track(Tracks::RayExp));
    DrawInto(g_mainTarget, rayCompositePass);
}

void PostProcess::DrawBrightCopy()
{
    brightPass.SetSampler("S", linearClampSampler);
    brightPass.SetTexture("Tex", g_mainTarget->view);
    brightPass.SetFloat("Scale", 1.0f);
    brightPass.SetFloat("Exp", 1.0f);
    DrawInto(rayTargetA, brightPass);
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
