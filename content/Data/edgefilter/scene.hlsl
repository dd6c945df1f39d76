// What every solid model writes into the edge filter's two scene targets, and how it is lit.
//
// Target 0 holds the lit, fogged colour. Target 1 holds the view-space normal in rgb (mapped from
// [-1, 1] to [0, 1]) and the view depth in alpha (over kDepthRange units), from which the edge
// finder draws outlines where either jumps. Models are lit as under water: light from above (+Z),
// an environment map looked up by the view-space normal, and fog that grows with distance.

static const float kDepthRange = 4000.0;
static const float kFogDensity = 0.0011;
static const float3 kWaterColor = float3(0.03, 0.16, 0.20);

struct SceneOutput
{
    float4 color : SV_Target0;
    float4 normal : SV_Target1;
};

float3 Underwater(float3 albedo, float3 worldNormal, float viewDepth)
{
    float fromAbove = saturate(worldNormal.z * 0.5 + 0.5);
    float3 light = lerp(float3(0.10, 0.22, 0.28), float3(0.85, 1.0, 0.95), fromAbove);
    float fog = 1.0 - exp(-viewDepth * kFogDensity);
    return lerp(albedo * light, kWaterColor, fog);
}

float2 EnvCoord(float3 viewNormal)
{
    // Pictures are stored bottom row first, so v grows upwards like the view-space y.
    return viewNormal.xy * 0.5 + 0.5;
}

SceneOutput Shade(float3 albedo, float3 worldNormal, float3 viewNormal, float viewDepth)
{
    SceneOutput o;
    o.color = float4(Underwater(albedo, worldNormal, viewDepth), 1.0);
    o.normal = float4(normalize(viewNormal) * 0.5 + 0.5, saturate(viewDepth / kDepthRange));
    return o;
}
