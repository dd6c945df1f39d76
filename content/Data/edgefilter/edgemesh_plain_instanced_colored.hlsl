// The weed field: copies of one weed placed by an offset, tinted, swaying in the current.
#include "Data/edgefilter/meshpass.hlsl"

cbuffer Transforms
{
    float4x4 ViewProj;
    float4x4 View;
    float Time;
};

struct Instance
{
    float3 offset : OFFSET;
    float3 color : COLOR;
};

// Each weed's colour (every channel in [0.5, 1)) varies this green from tuft to tuft.
static const float3 kWeedGreen = float3(0.75, 1.35, 0.6);

MeshVaryings vsMain(MeshVertex v, Instance i)
{
    // Higher parts of a weed sway further.
    float phase = Time * 1.3 + i.offset.x * 0.01 + i.offset.y * 0.013;
    float3 sway = float3(sin(phase), cos(phase * 0.8), 0.0) * (v.position.z * 0.08);
    return Viewed(float4(v.position + sway + i.offset, 1.0), v.normal, View, ViewProj, i.color * kWeedGreen);
}
