// The final grade with the light shafts added on the way.
#define WITH_RAYS 1
#include "Data/postproc.hlsl"
