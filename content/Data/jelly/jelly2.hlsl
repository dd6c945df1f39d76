// The bell's body, depth-tested and added once: the water that shows through it, dimmed a little,
// and the surface lit from the environment map with a pink tint towards the rim.
#include "Data/jelly/bell.hlsl"

BellVaryings vsMain(BellVertex i)
{
    return BellVertexMain(i);
}

SceneOutput psMain(BellVaryings i)
{
    float3 n = normalize(i.viewNormal);
    float3 env = EnvMap.Sample(S, EnvCoord(n)).rgb;
    float3 tint = lerp(float3(0.35, 0.45, 0.9), float3(1.0, 0.45, 0.75), saturate(i.uv.y));
    float3 body = env * tint * (0.14 + 0.10 * i.pulse);
    float fog = Fog(i.depth);
    float3 water = WaterBehind(-ToEyeUp(i)) * 0.6;
    return BellOutput(lerp(body, float3(0, 0, 0), fog) + water, i.depth);
}
