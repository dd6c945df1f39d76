// Many copies of one model, each with its own transform and colour (the school of fish).
#include "Data/edgefilter/scene.hlsl"

cbuffer Transforms
{
    float4x4 ViewProj;
    float4x4 View;
    float Time;
};

Texture2D EnvMap;
SamplerState EnvSampler;

struct VSIn
{
    float3 position : Position;
    float3 normal : Normal;
    float4 transform0 : Transform0;
    float4 transform1 : Transform1;
    float4 transform2 : Transform2;
    float4 transform3 : Transform3;
    float3 color : Color;
};

struct VSOut
{
    float4 position : SV_Position;
    float3 worldNormal : WORLDNORMAL;
    float3 viewNormal : VIEWNORMAL;
    float depth : VIEWDEPTH;
    float3 color : TINT;
};

VSOut vsMain(VSIn i)
{
    // The four elements are the columns of the instance's matrix.
    float4x4 world = float4x4(i.transform0, i.transform1, i.transform2, i.transform3);
    world = transpose(world);
    VSOut o;
    float4 worldPos = mul(world, float4(i.position, 1.0));
    float3 worldNormal = mul((float3x3)world, i.normal);
    o.position = mul(ViewProj, worldPos);
    o.worldNormal = worldNormal;
    o.viewNormal = mul((float3x3)View, worldNormal);
    o.depth = mul(View, worldPos).z;
    o.color = i.color;
    return o;
}

SceneOutput psMain(VSOut i)
{
    float3 env = EnvMap.Sample(EnvSampler, EnvCoord(normalize(i.viewNormal))).rgb;
    return Shade(env * i.color, normalize(i.worldNormal), i.viewNormal, i.depth);
}
