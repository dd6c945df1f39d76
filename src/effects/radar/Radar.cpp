#include "effects/radar/Radar.h"

#include "director/SharedStates.h"
#include "director/Tracks.h"
#include "System/Globals.h"
#include "System/RenderTarget2D.h"

#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/Texture2D.h"

#include <sync/SyncValue.h>

namespace
{
// Texture coordinate (0, 0) at the bottom left.
constexpr float kFlippedScreen[4] = {-1, 1, 1, -1};
constexpr float kHalfWidth = 0.8888889f; // of a 16:9 frame whose half-height is 0.5
} // namespace

Radar::Radar() : quad(kFlippedScreen, "Data/radar/radar.hlsl", false)
{
    pictureA = g_proxy->GetTexture2D("Data/radar/a.jpg", true, false);
    pictureB = g_proxy->GetTexture2D("Data/radar/b.jpg", true, false);
    pictureC = g_proxy->GetTexture2D("Data/radar/c.jpg", true, false);
    quad.renderState.SetAlphaBlending();
}

void Radar::Draw(float strength)
{
    const float k = GetSyncValue(Tracks::RadarSize, g_row);
    float size[2] = {kHalfWidth / k, 0.5f / k};
    float aspect[2] = {(g_viewportRect[2] - g_viewportRect[0]) * 0.5f, (g_viewportRect[3] - g_viewportRect[1]) * 0.5f};
    quad.SetVector2("Size", size);
    quad.SetVector2("Aspect", aspect);
    quad.SetTexture("A", pictureA->GetResourceView());
    quad.SetTexture("B", pictureB->GetResourceView());
    quad.SetTexture("C", pictureC->GetResourceView());
    quad.SetTexture("Target", g_mainTarget->view);
    quad.SetSampler("S", linearClampSampler);
    quad.SetSampler("S2", linearWrapSampler);
    quad.SetFloat("T", float(g_time));
    quad.SetFloat("R", strength);
    quad.Draw(nullptr);
}
