// What the lit creatures (the squid and the plant) share: the camera and light they are given, the
// view-space normal and depth the edge filter's normal target wants, and their shading.
//
// These programs get no view matrix of their own: the view basis is read back from ViewProj, whose
// rows 0, 1 and 3 are the view's right, up and forward axes scaled by the projection.
#include "Data/edgefilter/scene.hlsl"

cbuffer Camera
{
    float4x4 ViewProj;
    float3 CameraPosition;
    float Time;
    float3 CameraDirection;
    float LightFalloff;
    float3 LightPosition;
    float3 LightDirection;
};

Texture2D EnvMap;
SamplerState S;

float3 ToView(float3 worldVector)
{
    return float3(dot(normalize(ViewProj[0].xyz), worldVector), dot(normalize(ViewProj[1].xyz), worldVector),
                  dot(normalize(ViewProj[3].xyz), worldVector));
}

float ViewDepth(float3 worldPosition)
{
    return dot(worldPosition - CameraPosition, CameraDirection);
}

// A lamp that only shines when the scene gives it a falloff (a directional light scaled by it).
float Lamp(float3 worldNormal)
{
    return LightFalloff * saturate(dot(worldNormal, -LightDirection));
}

// Environment-lit colour with a rim of light where the surface turns away from the viewer, as skin
// seen through water does.
SceneOutput ShadeLit(float3 albedo, float3 worldNormal, float3 worldPosition, float rimStrength)
{
    // Thin parts (leaves, fins) are seen from both sides: light the side that faces the viewer.
    worldNormal = dot(worldNormal, worldPosition - CameraPosition) > 0 ? -worldNormal : worldNormal;
    float3 viewNormal = normalize(ToView(worldNormal));
    float3 env = EnvMap.Sample(S, EnvCoord(viewNormal)).rgb;
    float rim = pow(1.0 - saturate(abs(viewNormal.z)), 3.0) * rimStrength;
    float3 color = albedo * (0.3 + 0.7 * env + Lamp(worldNormal)) + rim * float3(0.35, 0.6, 0.65);
    return Shade(color, worldNormal, viewNormal, ViewDepth(worldPosition));
}
