// Softens the outlines: a three-tap blur along Direction (one texel across or down), run twice
// each way, which makes a five-tap binomial kernel for three fetches a pass.
#include "Data/fullscreen.hlsl"

cbuffer Blur
{
    float2 Direction;
};

Texture2D EdgeMap;
SamplerState TexSampler; // the pass reads whole texels; the sampler is accepted, not needed

float4 psMain(ScreenOut i) : SV_Target
{
    uint width, height;
    EdgeMap.GetDimensions(width, height);
    int2 step = int2(round(Direction * float2(width, height)));
    float sum = Texel(EdgeMap, i.position, int2(0, 0)).r * 0.5;
    sum += Texel(EdgeMap, i.position, step).r * 0.25;
    sum += Texel(EdgeMap, i.position, -step).r * 0.25;
    return float4(sum, 0, 0, 1);
}
