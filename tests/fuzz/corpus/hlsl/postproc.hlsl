// The final grade: a gentle ripple of the water (Distortion), exposure with a filmic shoulder,
// gamma, a cool tint in the shadows and a vignette. Draws the letterboxed picture onto the screen.
#include "Data/fullscreen.hlsl"

cbuffer Grade
{
    float Exp;
    float Gamma;
    float Time;
    float Distortion;
};

Texture2D Target;
SamplerState TargetSampler;

float4 psMain(ScreenOut i) : SV_Target
{
    float2 uv = i.uv;
    uv.x += sin(uv.y * 23.0 + Time * 2.1) * 0.004 * Distortion;
    uv.y += cos(uv.x * 19.0 + Time * 1.7) * 0.004 * Distortion;
    float3 c = max(Target.SampleLevel(TargetSampler, uv, 0).rgb, 0.0);

    c = 1.0 - exp(-c * max(Exp, 0.0));
    c = pow(c, 1.0 / max(Gamma, 0.05));
    float shade = dot(c, float3(0.3, 0.59, 0.11));
    c = lerp(c * float3(0.82, 0.97, 1.05), c, saturate(shade * 1.5));

    float2 fromCentre = i.uv - 0.5;
    c *= 1.0 - dot(fromCentre, fromCentre) * 0.9;
    return float4(saturate(c), 1.0);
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
