// A placed model that breathes: vertices sway along their normals with time.
#include "Data/edgefilter/meshpass.hlsl"

cbuffer Transforms
{
    float4x4 ViewProj;
    float4x4 WorldView;
    float4x4 World;
    float Time;
};

MeshVaryings vsMain(MeshVertex i)
{
    float sway = sin(Time * 1.7 + i.position.x * 0.05 + i.position.z * 0.03) * 2.0;
    return Placed(i.position + i.normal * sway, i.normal, World, WorldView, ViewProj);
}
