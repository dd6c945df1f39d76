// Lays the dark outlines over the models' colour.
#include "Data/fullscreen.hlsl"

Texture2D EdgeMap;
Texture2D ColorMap;
SamplerState TexSampler; // the pass reads whole texels; the sampler is accepted, not needed

static const float3 kInk = float3(0.01, 0.04, 0.06);

float4 psMain(ScreenOut i) : SV_Target
{
    float3 color = Texel(ColorMap, i.position, int2(0, 0)).rgb;
    float edge = saturate(Texel(EdgeMap, i.position, int2(0, 0)).r * 1.6);
    return float4(lerp(color, kInk, edge), 1.0);
}
