// Outlines where the surface turns sharply or one object stands in front of another (each pixel's
// normal and depth against its right and lower neighbours), softened across by a five-tap binomial
// kernel in the same pass. mergeblurrededges.hlsl softens them down and lays them over the colour.
#include "Data/fullscreen.hlsl"

Texture2D NormalMap;
SamplerState NormalSampler; // the pass reads whole texels; the sampler is accepted, not needed

float EdgeAt(float4 pixel, int dx)
{
    float4 here = Texel(NormalMap, pixel, int2(dx, 0));
    float4 right = Texel(NormalMap, pixel, int2(dx + 1, 0));
    float4 below = Texel(NormalMap, pixel, int2(dx, 1));

    float3 turn = abs(here.xyz - right.xyz) + abs(here.xyz - below.xyz);
    float step = (abs(here.w - right.w) + abs(here.w - below.w)) / max(here.w, 0.02);
    float edge = saturate((dot(turn, 1.0) - 0.35) * 2.5) + saturate((step - 0.08) * 4.0);
    return saturate(edge);
}

float4 psMain(ScreenOut i) : SV_Target
{
    float sum = EdgeAt(i.position, 0) * 6.0;
    sum += (EdgeAt(i.position, -1) + EdgeAt(i.position, 1)) * 4.0;
    sum += EdgeAt(i.position, -2) + EdgeAt(i.position, 2);
    return float4(sum / 16.0, 0, 0, 1);
}
