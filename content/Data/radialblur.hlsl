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

static const int kTaps = 5; // repeated passes multiply the reach; llvmpipe pays for every tap

float4 psMain(ScreenOut i) : SV_Target
{
    // Reads in the same orientation it writes, so Center stays valid for every pass.
    float2 uv = Upright(i.uv);
    float2 toCenter = (Center - uv) * Range / kTaps;
    float3 sum = 0;
    float weight = 1.0;
    float total = 0;
    for (int k = 0; k < kTaps; ++k)
    {
        sum += Tex.SampleLevel(S, uv + toCenter * k, 0).rgb * weight;
        total += weight;
        weight *= 0.82;
    }
    return float4(sum / total, 1.0);
}
