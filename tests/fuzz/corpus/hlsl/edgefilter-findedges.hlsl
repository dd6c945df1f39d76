// Outlines where the surface turns sharply or one object stands in front of another: compares each
// pixel's normal and depth with its right and lower neighbours.
#include "Data/fullscreen.hlsl"

Texture2D NormalMap;
SamplerState NormalSampler; // the pass reads whole texels; the sampler is accepted, not needed

float4 psMain(ScreenOut i) : SV_Target
{
    float4 here = Texel(NormalMap, i.position, int2(0, 0));
    float4 right = Texel(NormalMap, i.position, int2(1, 0));
    float4 below = Texel(NormalMap, i.position, int2(0, 1));

    float3 turn = abs(here.xyz - right.xyz) + abs(here.xyz - below.xyz);
    float step = (abs(here.w - right.w) + abs(here.w - below.w)) / max(here.w, 0.02);
    float edge = saturate((dot(turn, 1.0) - 0.35) * 2.5) + saturate((step - 0.08) * 4.0);
    return float4(saturate(edge), 0, 0, 1);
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
