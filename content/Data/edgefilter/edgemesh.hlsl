// Holds the render state the mesh passes share; it is never drawn.
#include "Data/edgefilter/edgemesh_plain.hlsl"
