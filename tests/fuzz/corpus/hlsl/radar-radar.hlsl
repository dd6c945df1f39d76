// A sonar screen over the picture: a round scope (Size, corrected by the picture's Aspect) with a
// sweeping beam, range rings from picture A, a grid from B and noise from C; inside the scope the
// frame itself shows through in green. R fades the whole overlay in and out.
#include "Data/fullscreen.hlsl"

cbuffer Scope
{
    float2 Size;
    float2 Aspect;
    float T;
    float R;
};

Texture2D A;
Texture2D B;
Texture2D C;
Texture2D Target;
SamplerState S;
SamplerState S2;

float4 psMain(ScreenOut i) : SV_Target
{
    // Scope coordinates, round on the 16:9 picture. Aspect is the picture's share of the screen; Size
    // holds the picture's half extents over "RadarSize", so the scope's radius, half the picture's
    // height over "RadarSize", is Size.y.
    float2 p = (i.uv - 0.5) / Aspect * Size / (Size.y * Size.y);
    float r = length(p);
    if (r > 1.0)
        return float4(0, 0, 0, 0);

    float2 scopeUV = p * 0.5 + 0.5;
    float rings = A.Sample(S, scopeUV).r;
    float grid = B.Sample(S, scopeUV).r;
    float noise = C.Sample(S2, scopeUV * 2.0 + float2(T * 0.7, T * 0.3)).r;

    float angle = atan2(p.y, p.x);
    float sweep = frac((angle / 6.2831853) - T * 0.35);
    float beam = pow(sweep, 6.0);

    float frame = dot(Target.Sample(S, Upright(i.uv)).rgb, float3(0.3, 0.59, 0.11));
    float3 green = float3(0.15, 1.0, 0.45);
    float3 c = green * (frame * 0.6 + rings * 0.5 + grid * 0.25 + beam * 0.9 + noise * 0.08);
    float rim = smoothstep(0.94, 1.0, r);
    float alpha = saturate(0.55 + beam * 0.4 + rim) * R;
    return float4(c + rim * green, alpha);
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
