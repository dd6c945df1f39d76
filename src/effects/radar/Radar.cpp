#include "effects/radar/Radar.h"

#include "director/SharedStates.h"
#include "director/Tracks.h"
#include "System/Globals.h"
#include "System/RenderTarget2D.h"

#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/Texture2D.h"

#include <sync/SyncValue.h>

#include <algorithm>
#include <cmath>

namespace
{
// Texture coordinate (0, 0) at the bottom left.
constexpr float kFlippedScreen[4] = {-1, 1, 1, -1};
constexpr float kHalfWidth = 0.8888889f; // of a 16:9 frame whose half-height is 0.5
constexpr float kMargin = 0.01f;          // of the screen, around the scope: its rim's last pixels

// Only the round scope changes the picture (elsewhere the shader writes nothing a blend keeps), so
// the quad covers the scope's square and its texture coordinates stay those of the whole screen.
void FitToScope(Drawable& quad, const float size[2], const float aspect[2])
{
    float halfExtent[2] = {aspect[0] * size[1] * size[1] / size[0] + kMargin, aspect[1] * size[1] + kMargin};
    float low[2], high[2];
    for (int axis = 0; axis < 2; ++axis)
    {
        const bool bounded = std::isfinite(halfExtent[axis]);
        low[axis] = bounded ? std::clamp(0.5f - halfExtent[axis], 0.0f, 1.0f) : 0.0f;
        high[axis] = bounded ? std::clamp(0.5f + halfExtent[axis], 0.0f, 1.0f) : 1.0f;
    }
    // Clip space from texture coordinates: (0, 0) at the bottom left, as kFlippedScreen has it.
    const float rect[4] = {2 * low[0] - 1, 2 * high[1] - 1, 2 * high[0] - 1, 2 * low[1] - 1};
    const float texRect[4] = {low[0], high[1], high[0], low[1]};
    quad.PlaceScreenRectangle(rect, texRect);
}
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
    FitToScope(quad, size, aspect);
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
