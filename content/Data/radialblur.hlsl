// One pass of light shafts: each pixel gathers the picture along the line towards Center, fading
// with distance. Range sets how far each pass reaches; repeated passes lengthen the shafts.
#include "Data/fullscreen.hlsl"

cbuffer Shafts
{
    float2 Center;
    float Range;
};

Texture2D Tex;
SamplerState S;

// Where a tap lands in Tex. The first pass of a chain reads the scene itself, which lies the other
// way up (radialblur_scene.hlsl); the bright copy it stands for would have turned it.
#ifndef SOURCE_UV
#define SOURCE_UV(uv) (uv)
#endif

float3 Fetch(float2 uv)
{
    return max(Tex.SampleLevel(S, SOURCE_UV(uv), 0).rgb, 0.0);
}

static const int kTaps = 5;         // repeated passes multiply the reach; llvmpipe pays for every tap
static const float kBorderFade = 0.1;  // of the picture: taps fade out over this much before its edge
static const float kFarthestCenter = 1.0; // from the picture's middle: half a picture beyond its edge

// 1 well inside the picture, falling to 0 at its edge and beyond.
float Inside(float2 uv)
{
    float2 margin = min(uv, 1.0 - uv);
    return saturate(min(margin.x, margin.y) / kBorderFade);
}

float4 psMain(ScreenOut i) : SV_Target
{
    // Reads in the same orientation it writes, so Center stays valid for every pass.
    float2 uv = Upright(i.uv);
    // A centre far outside (or behind) the view streams the shafts in from its direction, as one
    // half a picture beyond the edge does: every tap then moves smoothly with the pixel.
    float2 fromMiddle = Center - 0.5;
    float2 center = 0.5 + fromMiddle * min(1.0, kFarthestCenter / max(length(fromMiddle), 1e-6));
    float2 toCenter = (center - uv) * Range / kTaps;
    // The pixel itself always counts. Taps that leave the picture count for nothing: the clamping
    // sampler would read the edge row for them, and a centre far outside the view would smear one
    // bright edge pixel across the whole frame as a streak.
    float3 sum = Fetch(uv);
    float weight = 1.0;
    float total = 1.0;
    for (int k = 1; k < kTaps; ++k)
    {
        weight *= 0.82;
        float2 tap = uv + toCenter * k;
        float w = weight * Inside(tap);
        sum += Fetch(tap) * w;
        total += w;
    }
    return float4(sum / total, 1.0);
}
