// The procedural textures of the archive: environment maps, the floor's height map, the sky dome's
// gradient and motes, the squid's skin normals, the particle sprite and the radar's pictures.
//
// Orientation: pictures are stored top row first, and the demo uploads them bottom row first, so the
// top row is texture v = 1. Environment maps are looked up by the view-space normal
// (u = 0.5 + 0.5·x, v = 0.5 + 0.5·y): their upper half faces the light from the surface. Tiling
// pictures (disp, dots, the normal map, radar noise) repeat without seams.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace media
{

std::vector<std::pair<std::string, std::vector<uint8_t>>> MakeTextures();

} // namespace media
