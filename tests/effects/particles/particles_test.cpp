// The particle system's CPU side: how pictures become particles in the ring (counts, acceptance by
// the red byte, placement, the wrap and its uploads, the attempt cap) and the velocity field the
// smoke drifts through, checked against an independent, plain computation.
#include "effects/particles/ParticleEmission.h"
#include "effects/particles/VelocityField.h"

#include <Vesk/SharedRandom.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
using Demo::ParticleRing;
using Demo::PictureEmission;
using Ranges = std::vector<std::pair<int, int>>;

Vesk::Bitmap Picture(int width, int height, unsigned char red)
{
    Vesk::Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.At(x, y) = {red, 0, 0, 255};
    return picture;
}

PictureEmission Plain(double rate, float delay = 1)
{
    PictureEmission e;
    e.rate = rate;
    e.delay = delay;
    e.model = Vesk::Matrix4t<float>::Identity();
    return e;
}

// How far the shared generator moves during `action`: it is process-wide, so the test reads a
// value before and after and counts the steps between them.
template <class Action> long long SharedSteps(Action action)
{
    int32_t before = Vesk::SharedRandom::Next();
    action();
    const int32_t after = Vesk::SharedRandom::Next();
    for (long long steps = 0; steps < 100000000; ++steps)
    {
        if (before == after)
            return steps - 1; // the read after the action is one step itself
        before = Vesk::SharedRandom::ValueOf(Vesk::SharedRandom::Step(before));
    }
    return -1;
}

// The ring's live slots as (first, count) pairs.
Ranges LiveRanges(const ParticleRing& ring)
{
    Demo::SlotRange ranges[2];
    Ranges found;
    for (int i = 0, n = ring.LiveRanges(ranges); i < n; ++i)
        found.push_back({ranges[i].first, ranges[i].count});
    return found;
}

float Signed(int32_t state)
{
    return Vesk::SharedRandom::UnitOf(Vesk::SharedRandom::ValueOf(state));
}

TEST(ParticleEmission, FrameDeltaTimesRateBelowOneMakesNoAttemptAndNoUpload)
{
    ParticleRing ring(0, 16);
    Vesk::Bitmap picture = Picture(4, 4, 255);
    Ranges uploads;
    int made = -1;
    const long long steps = SharedSteps(
        [&] {
            made = ring.Emit(picture, Plain(99), 0.01f, 0, [&](int a, int b) { uploads.push_back({a, b}); });
        });
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(uploads.empty());
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(ring.Next(), 0);
}

// Each attempt draws x, y and the threshold; a kept one draws the age jitter as well.
TEST(ParticleEmission, RedByteDecidesAcceptanceStrictlyAboveTheThreshold)
{
    struct Case
    {
        const char* name;
        unsigned char red;
        int expectedParticles;
        long long expectedSharedSteps;
    };
    const int n = 50;
    const Case cases[] = {
        {"red 255 is always kept", 255, n, 4LL * n},
        {"red 0 is never kept: the attempts run out", 0, 0, 3LL * n * Demo::kAttemptsPerParticle},
    };
    for (const Case& c : cases)
    {
        ParticleRing ring(0, 1000);
        Vesk::Bitmap picture = Picture(8, 8, c.red);
        int made = -1;
        Ranges uploads;
        const long long steps = SharedSteps(
            [&] {
                made = ring.Emit(picture, Plain(n), 1.0f, 0,
                                 [&](int a, int b) {
                                     uploads.push_back({a, b});
                                 });
            });
        EXPECT_EQ(made, c.expectedParticles) << c.name;
        EXPECT_EQ(steps, c.expectedSharedSteps) << c.name;
        EXPECT_EQ(uploads.size(), c.expectedParticles ? 1u : 0u) << c.name;
    }
}

TEST(ParticleEmission, WritesExactlyNParticlesAndUploadsOnlyTheirBytes)
{
    // Lit stripes on black: most attempts fail, the count must not.
    Vesk::Bitmap picture = Picture(16, 16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; x += 4)
            picture.At(x, y).r = 200;
    ParticleRing ring(0, 1000);
    Ranges uploads;
    auto upload = [&](int a, int b) { uploads.push_back({a, b}); };
    EXPECT_EQ(ring.Emit(picture, Plain(252), 0.5f, 0, upload), 126);
    EXPECT_EQ(ring.Emit(picture, Plain(481), 0.25f, 0, upload), 120) << "120.25 particles are 120";
    EXPECT_EQ(uploads, (Ranges{{0, 126 * 28}, {126 * 28, 246 * 28}}));
    EXPECT_EQ(ring.Next(), 246);
    EXPECT_EQ(ring.Written(), 246);
    for (int slot = 0; slot < 246; ++slot)
        EXPECT_EQ(std::fmod(ring[slot].position[0], 4.0f) < 1.0f ||
                      std::fmod(ring[slot].position[0], 4.0f) > 3.0f,
                  true)
            << "particle " << slot << " is not on a lit column: x = " << ring[slot].position[0];
    EXPECT_EQ(ring[246].position[0], ParticleRing::kParkedX)
        << "the slots after the written ones stay parked";
}

TEST(ParticleEmission, PastTheLastSlotUploadsToTheEndWrapsAndContinues)
{
    Vesk::Bitmap picture = Picture(4, 4, 255);
    ParticleRing ring(0, 10);
    Ranges uploads;
    auto upload = [&](int a, int b) { uploads.push_back({a, b}); };
    ring.Emit(picture, Plain(7), 1.0f, 0, upload);
    ring.Emit(picture, Plain(7), 1.0f, 0, upload);
    EXPECT_EQ(uploads, (Ranges{{0, 7 * 28}, {7 * 28, 10 * 28}, {0, 4 * 28}}));
    EXPECT_EQ(ring.Next(), 4);
    EXPECT_EQ(ring.Written(), 10);

    uploads.clear();
    ring.Emit(picture, Plain(6), 1.0f, 0, upload); // ends exactly on the last slot
    EXPECT_EQ(uploads, (Ranges{{4 * 28, 10 * 28}})) << "a wrap with nothing after it uploads nothing more";
    EXPECT_EQ(ring.Next(), 0);
}

// Faded particles are left out of the update and the drawing from the oldest on: what remains is
// one or two ranges of slots, wrapping past the ring's end, and what was left out stays out.
TEST(ParticleEmission, FadedParticlesAreDroppedOldestFirst)
{
    Vesk::Bitmap picture = Picture(4, 4, 255);
    ParticleRing ring(0, 10);
    auto ignore = [](int, int) {};
    auto live = [&] { return LiveRanges(ring); };
    EXPECT_EQ(live(), Ranges{});
    ring.Emit(picture, Plain(7), 1.0f, 0, ignore);  // slots 0-6, let go at about 1 s
    ring.Emit(picture, Plain(7), 1.0f, 10, ignore); // slots 7-9 and 0-3, let go at about 11 s
    ring.DropFaded(0);
    EXPECT_EQ(live(), (Ranges{{4, 6}, {0, 4}})) << "the overwritten slots are gone, the rest wraps";
    ring.DropFaded(6);
    EXPECT_EQ(live(), (Ranges{{7, 3}, {0, 4}})) << "the first emission has faded";
    ring.DropFaded(16);
    EXPECT_EQ(live(), Ranges{});
    ring.DropFaded(0);
    EXPECT_EQ(live(), Ranges{}) << "a dropped particle is not taken up again";

    // A particle held long keeps the younger ones behind it, faded or not.
    ParticleRing held(0, 10);
    held.Emit(picture, Plain(2, 30), 1.0f, 0, ignore);
    held.Emit(picture, Plain(3, 1), 1.0f, 0, ignore);
    held.DropFaded(20);
    EXPECT_EQ(LiveRanges(held), (Ranges{{0, 5}}));
}

// The update can leave out the youngest particles while they all still hold their place: the live
// ranges stop before the newest run of particles let go after the given time, and wrap as they do.
TEST(ParticleEmission, LiveRangesCanStopBeforeTheYoungestHeldParticles)
{
    Vesk::Bitmap picture = Picture(4, 4, 255);
    ParticleRing ring(0, 10);
    auto ignore = [](int, int) {};
    ring.Emit(picture, Plain(6, 1), 1.0f, 0, ignore);  // slots 0-5, let go at about 1 s
    ring.Emit(picture, Plain(6, 30), 1.0f, 0, ignore); // slots 6-9 and 0-1, let go at about 30 s
    ring.DropFaded(0);
    auto before = [&](float time)
    {
        Demo::SlotRange ranges[2];
        Ranges found;
        for (int i = 0, n = ring.LiveRangesBeforeHeldAfter(time, ranges); i < n; ++i)
            found.push_back({ranges[i].first, ranges[i].count});
        return found;
    };
    EXPECT_EQ(before(0), Ranges{}) << "every particle is still held";
    EXPECT_EQ(before(5), (Ranges{{2, 4}})) << "only the first emission's survivors move";
    EXPECT_EQ(before(40), (Ranges{{2, 8}, {0, 2}})) << "all are let go: the whole live ring";
}

// One lit pixel at (1, 0): every particle comes from it, jittered by the per-call generator that
// starts at 3141 in every call, placed by the model matrix.
TEST(ParticleEmission, PlacesThePickedPixelThroughTheModelWithTheCallsJitter)
{
    Vesk::Bitmap picture = Picture(2, 1, 0);
    picture.At(1, 0).r = 255;
    int32_t state = Demo::kEmissionSeed;
    float g[5];
    for (float& value : g)
        value = Signed(state = Vesk::SharedRandom::Step(state));

    struct Case
    {
        const char* name;
        bool scrolled;
        float offset;
    };
    for (const Case& c : {Case{"image", false, 0}, Case{"scrolled by 40 pixels", true, 40}})
    {
        PictureEmission e = Plain(4, 2.0f);
        e.scrolled = c.scrolled;
        e.offset = c.offset;
        const auto rotation = Vesk::Matrix4t<float>::Rotation(1, 0, 0, 1.5707964f);
        e.model = Vesk::Matrix4t<float>::Translation(10, 20, 30) * rotation;
        ParticleRing ring(0, 8);
        for (int call = 0; call < 2; ++call)
            ring.Emit(picture, e, 1.0f, 100.0, [](int, int) {});

        const Vesk::Vector4t<float> expected =
            e.model.Transform({1 + g[1], 0 + g[0] + c.offset, 0, 1}); // x jitter uses the second value
        for (int slot : {0, 4})                                       // the first particle of each call
        {
            const Demo::Particle& p = ring[slot];
            EXPECT_NEAR(p.position[0], expected.x, 1e-4) << c.name;
            EXPECT_NEAR(p.position[1], expected.y, 1e-4) << c.name;
            EXPECT_NEAR(p.position[2], expected.z, 1e-4) << c.name;
            EXPECT_FLOAT_EQ(p.velocity[0], 0.1f * g[4]) << c.name;
            EXPECT_FLOAT_EQ(p.velocity[1], 0.1f * g[3]) << c.name;
            EXPECT_FLOAT_EQ(p.velocity[2], 0.1f * g[2]) << c.name;
            EXPECT_NEAR(p.age, 2.0 + 100.0 + 0.01, 0.1 + 1e-4) << c.name << ": delay + now + 0.01 x, +-0.1";
        }
    }
}

// The field as the recipe reads: the pull, ten octaves of noise, each followed by two blurs that
// add all 27 neighbours directly.
std::vector<Vesk::Vector4t<float>> PlainField(int32_t& seed)
{
    constexpr int N = 64;
    auto at = [](int x, int y, int z) { return std::size_t((z * N + y) * N + x); };
    std::vector<Vesk::Vector4t<float>> field(N * N * N), temp(field.size());
    for (int z = 0; z < N; ++z)
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x)
                field[at(x, y, z)] = {0.0003f * (32 - x), 0.0003f * (32 - y), 0.0003f * (32 - z), 0};
    auto blur = [&](const std::vector<Vesk::Vector4t<float>>& in, std::vector<Vesk::Vector4t<float>>& out)
    {
        for (int z = 0; z < N; ++z)
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x)
                {
                    double s[4] = {0, 0, 0, 0};
                    for (int dz = -1; dz <= 1; ++dz)
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx)
                            {
                                const auto& v =
                                    in[at(std::clamp(x + dx, 0, N - 1), std::clamp(y + dy, 0, N - 1),
                                          std::clamp(z + dz, 0, N - 1))];
                                s[0] += v.x, s[1] += v.y, s[2] += v.z, s[3] += v.w;
                            }
                    out[at(x, y, z)] = {float(s[0] / 27), float(s[1] / 27), float(s[2] / 27),
                                        float(s[3] / 27)};
                }
    };
    for (int i = 1; i <= 10; ++i)
    {
        const float a = 1.0f / float(i);
        for (auto& v : field)
        {
            float g[4];
            for (float& value : g)
                value = Signed(seed = Vesk::SharedRandom::Step(seed));
            v.x += a * g[3], v.y += a * g[2], v.z += a * g[1], v.w += a * g[0];
        }
        blur(field, temp);
        blur(temp, field);
    }
    return field;
}

TEST(VelocityField, MatchesThePlainRecipeForSeed4913)
{
    Vesk::Volume volume(64, 64, 64);
    int32_t seed = Demo::kVelocityFieldSeed;
    Demo::BuildVelocityField(volume, seed);

    int32_t plainSeed = 4913;
    const auto plain = PlainField(plainSeed);
    EXPECT_EQ(seed, plainSeed) << "four steps per voxel per octave";
    struct Voxel
    {
        int x, y, z;
    };
    for (const Voxel& v : {Voxel{0, 0, 0}, Voxel{1, 0, 0}, Voxel{0, 1, 0}, Voxel{0, 0, 1}, Voxel{32, 17, 5},
                           Voxel{63, 63, 63}})
    {
        const auto& got = volume.At(v.x, v.y, v.z);
        const auto& want = plain[std::size_t((v.z * 64 + v.y) * 64 + v.x)];
        const float tolerance = 1e-5f + 1e-4f * std::fabs(want.x);
        EXPECT_NEAR(got.x, want.x, tolerance) << v.x << "," << v.y << "," << v.z;
        EXPECT_NEAR(got.y, want.y, tolerance) << v.x << "," << v.y << "," << v.z;
        EXPECT_NEAR(got.z, want.z, tolerance) << v.x << "," << v.y << "," << v.z;
        EXPECT_NEAR(got.w, want.w, tolerance) << v.x << "," << v.y << "," << v.z;
    }
    EXPECT_GT(std::fabs(volume.At(0, 0, 0).x), 0.0f) << "a field of zeros would pass the comparisons above";
}

} // namespace
