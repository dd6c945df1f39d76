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
