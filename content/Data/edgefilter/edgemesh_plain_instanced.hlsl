// Many copies of one model, each with its own transform and colour (the school of fish).
#include "Data/edgefilter/meshpass.hlsl"

cbuffer Transforms
{
    float4x4 ViewProj;
    float4x4 View;
    float Time;
};

struct Instance
{
    float4 transform0 : Transform0;
    float4 transform1 : Transform1;
    float4 transform2 : Transform2;
    float4 transform3 : Transform3;
    float3 color : Color;
};

MeshVaryings vsMain(MeshVertex v, Instance i)
{
    float4x4 world = InstanceMatrix(i.transform0, i.transform1, i.transform2, i.transform3);
    return Viewed(mul(world, float4(v.position, 1.0)), mul((float3x3)world, v.normal), View, ViewProj, i.color);
}
