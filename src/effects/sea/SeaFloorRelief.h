// The sea floor's relief, measured once. Tiles lie every 800 units and the height map repeats
// every 800 units, so every tile reads the map at the same coordinates: each vertex of the tile
// model is given its height and the height's slopes at load, and the floor's vertex shader scales
// them by the frame's displacement amount instead of fetching the map five times per vertex.
// No GPU, no globals.
#pragma once

#include <Vesk/Array.h>
#include <Vesk/Map2D.h>
#include <Vesk/Vector3.h>

namespace Demo
{

// One vertex's relief as the floor's vertex stream "RELIEF" holds it (R32G32B32 float).
struct Relief
{
    float height; // the map's red channel, 0 to 1
    float slopeX; // its change per unit of map coordinate along x, then y
    float slopeY;
};
static_assert(sizeof(Relief) == 12, "the relief stream has a stride of 12 bytes");

namespace SeaFloor
{
// The slopes are central differences over one texel of a 256-texel map on either side.
constexpr float kReliefStep = 1.0f / 256;
} // namespace SeaFloor

// The height map's red channel at a map coordinate, filtered as a linear, wrapping sampler does
// at the top level. The picture is top row first (as the CPU keeps pictures) while coordinate
// v = 0 is its bottom row (as textures are uploaded).
float SampleHeight(Vesk::Bitmap& heights, float u, float v);

// The relief under each position of the tile model (tile units, before the tile's scaling).
Vesk::Array<Relief> MeasureRelief(const Vesk::Array<Vesk::Vector3t<float>>& tilePositions,
                                  Vesk::Bitmap& heights);

} // namespace Demo
