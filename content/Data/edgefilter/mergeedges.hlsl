// Lays the dark outlines over the models' colour.
#include "Data/fullscreen.hlsl"

Texture2D EdgeMap;
Texture2D ColorMap;
SamplerState TexSampler;

static const float3 kInk = float3(0.01, 0.04, 0.06);

float4 psMain(ScreenOut i) : SV_Target
{
    float2 uv = Upright(i.uv);
    float4 color = ColorMap.Sample(TexSampler, uv);
    float edge = saturate(EdgeMap.Sample(TexSampler, uv).r * 1.6);
    return float4(lerp(color.rgb, kInk, edge), 1.0);
}
