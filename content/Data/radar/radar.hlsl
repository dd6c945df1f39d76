// A sonar screen over the picture: a round scope (Size, corrected by the picture's Aspect) with a
// sweeping beam, range rings from picture A, a grid from B and noise from C; inside the scope the
// frame itself shows through in green. R fades the whole overlay in and out, blended over the picture
// or added to it.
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

    // Target holds only the picture, which covers the Aspect share of the screen around its centre.
    float2 pictureUV = (i.uv - 0.5) / Aspect + 0.5;
    float frame = dot(Target.Sample(S, Upright(pictureUV)).rgb, float3(0.3, 0.59, 0.11));
    float3 green = float3(0.15, 1.0, 0.45);
    float3 c = green * (frame * 0.6 + rings * 0.5 + grid * 0.25 + beam * 0.9 + noise * 0.08);
    float rim = smoothstep(0.94, 1.0, r);
    float alpha = saturate(0.55 + beam * 0.4 + rim) * R;
    // R scales the colour as well as the alpha: the second scope blends additively, which ignores
    // alpha, and must fade all the same.
    return float4((c + rim * green) * R, alpha);
}
