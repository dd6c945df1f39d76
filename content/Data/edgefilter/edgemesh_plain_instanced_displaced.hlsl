// The sea floor: tiles placed by instance matrices, their height pushed up by a tiling height map.
#include "Data/edgefilter/scene.hlsl"

cbuffer Transforms
{
    float4x4 ViewProj;
    float4x4 View;
    float Displace;
};

Texture2D EnvMap;
SamplerState EnvSampler;

// The height map "DispMap" repeats with the tiles, so every tile reads it at the same points: the
// demo measures it once under each vertex of the tile model ("RELIEF": the height, 0 to 1, and its
// slopes per unit of map coordinate) and this stage only scales that by the frame's amount.
struct VSIn
{
    float3 position : Position;
    float3 normal : Normal;
    float3 relief : RELIEF;
    float4 transform0 : TRANSFORM0;
    float4 transform1 : TRANSFORM1;
    float4 transform2 : TRANSFORM2;
    float4 transform3 : TRANSFORM3;
};

// The normal arrives turned into the view already, with its world height beside it: the view turns
// without scaling, so both share one length and the pixels need one normalisation, no turning.
struct VSOut
{
    float4 position : SV_Position;
    float3 viewNormal : VIEWNORMAL;
    float up : WORLDUP;
    float depth : VIEWDEPTH;
};

static const float kHeight = 60.0; // world units of lift for a height of 1 at "Displace" 1
static const float kTileSize = 800.0; // world units per repeat of the height map

VSOut vsMain(VSIn i)
{
    float4x4 world = transpose(float4x4(i.transform0, i.transform1, i.transform2, i.transform3));
    float4 worldPos = mul(world, float4(i.position, 1.0));
    float lift = kHeight * Displace;
    worldPos.z += i.relief.x * lift;

    // Slopes of the height map tilt the normal, so the dunes catch the light from above. Measured
    // per vertex rather than per pixel: the floor covers most of the screen.
    float3 slope = float3(-i.relief.yz * (lift / kTileSize), 0);
    float3 normal = normalize(mul((float3x3)world, i.normal));

    VSOut o;
    o.position = mul(ViewProj, worldPos);
    float3 worldNormal = normalize(normal + slope);
    o.viewNormal = mul((float3x3)View, worldNormal);
    o.up = worldNormal.z;
    o.depth = mul(View, worldPos).z;
    return o;
}

SceneOutput psMain(VSOut i)
{
    float scale = rsqrt(dot(i.viewNormal, i.viewNormal));
    float3 viewNormal = i.viewNormal * scale;
    float3 env = EnvMap.Sample(EnvSampler, EnvCoord(viewNormal)).rgb;
    float3 sand = float3(0.80, 0.74, 0.58) * (0.6 + 0.4 * env);
    // Only the normal's world height lights the sand.
    return Shade(sand, float3(0, 0, i.up * scale), viewNormal, i.depth);
}
