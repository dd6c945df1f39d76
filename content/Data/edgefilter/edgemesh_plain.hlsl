// A placed model: one world matrix, lit by its environment map.
#include "Data/edgefilter/meshpass.hlsl"

cbuffer Transforms
{
    float4x4 ViewProj;
    float4x4 WorldView;
    float4x4 World;
};

MeshVaryings vsMain(MeshVertex i)
{
    return Placed(i.position, i.normal, World, WorldView, ViewProj);
}
