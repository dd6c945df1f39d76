// The process-wide pseudo-random generator that particles, fish, plants, threads and jellyfish draw
// from. It is seeded once and never reseeded: the same creation order draws the same values on
// every run, which is what makes the demo repeatable. Not thread-safe, by design of a
// single-threaded demo.
#pragma once

#include <cstdint>

namespace Vesk
{

class SharedRandom
{
public:
    // The recurrence, for users that keep local generator states of their own.
    static int32_t Step(int32_t state)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(state) * 31337u + 162341u);
    }
    static int32_t ValueOf(int32_t state) { return state & 0x7fffffff; }
    static float UnitOf(int32_t value) { return static_cast<float>(value * 0x1p-31 * 2.0 - 1.0); }

    // 0 ... 2^31 - 1.
    static int32_t Next();
    // -1 ... 1 (1 itself only by rounding to float).
    static float NextSignedUnit() { return UnitOf(Next()); }

    // Where the sequence is, and putting it back there: a demo started again from its first frame
    // (the preview's exact jumps) draws again what it drew the first time.
    static int32_t State();
    static void Restore(int32_t state);

private:
    static int32_t& Current();
};

} // namespace Vesk
