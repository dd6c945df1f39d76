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

//--- Data/fullscreen.hlsl
// The vertex stage of every full-screen pass: positions pass straight through.
//
// The intermediate passes draw rectangles from y = 1 at the bottom to y = -1 at the top, which reads
// their source upside down. Passes that must keep the picture's orientation read at Upright(uv), or
// fetch the texel under the pixel itself with Texel(), which is also the cheapest read there is for
// a software rasterizer: no derivatives, no filtering.

struct ScreenIn
{
    float2 position : Position;
    float2 uv : TexCoord;
};

struct ScreenOut
{
    float4 position : SV_Position;
    float2 uv : TexCoord;
};

ScreenOut vsMain(ScreenIn i)
{
    ScreenOut o;
    o.position = float4(i.position, 0.0, 1.0);
    o.uv = i.uv;
    return o;
}

float2 Upright(float2 uv)
{
    return float2(uv.x, 1.0 - uv.y);
}

// The texel at pixel + offset of a texture as large as the target, clamped at its borders.
float4 Texel(Texture2D source, float4 pixel, int2 offset)
{
    uint width, height;
    source.GetDimensions(width, height);
    int2 at = clamp(int2(pixel.xy) + offset, int2(0, 0), int2(width, height) - 1);
    return source.Load(int3(at, 0));
}
