// A small fixed-seed generator for every procedural medium.
//
// Each generator makes its own Rng from a constant seed, so one medium's randomness never depends on
// how many values another medium drew. Does not touch the clock or any outside source of entropy:
// the same sources give the same bytes on every build.
#pragma once

#include <cstdint>

namespace media
{

class Rng
{
public:
    explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    uint32_t Next()
    {
        // splitmix64: well mixed, and identical on every compiler and platform.
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }

    // In [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    // In [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

private:
    uint64_t state;
};

} // namespace media
