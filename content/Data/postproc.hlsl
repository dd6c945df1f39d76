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

// The light shafts can be added here rather than onto the scene first (postproc_rays.hlsl): the
// same sum, one full-screen pass fewer.
#ifdef WITH_RAYS
cbuffer ShaftBlend
{
    float RayMul;
    float RayExp;
};
Texture2D Rays;
SamplerState RaySampler;

// The shafts as the additive composite would have left them in the scene's texel under uv (the
// ray image lies the other way up).
float3 ShaftsAt(float2 uv)
{
    uint width, height;
    Target.GetDimensions(width, height);
    float2 size = float2(width, height);
    float2 texelCentre = (floor(uv * size) + 0.5) / size;
    float3 rays = max(Rays.SampleLevel(RaySampler, Upright(texelCentre), 0).rgb, 0.0);
    return RayMul * pow(rays, RayExp);
}
#endif

float3 Scene(float2 uv)
{
    float3 c = Target.SampleLevel(TargetSampler, uv, 0).rgb;
#ifdef WITH_RAYS
    c += ShaftsAt(uv);
#endif
    return max(c, 0.0);
}

float4 psMain(ScreenOut i) : SV_Target
{
    float2 uv = i.uv;
    uv.x += sin(uv.y * 23.0 + Time * 2.1) * 0.004 * Distortion;
    uv.y += cos(uv.x * 19.0 + Time * 1.7) * 0.004 * Distortion;
    float3 c = Scene(uv);

    c = 1.0 - exp(-c * max(Exp, 0.0));
    c = pow(c, 1.0 / max(Gamma, 0.05));
    float shade = dot(c, float3(0.3, 0.59, 0.11));
    c = lerp(c * float3(0.82, 0.97, 1.05), c, saturate(shade * 1.5));

    float2 fromCentre = i.uv - 0.5;
    c *= 1.0 - dot(fromCentre, fromCentre) * 0.9;
    return float4(saturate(c), 1.0);
}
