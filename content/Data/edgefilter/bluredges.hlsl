// Softens the outlines: a five-tap blur along Direction, run across and then down.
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
    float sum = EdgeMap.Sample(TexSampler, uv).r * 0.375;
    sum += EdgeMap.Sample(TexSampler, uv + Direction).r * 0.25;
    sum += EdgeMap.Sample(TexSampler, uv - Direction).r * 0.25;
    sum += EdgeMap.Sample(TexSampler, uv + 2.0 * Direction).r * 0.0625;
    sum += EdgeMap.Sample(TexSampler, uv - 2.0 * Direction).r * 0.0625;
    return float4(sum, 0, 0, 1);
}
