// The final grade: a gentle ripple of the water (Distortion), exposure with a filmic shoulder,
// gamma, a cool tint in the shadows and a vignette. Draws the letterboxed picture onto the screen.
// The light shafts are added here as the picture is read (RayScale not 0): Rays holds them upside
// down at their own size, and each pixel of the scene takes the shafts at that pixel's centre, as
// an additive pass over the scene would have given it, without that pass.
#include "Data/fullscreen.hlsl"

cbuffer Grade
{
    float Exp;
    float Gamma;
    float Time;
    float Distortion;
    float RayScale;
    float RayExp;
};

Texture2D Target;
SamplerState TargetSampler;
Texture2D Rays;
SamplerState RaySampler;

// The shafts that land on the scene's pixel under uv (the target is read by point sampling).
float3 Shafts(float2 uv)
{
    uint width, height;
    Target.GetDimensions(width, height);
    float2 size = float2(width, height);
    float2 centre = (clamp(floor(uv * size), 0.0, size - 1.0) + 0.5) / size;
    float3 rays = max(Rays.SampleLevel(RaySampler, Upright(centre), 0).rgb, 0.0);
    return RayScale * pow(rays, RayExp);
}

float4 psMain(ScreenOut i) : SV_Target
{
    float2 uv = i.uv;
    uv.x += sin(uv.y * 23.0 + Time * 2.1) * 0.004 * Distortion;
    uv.y += cos(uv.x * 19.0 + Time * 1.7) * 0.004 * Distortion;
    float3 c = Target.SampleLevel(TargetSampler, uv, 0).rgb;
    if (RayScale != 0)
        c += Shafts(uv);
    c = max(c, 0.0);

    c = 1.0 - exp(-c * max(Exp, 0.0));
    c = pow(c, 1.0 / max(Gamma, 0.05));
    float shade = dot(c, float3(0.3, 0.59, 0.11));
    c = lerp(c * float3(0.82, 0.97, 1.05), c, saturate(shade * 1.5));

    float2 fromCentre = i.uv - 0.5;
    c *= 1.0 - dot(fromCentre, fromCentre) * 0.9;
    return float4(saturate(c), 1.0);
}
