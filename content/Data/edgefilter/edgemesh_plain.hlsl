// A placed model: one world matrix, lit by its environment map.
#include "Data/edgefilter/scene.hlsl"

cbuffer Transforms
{
    float4x4 ViewProj;
    float4x4 WorldView;
    float4x4 World;
};

Texture2D EnvMap;
SamplerState EnvSampler;

struct VSIn
{
    float3 position : Position;
    float3 normal : Normal;
};

struct VSOut
{
    float4 position : SV_Position;
    float3 worldNormal : WORLDNORMAL;
    float3 viewNormal : VIEWNORMAL;
    float depth : VIEWDEPTH;
};

VSOut vsMain(VSIn i)
{
    VSOut o;
    float4 world = mul(World, float4(i.position, 1.0));
    o.position = mul(ViewProj, world);
    o.worldNormal = mul((float3x3)World, i.normal);
    o.viewNormal = mul((float3x3)WorldView, i.normal);
    o.depth = mul(WorldView, float4(i.position, 1.0)).z;
    return o;
}

SceneOutput psMain(VSOut i)
{
    float3 env = EnvMap.Sample(EnvSampler, EnvCoord(normalize(i.viewNormal))).rgb;
    return Shade(env, normalize(i.worldNormal), i.viewNormal, i.depth);
}
