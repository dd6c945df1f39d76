struct V { float4 p : SV_Position; float2 uv : TexCoord; };
V vsMain(float3 p : Position, float2 uv : TexCoord) { V o; o.p = float4(p, 1); o.uv = uv; return o; }
[maxvertexcount(4)]
void gsMain(point V i[1], inout TriangleStream<V> s)
{
    for (int k = 0; k < 4; ++k) { V o = i[0]; o.p.xy += float2(k & 1, k >> 1) * 0.1; s.Append(o); }
    s.RestartStrip();
}
#define SHADE(x) (x * Scale)
#include "consts.hlsl"
Texture2D Tex : register(t1);
SamplerState S : register(s2);
float4 psMain(V i) : SV_Target { return SHADE(Tex.Sample(S, i.uv)); }
//--- consts.hlsl
cbuffer C : register(b1) { float Scale; float4x4 M[2]; int Count; }
