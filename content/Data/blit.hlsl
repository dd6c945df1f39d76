// Copies a picture with a gain and a curve: Scale * colour ^ Exp. As the bright pass it copies the
// scene at 1 and 1; as the ray composite a high exponent keeps only the bright shafts.
#include "Data/fullscreen.hlsl"

cbuffer Blit
{
    float Scale;
    float Exp;
};

Texture2D Tex;
SamplerState S;

float4 psMain(ScreenOut i) : SV_Target
{
    float3 c = max(Tex.SampleLevel(S, i.uv, 0).rgb, 0.0);
    return float4(Scale * pow(c, Exp), 1.0);
}
