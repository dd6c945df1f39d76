#include "self.hlsl"
float4 psMain() : SV_Target { return 1; }
//--- self.hlsl
#include "self.hlsl"
