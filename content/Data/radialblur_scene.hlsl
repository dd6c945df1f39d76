// The first light-shaft pass, reading the composed scene directly instead of a bright copy of it.
#define SOURCE_UV(uv) Upright(uv)
#include "Data/radialblur.hlsl"
