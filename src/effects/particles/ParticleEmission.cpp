/*
 * Fills the CPU image of the particle ring from pictures and tracks which slots still need moving
 * and drawing. Emit samples random pixels, keeps those whose red byte beats a random threshold,
 * places each through the model matrix with per-call jitter, and reports each written byte span
 * through the upload callback, splitting the span at the wrap. DropFaded and the two range queries
 * work on running totals (emitted, oldestLive), a slot being the total modulo the ring size;
 * RangesOf turns a span of totals into one or two slot ranges.
 */
#include "effects/particles/ParticleEmission.h"

#include <Vesk/SharedRandom.h>

#include <algorithm>

namespace Demo
{
namespace
{
constexpr double kTwoToMinus31 = 0x1p-31;

double SharedUnit()
{
    return Vesk::SharedRandom::Next() * kTwoToMinus31;
}

// The per-call jitter generator.
class CallRandom
{
public:
    float NextSigned()
    {
        state = Vesk::SharedRandom::Step(state);
        return Vesk::SharedRandom::UnitOf(Vesk::SharedRandom::ValueOf(state));
    }

private:
    int32_t state = kEmissionSeed;
};

Particle Place(const Vesk::Matrix4t<float>& m, float x, float y)
{
    const float* e = m.m; // element (r, c) at 4c + r
    Particle p{};
    for (int r = 0; r < 3; ++r)
        p.position[r] = e[r] * x + e[4 + r] * y + e[12 + r];
    return p;
}
} // namespace

ParticleRing::ParticleRing(double now, int size)
    : staging(std::size_t(size), Particle{{kParkedX, 0, 0}, {0, 0, 0}, float(now + kParkedAhead)})
{
}

int ParticleRing::Emit(Vesk::Bitmap& picture, const PictureEmission& emission, float frameDelta, double now,
                       const Upload& upload)
{
    // Truncated: frameDelta 0.033 at rate 3000 gives 99, while a rate below 1 / frameDelta writes
    // nothing that frame.
    const int n = int(double(frameDelta) * emission.rate);
    if (n <= 0)
        return 0;
    CallRandom jitter;
    int uploadFrom = ringIndex;
    int made = 0;
    const long long attemptLimit = (long long)n * kAttemptsPerParticle;
    for (long long attempt = 0; made < n && attempt < attemptLimit; ++attempt)
    {
        const int x = int(SharedUnit() * picture.width);
        const int y = int(SharedUnit() * picture.height);
        const double threshold = SharedUnit() * 255;
        // A pixel with red 0 is never kept, and brighter pixels pass the random threshold more
        // often.
        if (!(picture.At(x, y).r > threshold))
            continue;
        const float g1 = jitter.NextSigned(), g2 = jitter.NextSigned(), g3 = jitter.NextSigned(),
                    g4 = jitter.NextSigned(), g5 = jitter.NextSigned();
        const float shown = float(y) + g1 + (emission.scrolled ? emission.offset : 0.0f);
        Particle p = Place(emission.model, float(x) + g2, shown);
        p.velocity[0] = 0.1f * g5;
        p.velocity[1] = 0.1f * g4;
        p.velocity[2] = 0.1f * g3;
        // Each column adds 0.01 s, so column 100 is let go a second after column 0, plus a small
        // shared jitter.
        p.age = float(emission.delay + now + 0.01 * x + 0.1 * Vesk::SharedRandom::NextSignedUnit());
        staging[std::size_t(ringIndex)] = p;
        ++made;
        ++emitted;
        // Grows only until the first wrap, then stays at Size().
        written = std::max(written, ++ringIndex);
        if (ringIndex == Size())
        {
            // The ring wraps inside one emission: upload what was written before the wrap first.
            upload(uploadFrom * int(sizeof(Particle)), ringIndex * int(sizeof(Particle)));
            ringIndex = uploadFrom = 0;
        }
    }
    if (ringIndex > uploadFrom)
        upload(uploadFrom * int(sizeof(Particle)), ringIndex * int(sizeof(Particle)));
    return made;
}

void ParticleRing::DropFaded(double now)
{
    // A margin over the shaders' single-precision sums: a particle dropped here is one they no
    // longer move or draw.
    constexpr double kMargin = 0.05;
    // A particle more than Size() behind the newest has been overwritten, so it can no longer
    // count as live.
    oldestLive = std::max(oldestLive, emitted - Size());
    while (oldestLive < emitted &&
           double(staging[std::size_t(oldestLive % Size())].age) + kFadeSeconds + kMargin <= now)
        ++oldestLive;
}

int ParticleRing::LiveRanges(SlotRange ranges[2]) const
{
    return RangesOf(oldestLive, emitted, ranges);
}

int ParticleRing::LiveRangesBeforeHeldAfter(float time, SlotRange ranges[2]) const
{
    long long heldFrom = emitted;
    // Stops at the first released particle from the newest end, so held particles older than it
    // stay in the range.
    while (heldFrom > oldestLive && time < staging[std::size_t((heldFrom - 1) % Size())].age)
        --heldFrom;
    return RangesOf(oldestLive, heldFrom, ranges);
}

// Particles [from, to) of all ever written, as slots of the ring.
int ParticleRing::RangesOf(long long from, long long to, SlotRange ranges[2]) const
{
    const int first = int(from % Size());
    const int count = int(to - from);
    if (count == 0)
        return 0;
    // Size 100000, `from` at slot 99990 and 30 particles give {99990, 10} and {0, 20}.
    const int untilEnd = std::min(count, Size() - first);
    ranges[0] = {first, untilEnd};
    if (untilEnd == count)
        return 1;
    ranges[1] = {0, count - untilEnd};
    return 2;
}

} // namespace Demo
