// Outlines where the surface turns sharply or one object stands in front of another: compares each
// pixel's normal and depth with its right and lower neighbours. The outlines are softened in the
// same pass along the row (a five-tap binomial kernel); mergeedges.hlsl softens them down the column.
// One pass does both because a software rasterizer pays for every pass far more than for the
// eleven normals this one reads.
#include "Data/fullscreen.hlsl"

Texture2D NormalMap;
SamplerState NormalSampler; // the pass reads whole texels; the sampler is accepted, not needed

float Edge(float4 here, float4 right, float4 below)
{
    float3 turn = abs(here.xyz - right.xyz) + abs(here.xyz - below.xyz);
    float step = (abs(here.w - right.w) + abs(here.w - below.w)) / max(here.w, 0.02);
    return saturate(saturate((dot(turn, 1.0) - 0.35) * 2.5) + saturate((step - 0.08) * 4.0));
}

float4 psMain(ScreenOut i) : SV_Target
{
    uint width, height;
    NormalMap.GetDimensions(width, height);
    int2 last = int2(width, height) - 1;
    int2 at = int2(i.position.xy);
    int row = at.y;
    int rowBelow = min(at.y + 1, last.y);

    // Normals of this row from two left to three right, and of the row below from two left to two right.
    float4 here[6];
    float4 below[5];
    [unroll] for (int k = 0; k < 6; ++k)
        here[k] = NormalMap.Load(int3(clamp(at.x + k - 2, 0, last.x), row, 0));
    [unroll] for (int b = 0; b < 5; ++b)
        below[b] = NormalMap.Load(int3(clamp(at.x + b - 2, 0, last.x), rowBelow, 0));

    static const float kWeights[5] = {1.0 / 16, 4.0 / 16, 6.0 / 16, 4.0 / 16, 1.0 / 16};
    float sum = 0;
    [unroll] for (int j = 0; j < 5; ++j)
        sum += kWeights[j] * Edge(here[j], here[j + 1], below[j]);
    return float4(sum, 0, 0, 1);
}
