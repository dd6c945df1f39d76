// The threads: thin tubes in world space (the demo has moved and simulated them), glowing softly.
// A tube far away is thinner than a pixel and would break into dots, so each vertex moves out
// along its normal by an amount that grows with the distance: threads stay about a pixel wide.
#include "Data/edgefilter/scene.hlsl"

cbuffer Threads
{
    float4x4 World;
    float4x4 ViewProj;
    float3 CameraPosition;
    float3 CameraDirection;
    float LightFalloff;    // the demo's light, handed to every creature; the threads glow by
    float3 LightPosition;  // themselves and read none of it
    float3 LightDirection;
};

Texture2D EnvMap;
SamplerState S;

static const float kWidthPerDistance = 0.0012;
static const float3 kThreadColor = float3(0.95, 0.78, 1.0);

struct ThreadVertex
{
    float3 position : Position;
    float3 normal : Normal;
};

// The normal arrives in the camera's frame (x right, y up, z ahead), turned per vertex rather than
// per pixel: the turn is a rotation, so it commutes with interpolation.
struct ThreadVaryings
{
    float4 position : SV_Position;
    float3 viewNormal : VIEWNORMAL;
    float depth : VIEWDEPTH;
};

float3 ViewNormal(float3 worldNormal)
{
    float3 right = normalize(cross(float3(0, 0, 1), CameraDirection));
    float3 up = cross(CameraDirection, right);
    return float3(dot(worldNormal, right), dot(worldNormal, up), dot(worldNormal, CameraDirection));
}

ThreadVaryings vsMain(ThreadVertex i)
{
    float4 world = mul(World, float4(i.position, 1.0));
    float3 normal = mul((float3x3)World, i.normal);
    float length2 = dot(normal, normal);
    float3 unit = length2 > 1e-12 ? normal * rsqrt(length2) : float3(0, 0, 0);
    float distance = length(world.xyz - CameraPosition);
    world.xyz += unit * (distance * kWidthPerDistance);

    ThreadVaryings o;
    o.position = mul(ViewProj, world);
    o.viewNormal = ViewNormal(unit);
    o.depth = dot(world.xyz - CameraPosition, CameraDirection);
    return o;
}

SceneOutput psMain(ThreadVaryings i)
{
    float3 env = EnvMap.Sample(S, EnvCoord(i.viewNormal * 0.5)).rgb;
    float fog = 1.0 - exp(-i.depth * kFogDensity * 0.4);
    SceneOutput o;
    o.color = float4(lerp(kThreadColor * (0.8 + 0.4 * env), kWaterColor, fog), 1.0);
    // The open water's normal and depth: a thread a pixel wide would otherwise drown in outline.
    o.normal = float4(0, 0, 0, 1);
    return o;
}
