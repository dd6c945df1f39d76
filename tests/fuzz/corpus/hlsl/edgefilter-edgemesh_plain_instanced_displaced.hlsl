// The sea floor: tiles placed by instance matrices, their height pushed up by a tiling height map.
#include "Data/edgefilter/scene.hlsl"

cbuffer Transforms
{
    float4x4 ViewProj;
    float4x4 View;
    float Displace;
};

Texture2D EnvMap;
Texture2D DispMap;
SamplerState EnvSampler;

struct VSIn
{
    float3 position : Position;
    float3 normal : Normal;
    float4 transform0 : TRANSFORM0;
    float4 transform1 : TRANSFORM1;
    float4 transform2 : TRANSFORM2;
    float4 transform3 : TRANSFORM3;
};

struct VSOut
{
    float4 position : SV_Position;
    float3 worldNormal : WORLDNORMAL;
    float3 viewNormal : VIEWNORMAL;
    float depth : VIEWDEPTH;
    float2 floorCoord : FLOORCOORD;
};

static const float kHeight = 60.0;
static const float kTexelsPerUnit = 1.0 / 800.0; // the height map repeats with the tiles

VSOut vsMain(VSIn i)
{
    float4x4 world = transpose(float4x4(i.transform0, i.transform1, i.transform2, i.transform3));
    float4 worldPos = mul(world, float4(i.position, 1.0));
    float2 coord = worldPos.xy * kTexelsPerUnit;
    float height = DispMap.SampleLevel(EnvSampler, coord, 0).r;
    worldPos.z += height * kHeight * Displace;

    VSOut o;
    o.position = mul(ViewProj, worldPos);
    o.worldNormal = normalize(mul((float3x3)world, i.normal));
    o.viewNormal = mul((float3x3)View, o.worldNormal);
    o.depth = mul(View, worldPos).z;
    o.floorCoord = coord;
    return o;
}

SceneOutput psMain(VSOut i)
{
    // Slopes of the height map tilt the normal, so the dunes catch the light from above.
    float2 texel = float2(1.0 / 256.0, 1.0 / 256.0);
    float hx = DispMap.Sample(EnvSampler, i.floorCoord + float2(texel.x, 0)).r -
               DispMap.Sample(EnvSampler, i.floorCoord - float2(texel.x, 0)).r;
    float hy = DispMap.Sample(EnvSampler, i.floorCoord + float2(0, texel.y)).r -
               DispMap.Sample(EnvSampler, i.floorCoord - float2(0, texel.y)).r;
    float3 n = normalize(i.worldNormal + float3(-hx, -hy, 0) * 3.0 * Displace);
    float3 viewNormal = mul((float3x3)View, n);
    float3 env = EnvMap.Sample(EnvSampler, EnvCoord(normalize(viewNormal))).rgb;
    float3 sand = float3(0.80, 0.74, 0.58) * (0.6 + 0.4 * env);
    return Shade(sand, n, viewNormal, i.depth);
}

//--- Data/edgefilter/scene.hlsl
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
