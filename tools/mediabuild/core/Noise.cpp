/*
 * Value noise. Hash mixes integer lattice coordinates and a seed into 32 bits, and Lattice maps
 * that to a value in [-1, 1]. The noise functions blend the lattice values at the corners of the
 * cell around a point, weighted by Fade. PeriodicNoise wraps the lattice so its output repeats
 * every period units. PeriodicFbm sums octaves of it, and Noise3 is the non-repeating
 * three-dimensional form.
 */
#include "core/Noise.h"

#include <cmath>

namespace media
{
namespace
{

uint32_t Hash(int32_t x, int32_t y, int32_t z, uint32_t seed)
{
    uint32_t h = seed * 0x27D4EB2Du ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^
                 static_cast<uint32_t>(y) * 0xC2B2AE35u ^ static_cast<uint32_t>(z) * 0x165667B1u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float Lattice(int32_t x, int32_t y, int32_t z, uint32_t seed)
{
    // The low 24 bits run from 0 to 16777215. Dividing by 8388607.5 gives 0 to 2, and subtracting
    // 1 gives -1 to 1.
    return static_cast<float>(Hash(x, y, z, seed) & 0xFFFFFF) / 8388607.5f - 1.0f;
}

float Fade(float t)
{
    // 3t² - 2t³ maps 0 to 0, 0.5 to 0.5 and 1 to 1, with zero slope at both ends, so values join
    // smoothly across cell borders.
    return t * t * (3 - 2 * t);
}

int Wrap(int v, int period)
{
    // The added period gives a non-negative result for negative v. For example, Wrap(-1, 4) is
    // ((-1 % 4) + 4) % 4 = 3.
    return ((v % period) + period) % period;
}

} // namespace

float PeriodicNoise(float x, float y, int period, uint32_t seed)
{
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = Fade(x - static_cast<float>(x0)), fy = Fade(y - static_cast<float>(y0));
    // Only the lattice indices are wrapped. With period 4 and x0 = 3, xa = 3 and xb = 0, so the
    // last cell blends back into column 0 and the pattern tiles.
    int xa = Wrap(x0, period), xb = Wrap(x0 + 1, period), ya = Wrap(y0, period), yb = Wrap(y0 + 1, period);
    float top = Lattice(xa, ya, 0, seed) + (Lattice(xb, ya, 0, seed) - Lattice(xa, ya, 0, seed)) * fx;
    float bottom = Lattice(xa, yb, 0, seed) + (Lattice(xb, yb, 0, seed) - Lattice(xa, yb, 0, seed)) * fx;
    return top + (bottom - top) * fy;
}

float PeriodicFbm(float x, float y, int period, int octaves, uint32_t seed)
{
    float sum = 0, amplitude = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i)
    {
        // Each octave gets its own seed and so its own lattice. Doubling period along with x and y
        // keeps every octave repeating over the same span of the original coordinates. Dividing by
        // norm, the sum of the amplitudes, keeps the result in [-1, 1]; for three octaves that sum
        // is 0.875.
        sum += amplitude * PeriodicNoise(x, y, period, seed + static_cast<uint32_t>(i) * 101u);
        norm += amplitude;
        x *= 2, y *= 2, period *= 2, amplitude *= 0.5f;
    }
    return sum / norm;
}

float Noise3(float x, float y, float z, uint32_t seed)
{
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y)),
        z0 = static_cast<int>(std::floor(z));
    float fx = Fade(x - static_cast<float>(x0)), fy = Fade(y - static_cast<float>(y0)),
          fz = Fade(z - static_cast<float>(z0));
    float c[2][2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
                c[i][j][k] = Lattice(x0 + i, y0 + j, z0 + k, seed);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float x00 = lerp(c[0][0][0], c[1][0][0], fx), x10 = lerp(c[0][1][0], c[1][1][0], fx);
    float x01 = lerp(c[0][0][1], c[1][0][1], fx), x11 = lerp(c[0][1][1], c[1][1][1], fx);
    return lerp(lerp(x00, x10, fy), lerp(x01, x11, fy), fz);
}

} // namespace media
