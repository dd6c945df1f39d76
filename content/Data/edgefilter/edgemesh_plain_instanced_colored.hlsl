// The weed field: copies of one weed placed by an offset, tinted, swaying in the current.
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
    float3 offset : OFFSET;
    float3 color : COLOR;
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
    // Higher parts of a weed sway further.
    float phase = Time * 1.3 + i.offset.x * 0.01 + i.offset.y * 0.013;
    float3 sway = float3(sin(phase), cos(phase * 0.8), 0.0) * (i.position.z * 0.08);
    float4 worldPos = float4(i.position + sway + i.offset, 1.0);
    VSOut o;
    o.position = mul(ViewProj, worldPos);
    o.worldNormal = i.normal;
    o.viewNormal = mul((float3x3)View, i.normal);
    o.depth = mul(View, worldPos).z;
    o.color = i.color;
    return o;
}

SceneOutput psMain(VSOut i)
{
    float3 env = EnvMap.Sample(EnvSampler, EnvCoord(normalize(i.viewNormal))).rgb;
    return Shade(env * i.color, normalize(i.worldNormal), i.viewNormal, i.depth);
}
