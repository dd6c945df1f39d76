// Lays the dark outlines over the models' colour, softening them down the column first (the same
// five-tap binomial kernel findedges.hlsl applies along the row).
#include "Data/fullscreen.hlsl"

Texture2D EdgeMap;
Texture2D ColorMap;
SamplerState TexSampler; // the pass reads whole texels; the sampler is accepted, not needed

static const float3 kInk = float3(0.01, 0.04, 0.06);

float4 psMain(ScreenOut i) : SV_Target
{
    uint width, height;
    EdgeMap.GetDimensions(width, height);
    int2 at = int2(i.position.xy);
    int lastRow = int(height) - 1;

    static const float kWeights[5] = {1.0 / 16, 4.0 / 16, 6.0 / 16, 4.0 / 16, 1.0 / 16};
    float soft = 0;
    [unroll] for (int k = 0; k < 5; ++k)
        soft += kWeights[k] * EdgeMap.Load(int3(at.x, clamp(at.y + k - 2, 0, lastRow), 0)).r;

    float3 color = ColorMap.Load(int3(at, 0)).rgb;
    return float4(lerp(color, kInk, saturate(soft * 1.6)), 1.0);
}
