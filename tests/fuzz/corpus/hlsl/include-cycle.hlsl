#include "a.hlsl"
float4 psMain() : SV_Target { return A(); }
//--- a.hlsl
#include "b.hlsl"
float A() { return B(); }
//--- b.hlsl
#include "a.hlsl"
float B() { return 2; }
