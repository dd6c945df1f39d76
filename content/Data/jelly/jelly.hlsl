// The bell's glow, drawn without depth test and added: strongest where the surface turns away
// from the eye, so the bell reads as a lit, hollow shell, with bands running down it. One draw adds
// the glow twice over (kLayers), the brightness of two layers of it.
#include "Data/jelly/bell.hlsl"

static const float3 kGlow = float3(0.50, 0.42, 0.95);
static const float kLayers = 2.0;

BellVaryings vsMain(BellVertex i)
{
    return BellVertexMain(i);
}

SceneOutput psMain(BellVaryings i)
{
    float3 n = normalize(i.viewNormal);
    float facing = abs(dot(n, normalize(i.viewToEye)));
    float rim = (1.0 - facing) * (1.0 - facing);
    float bands = 0.5 + 0.5 * sin(i.uv.y * 28.0 - Time * 3.0);
    float3 env = EnvMap.Sample(S, EnvCoord(n)).rgb;
    // The arms are thin tubes, nearly all rim: they glow less than the bell.
    float strength = lerp(1.0, 0.3, saturate(i.arm * 3.0));
    float3 glow = kGlow * (0.18 * rim + 0.03 * bands) * strength * (0.5 + env) * (1.0 + 0.6 * i.pulse);
    return BellOutput(glow * (kLayers * (1.0 - Fog(i.depth))), i.depth);
}
