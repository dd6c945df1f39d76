// Outlines where the surface turns sharply or one object stands in front of another (each pixel's
// normal and depth against its right and lower neighbours), softened across by a five-tap binomial
// kernel in the same pass. mergeblurrededges.hlsl softens them down and lays them over the colour.
#include "Data/fullscreen.hlsl"

Texture2D NormalMap;
SamplerState NormalSampler; // the pass reads whole texels; the sampler is accepted, not needed

// The outline between a pixel, its right neighbour and the one below it.
float Edge(float4 here, float4 right, float4 below)
{
    float3 turn = abs(here.xyz - right.xyz) + abs(here.xyz - below.xyz);
    float step = (abs(here.w - right.w) + abs(here.w - below.w)) / max(here.w, 0.02);
    float edge = saturate((dot(turn, 1.0) - 0.35) * 2.5) + saturate((step - 0.08) * 4.0);
    return saturate(edge);
}

// Neighbouring outlines share their texels: six along the pixel's row and five below it serve all
// five taps, instead of three reads for each.
float4 psMain(ScreenOut i) : SV_Target
{
    float4 row[6];
    float4 below[5];
    [unroll] for (int k = 0; k < 6; ++k)
        row[k] = Texel(NormalMap, i.position, int2(k - 2, 0));
    [unroll] for (int j = 0; j < 5; ++j)
        below[j] = Texel(NormalMap, i.position, int2(j - 2, 1));
    static const float kWeights[5] = {1.0, 4.0, 6.0, 4.0, 1.0};
    float sum = 0.0;
    [unroll] for (int t = 0; t < 5; ++t)
        sum += Edge(row[t], row[t + 1], below[t]) * kWeights[t];
    return float4(sum / 16.0, 0, 0, 1);
}
