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
    float depth : VIEWDEPTH;
};

static const float kHeight = 60.0;
static const float kTileSize = 800.0;
static const float kTexelsPerUnit = 1.0 / kTileSize; // the height map repeats with the tiles

// The height of the floor at a point of the height map, in world units.
float HeightAt(float2 coord)
{
    return DispMap.SampleLevel(EnvSampler, coord, 0).r * kHeight * Displace;
}

VSOut vsMain(VSIn i)
{
    float4x4 world = transpose(float4x4(i.transform0, i.transform1, i.transform2, i.transform3));
    float4 worldPos = mul(world, float4(i.position, 1.0));
    float2 coord = worldPos.xy * kTexelsPerUnit;
    worldPos.z += HeightAt(coord);

    // Slopes of the height map tilt the normal, so the dunes catch the light from above. Measured
    // here, per vertex, rather than per pixel: the floor covers most of the screen.
    float2 texel = float2(1.0 / 256.0, 1.0 / 256.0);
    float hx = HeightAt(coord + float2(texel.x, 0)) - HeightAt(coord - float2(texel.x, 0));
    float hy = HeightAt(coord + float2(0, texel.y)) - HeightAt(coord - float2(0, texel.y));
    float3 slope = float3(-hx, -hy, 0) * (1.0 / (2.0 * texel.x * kTileSize));
    float3 normal = normalize(mul((float3x3)world, i.normal));

    VSOut o;
    o.position = mul(ViewProj, worldPos);
    o.worldNormal = normalize(normal + slope);
    o.depth = mul(View, worldPos).z;
    return o;
}

SceneOutput psMain(VSOut i)
{
    float3 n = normalize(i.worldNormal);
    float3 viewNormal = mul((float3x3)View, n);
    float3 env = EnvMap.Sample(EnvSampler, EnvCoord(normalize(viewNormal))).rgb;
    float3 sand = float3(0.80, 0.74, 0.58) * (0.6 + 0.4 * env);
    return Shade(sand, n, viewNormal, i.depth);
}
