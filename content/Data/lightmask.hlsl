// A mask of where light comes from; kept loadable, though the chain takes its light from the scene.
#include "Data/fullscreen.hlsl"

Texture2D Tex;
SamplerState S;

float4 psMain(ScreenOut i) : SV_Target
{
    float3 c = Tex.Sample(S, i.uv).rgb;
    return float4(saturate(c - 0.6) * 2.5, 1.0);
}
