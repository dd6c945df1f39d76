// What the mesh passes share: the values handed from vertex to pixel stage, and the pixel stage
// itself (the environment map looked up by the view-space normal, tinted, lit and fogged).
#include "Data/edgefilter/scene.hlsl"

Texture2D EnvMap;
SamplerState EnvSampler;

struct MeshVaryings
{
    float4 position : SV_Position;
    float3 worldNormal : WORLDNORMAL;
    float3 viewNormal : VIEWNORMAL;
    float depth : VIEWDEPTH;
    float3 tint : TINT;
};

struct MeshVertex
{
    float3 position : Position;
    float3 normal : Normal;
};

// A vertex of a model placed by World, with the view already folded into WorldView.
MeshVaryings Placed(float3 position, float3 normal, float4x4 world, float4x4 worldView, float4x4 viewProj)
{
    MeshVaryings o;
    o.position = mul(viewProj, mul(world, float4(position, 1.0)));
    o.worldNormal = mul((float3x3)world, normal);
    o.viewNormal = mul((float3x3)worldView, normal);
    o.depth = mul(worldView, float4(position, 1.0)).z;
    o.tint = 1.0;
    return o;
}

// A vertex already in the world, seen through View.
MeshVaryings Viewed(float4 worldPosition, float3 worldNormal, float4x4 view, float4x4 viewProj, float3 tint)
{
    MeshVaryings o;
    o.position = mul(viewProj, worldPosition);
    o.worldNormal = worldNormal;
    o.viewNormal = mul((float3x3)view, worldNormal);
    o.depth = mul(view, worldPosition).z;
    o.tint = tint;
    return o;
}

// Instance matrices arrive as their four columns.
float4x4 InstanceMatrix(float4 column0, float4 column1, float4 column2, float4 column3)
{
    return transpose(float4x4(column0, column1, column2, column3));
}

SceneOutput psMain(MeshVaryings i)
{
    float3 env = EnvMap.Sample(EnvSampler, EnvCoord(normalize(i.viewNormal))).rgb;
    return Shade(env * i.tint, normalize(i.worldNormal), i.viewNormal, i.depth);
}
