// Outlines where the surface turns sharply or one object stands in front of another: compares each
// pixel's normal and depth with its right and lower neighbours.
#include "Data/fullscreen.hlsl"

Texture2D NormalMap;
SamplerState NormalSampler; // the pass reads whole texels; the sampler is accepted, not needed

float4 psMain(ScreenOut i) : SV_Target
{
    float4 here = Texel(NormalMap, i.position, int2(0, 0));
    float4 right = Texel(NormalMap, i.position, int2(1, 0));
    float4 below = Texel(NormalMap, i.position, int2(0, 1));

    float3 turn = abs(here.xyz - right.xyz) + abs(here.xyz - below.xyz);
    float step = (abs(here.w - right.w) + abs(here.w - below.w)) / max(here.w, 0.02);
    float edge = saturate((dot(turn, 1.0) - 0.35) * 2.5) + saturate((step - 0.08) * 4.0);
    return float4(saturate(edge), 0, 0, 1);
}
