// Softens the outlines: a three-tap blur along Direction, run twice across and twice down, which
// makes a five-tap binomial kernel each way for three fetches a pass.
#include "Data/fullscreen.hlsl"

cbuffer Blur
{
    float2 Direction;
};

Texture2D EdgeMap;
SamplerState TexSampler;

float4 psMain(ScreenOut i) : SV_Target
{
    float2 uv = Upright(i.uv);
    float sum = EdgeMap.Sample(TexSampler, uv).r * 0.5;
    sum += EdgeMap.Sample(TexSampler, uv + Direction).r * 0.25;
    sum += EdgeMap.Sample(TexSampler, uv - Direction).r * 0.25;
    return float4(sum, 0, 0, 1);
}
