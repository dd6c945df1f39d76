// Smooth value noise for textures and surface detail.
//
// Periodic variants tile over a whole number of lattice cells, which is what makes the floor's
// displacement map and the skin normal map repeat without seams. Deterministic: the lattice comes
// from a hash of the cell and a seed, not from a table filled at run time.
#pragma once

#include <cstdint>

namespace media
{

// Noise in [-1, 1] at (x, y), repeating every `period` units along both axes (period >= 1).
float PeriodicNoise(float x, float y, int period, uint32_t seed);
// Sum of `octaves` periodic noises, each of twice the frequency and half the amplitude; result
// roughly in [-1, 1].
float PeriodicFbm(float x, float y, int period, int octaves, uint32_t seed);
// Non-repeating 3-D noise in [-1, 1], for bumps on models.
float Noise3(float x, float y, float z, uint32_t seed);

} // namespace media
