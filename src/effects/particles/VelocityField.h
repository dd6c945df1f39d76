// The smoke's wind: a smooth 64-cube of velocities, built once from a fixed seed so every run
// blows the same way. Ten octaves of noise, each blurred twice before the next is added, leave
// broad swirls; a weak pull toward the middle keeps the drift from running off one side.
// Does not upload anything: the particle effect puts the volume on the GPU.
#pragma once

#include <Vesk/Map3D.h>

#include <cstdint>

namespace Demo
{

constexpr int kVelocityFieldSize = 64;
constexpr int32_t kVelocityFieldSeed = 4913;

// Fills a kVelocityFieldSize cube, voxel order z outer, y middle, x inner. `seed` is the
// generator's state; it is left where the last noise octave stopped.
void BuildVelocityField(Vesk::Volume& field, int32_t& seed);

} // namespace Demo
