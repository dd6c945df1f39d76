// Outlines where the surface turns sharply or one object stands in front of another: compares each
// pixel's normal and depth with its right and lower neighbours.
#include "Data/fullscreen.hlsl"

Texture2D NormalMap;
SamplerState NormalSampler;

float4 psMain(ScreenOut i) : SV_Target
{
    float2 uv = Upright(i.uv);
    float width, height;
    NormalMap.GetDimensions(width, height);
    float2 texel = 1.0 / float2(width, height);

    float4 here = NormalMap.Sample(NormalSampler, uv);
    float4 right = NormalMap.Sample(NormalSampler, uv + float2(texel.x, 0));
    float4 below = NormalMap.Sample(NormalSampler, uv + float2(0, texel.y));

    float3 turn = abs(here.xyz - right.xyz) + abs(here.xyz - below.xyz);
    float step = (abs(here.w - right.w) + abs(here.w - below.w)) / max(here.w, 0.02);
    float edge = saturate((dot(turn, 1.0) - 0.35) * 2.5) + saturate((step - 0.08) * 4.0);
    return float4(saturate(edge), 0, 0, 1);
}
