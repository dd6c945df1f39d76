// Softens the outlines found by findblurredges.hlsl down the picture (a five-tap binomial kernel)
// and lays them, dark, over the models' colour.
#include "Data/fullscreen.hlsl"

Texture2D EdgeMap;
Texture2D ColorMap;
SamplerState TexSampler; // the pass reads whole texels; the sampler is accepted, not needed

static const float3 kInk = float3(0.01, 0.04, 0.06);

float4 psMain(ScreenOut i) : SV_Target
{
    float sum = Texel(EdgeMap, i.position, int2(0, 0)).r * 6.0;
    sum += (Texel(EdgeMap, i.position, int2(0, -1)).r + Texel(EdgeMap, i.position, int2(0, 1)).r) * 4.0;
    sum += Texel(EdgeMap, i.position, int2(0, -2)).r + Texel(EdgeMap, i.position, int2(0, 2)).r;
    float3 color = Texel(ColorMap, i.position, int2(0, 0)).rgb;
    float edge = saturate(sum / 16.0 * 1.6);
    return float4(lerp(color, kInk, edge), 1.0);
}
