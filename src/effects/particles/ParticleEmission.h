// Where the picture particles are born: the CPU image of the particle ring and the emission that
// turns a picture into particles. A pixel is picked at random and kept with a probability that
// grows with its red byte, so bright strokes fill in and black stays empty; each kept pixel
// becomes one particle, placed through a model matrix and held until its age (later columns are
// released later, so the text blows away from left to right).
// Does not touch the GPU: it reports the byte ranges of the ring it wrote, and the particle effect
// uploads them.
#pragma once

#include <Vesk/Map2D.h>
#include <Vesk/Matrix4.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace Demo
{

// The vertex format of the particle buffers and of the ring's CPU image (28 bytes).
struct Particle
{
    float position[3];
    float velocity[3];
    float age; // music seconds at which the particle is let go
};
static_assert(sizeof(Particle) == 28, "the particle buffers hold 28-byte records");

// One emission's placement. Scrolled emissions move the particle (not the picked pixel) down by
// `offset` picture pixels.
struct PictureEmission
{
    float delay = 0; // seconds a particle holds its place after its birth
    double rate = 0; // particles per second of frame time
    Vesk::Matrix4t<float> model;
    bool scrolled = false;
    float offset = 0;
};

// A released particle fades out over this long (the drawing's SmokeSeconds); after that it never
// shows or moves again.
constexpr double kFadeSeconds = 4.0;

// Slots [first, first + count) of the ring.
struct SlotRange
{
    int first;
    int count;
};

// An emission gives up after this many attempts per particle it was asked for, so that a picture
// with (almost) no lit pixel cannot stall the frame; it then writes fewer particles.
constexpr int kAttemptsPerParticle = 256;

class ParticleRing
{
public:
    static constexpr int kDefaultSize = 100000;
    static constexpr float kParkedX = -100000;
    static constexpr double kParkedAhead = 10000; // seconds

    // Every slot parked far away, its age so far ahead that it never moves.
    ParticleRing(double now, int size = kDefaultSize);

    // [first, end) in bytes of the CPU image, to be copied into both particle buffers.
    using Upload = std::function<void(int firstByte, int endByte)>;

    // Writes ⌊frameDelta × rate⌋ particles (fewer only when the attempts run out); returns how
    // many it wrote. Picks pixels and jitters ages with the shared generator.
    int Emit(Vesk::Bitmap& picture, const PictureEmission& emission, float frameDelta, double now,
             const Upload& upload);

    int Size() const { return int(staging.size()); }
    int Next() const { return ringIndex; }
    // Slots written at least once: beyond this every slot is still parked.
    int Written() const { return written; }
    const Particle& operator[](int slot) const { return staging[std::size_t(slot)]; }
    const Particle* Data() const { return staging.data(); }

    // Leaves out, from the oldest on, the particles that have faded for good by `now`. The oldest
    // still shown holds back the younger ones behind it; what was left out stays out.
    void DropFaded(double now);
    // The slots of the particles not dropped, oldest first: one range, or two where they wrap.
    int LiveRanges(SlotRange ranges[2]) const;
    // As LiveRanges, without the newest particles that all hold their place until after `time`:
    // the youngest run of the ring whose ages are all later (as the update compares them).
    int LiveRangesBeforeHeldAfter(float time, SlotRange ranges[2]) const;

private:
    int RangesOf(long long from, long long to, SlotRange ranges[2]) const;

    std::vector<Particle> staging;
    int ringIndex = 0;
    int written = 0;
    long long emitted = 0;   // particles ever written; the next goes to slot emitted % Size()
    long long oldestLive = 0; // the first of them not dropped
};

// The picture generator's start for every emission call: each call jitters the same way.
constexpr int32_t kEmissionSeed = 3141;

} // namespace Demo
