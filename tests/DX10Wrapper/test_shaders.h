// HLSL the engine's tests draw with, written into their archives.
#pragma once

#include <string>

namespace EngineTest
{

// Clip-space positions and texture coordinates pass through unchanged.
inline const std::string passThroughVertices = R"(
struct VsIn { float2 position : Position; float2 uv : TexCoord; };
struct VsOut { float4 position : SV_Position; float2 uv : TexCoord; };
VsOut vsMain(VsIn input)
{
    VsOut output;
    output.position = float4(input.position, 0, 1);
    output.uv = input.uv;
    return output;
}
)";

// Positions pass through; the pixel shader paints `colour`, declared only there.
inline const std::string colourShader = passThroughVertices + R"(
cbuffer Paint : register(b0) { float4 colour; };
float4 psMain(VsOut input) : SV_Target { return colour; }
)";

// Paints the texture coordinate: red = u, green = v.
inline const std::string uvShader = passThroughVertices + R"(
float4 psMain(VsOut input) : SV_Target { return float4(input.uv, 0, 1); }
)";

// A geometry shader that paints every triangle red through the texture coordinate.
inline const std::string redGeometryShader = passThroughVertices + R"(
[maxvertexcount(3)]
void gsMain(triangle VsOut input[3], inout TriangleStream<VsOut> stream)
{
    for (int i = 0; i < 3; ++i)
    {
        VsOut v = input[i];
        v.uv = float2(1, 0);
        stream.Append(v);
    }
}
float4 psMain(VsOut input) : SV_Target { return float4(input.uv, 0, 1); }
)";

// Two textures at t0 and t3, added.
inline const std::string twoTextureShader = passThroughVertices + R"(
Texture2D first : register(t0);
Texture2D second : register(t3);
SamplerState pointSampler : register(s0);
float4 psMain(VsOut input) : SV_Target
{
    return first.Sample(pointSampler, input.uv) + second.Sample(pointSampler, input.uv);
}
)";

// A per-instance offset moves each copy of the mesh.
inline const char* instancedShader = R"(
struct VsIn { float2 position : Position; float2 offset : Offset; };
struct VsOut { float4 position : SV_Position; };
VsOut vsMain(VsIn input)
{
    VsOut output;
    output.position = float4(input.position + input.offset, 0, 1);
    return output;
}
float4 psMain(VsOut input) : SV_Target { return float4(0, 0, 1, 1); }
)";

// Scene nodes: a 3-D position in one stream and a colour in another, placed by `world`.
inline const char* sceneColourShader = R"(
cbuffer Placement : register(b0) { float4x4 world; };
struct VsIn { float3 position : Position; float4 colour : Color; };
struct VsOut { float4 position : SV_Position; float4 colour : Color; };
VsOut vsMain(VsIn input)
{
    VsOut output;
    output.position = mul(world, float4(input.position, 1));
    output.colour = input.colour;
    return output;
}
float4 psMain(VsOut input) : SV_Target { return input.colour; }
)";

} // namespace EngineTest
