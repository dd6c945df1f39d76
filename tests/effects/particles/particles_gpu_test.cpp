// The particle update on the GPU, read back: two fixed steps of a small ring against a CPU
// reference of the update program's arithmetic (Data/FakeSmoke.hlsl), for particles already let go
// and for particles still held at their birth place.
#include "System/Globals.h"
#include "archive_variant.h"
#include "declared_parameters.h"
#include "director/SharedStates.h"
#include "effects/particles/FakeSmoke.h"
#include "../message_of.h"
#include "effects/particles/VelocityField.h"

#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/VertexBuffer.h"
#include "DX10Wrapper/Window.h"
#include "os/Window.h"

#include <Vesk/Exception.h>
#include <Vesk/SharedRandom.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using Demo::Particle;

// The update program's constants, as Data/FakeSmoke.hlsl has them.
constexpr float kStepSeconds = 0.01f, kFieldScale = 1.0f / 256.0f, kWindGain = 900.0f, kRise = 9.0f,
                kShake = 4.0f, kDrag = 0.99f, kSmokeSeconds = 4.0f;
constexpr int kCode = 2; // the "code" credit: a narrow picture, so its ages lie within two seconds

class ParticleUpdate : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(chdir(SALTMARSH_RUN_DIR), 0);
        os::UseOffscreenVideo();
        g_window = new DX10Wrapper::Window(32, 32, false);
        g_device = new DX10Wrapper::GraphicsDevice(g_window, false, 60);
        g_proxy = g_includeProxy = new DX10Wrapper::Proxy(g_device);
        CreateSharedStates(g_device->GetDevice());
    }

    static std::vector<Particle> Read(DX10Wrapper::VertexBuffer& buffer)
    {
        ID3D10Device* d3d = g_device->GetDevice();
        const UINT bytes = UINT(buffer.stride * buffer.count);
        const D3D10_BUFFER_DESC desc{bytes, D3D10_USAGE_STAGING, 0, D3D10_CPU_ACCESS_READ, 0};
        ID3D10Buffer* staging = nullptr;
        EXPECT_EQ(S_OK, d3d->CreateBuffer(&desc, nullptr, &staging));
        d3d->CopyResource(staging, buffer.buffer);
        void* data = nullptr;
        EXPECT_EQ(S_OK, staging->Map(D3D10_MAP_READ, 0, &data));
        std::vector<Particle> particles(std::size_t(buffer.count));
        std::memcpy(particles.data(), data, bytes);
        staging->Unmap();
        staging->Release();
        return particles;
    }
};

// The velocity volume read as the update reads it: trilinear, wrapping, texel centres at (i + 0.5) / 64.
struct Field
{
    Vesk::Volume volume{64, 64, 64};
    Field()
    {
        int32_t seed = Demo::kVelocityFieldSeed;
        Demo::BuildVelocityField(volume, seed);
    }
    float Sample(const float p[3], int component)
    {
        int base[3];
        float frac[3];
        for (int a = 0; a < 3; ++a)
        {
            const float t = p[a] * kFieldScale * 64 - 0.5f;
            base[a] = int(std::floor(t));
            frac[a] = t - std::floor(t);
        }
        float sum = 0;
        for (int corner = 0; corner < 8; ++corner)
        {
            float weight = 1;
            int at[3];
            for (int a = 0; a < 3; ++a)
            {
                const int high = (corner >> a) & 1;
                weight *= high ? frac[a] : 1 - frac[a];
                at[a] = ((base[a] + high) % 64 + 64) % 64;
            }
            const Vesk::Vector4t<float>& v = volume.At(at[0], at[1], at[2]);
            sum += weight * (component == 0 ? v.x : component == 1 ? v.y : v.z);
        }
        return sum;
    }
};

// One step of vsUpdateParticle for the particle in slot `id`.
Particle Step(Particle p, unsigned id, float time, const std::vector<float>& random, Field& field)
{
    auto value = [&](unsigned k) { return random[k & 1023]; };
    if (time < p.age)
        return p; // nothing scrolls here
    if (time - p.age >= kSmokeSeconds)
        return p; // faded out: left where it is
    const float shake[3] = {value(id), value(id + 341u), value(id + 682u)};
    const float rise[3] = {0, 0, kRise};
    float wind[3];
    for (int a = 0; a < 3; ++a)
        wind[a] = field.Sample(p.position, a) * kWindGain;
    for (int a = 0; a < 3; ++a)
    {
        const float push = wind[a] - p.velocity[a] + shake[a] * kShake + rise[a];
        p.velocity[a] = (p.velocity[a] + push * kStepSeconds) * kDrag;
        p.position[a] += p.velocity[a] * kStepSeconds;
    }
    return p;
}

TEST_F(ParticleUpdate, TwoStepsMatchTheReferenceForReleasedHeldAndFadedParticles)
{
    constexpr int kRing = 16;
    g_time = 50;
    Demo::FakeSmoke smoke(kRing);
    g_frameDelta = 0.00011f; // 4 particles a call at the title's rate
    g_time = 48;
    smoke.EmitImage(0.0f, kCode, 40000, {0, 0, 100}, {1, 0, 0, 1.5707964f}, {1, 1, 1}); // let go before 50
    g_time = 49.9;
    smoke.EmitImage(100.0f, 0, 40000, {20, 40, 60}, {1, 0, 0, 0}, {1, 1, 1}); // held for 100 s
    g_time = 30;
    smoke.EmitImage(0.0f, kCode, 40000, {0, 0, 100}, {1, 0, 0, 1.5707964f}, {1, 1, 1}); // faded out by 50
    const std::vector<Particle> emitted = Read(*smoke.Particles());

    smoke.simClock = 50;
    g_time = 50.015; // two steps: at 50 and at 50.01
    smoke.Draw(1.0f);
    ASSERT_NEAR(smoke.simClock, 50.02, 1e-9);
    const std::vector<Particle> stepped = Read(*smoke.Particles());

    Field field;
    int32_t state = 77;
    std::vector<float> random[2];
    for (std::vector<float>& table : random)
        for (int i = 0; i < 1024; ++i)
            table.push_back(Vesk::SharedRandom::UnitOf(
                Vesk::SharedRandom::ValueOf(state = Vesk::SharedRandom::Step(state))));
    for (unsigned id = 0; id < 12; ++id)
    {
        Particle expected = Step(emitted[id], id, 50.0f, random[0], field);
        expected = Step(expected, id, 50.01f, random[1], field);
        const Particle& got = stepped[id];
        for (int a = 0; a < 3; ++a)
        {
            EXPECT_NEAR(got.position[a], expected.position[a], 1e-3) << "slot " << id << " axis " << a;
            EXPECT_NEAR(got.velocity[a], expected.velocity[a], 2e-3) << "slot " << id << " axis " << a;
        }
        EXPECT_EQ(got.age, emitted[id].age) << "slot " << id;
    }
    for (unsigned id = 0; id < 4; ++id)
        EXPECT_NE(stepped[id].position[2], emitted[id].position[2]) << "a released particle rises";
    for (unsigned id = 4; id < 8; ++id)
    {
        EXPECT_EQ(stepped[id].position[0], emitted[id].position[0]) << "a held particle stays";
        EXPECT_EQ(stepped[id].velocity[0], emitted[id].velocity[0]) << "and keeps its velocity for later";
    }
    for (unsigned id = 8; id < 12; ++id)
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(stepped[id].position[a], emitted[id].position[a]) << "a faded particle is left alone";
    for (unsigned id = 12; id < unsigned(kRing); ++id)
        EXPECT_EQ(stepped[id].position[0], Demo::ParticleRing::kParkedX) << "never-written slots stay parked";
}

// The update shader sizes its arrays for MaxSteps steps a pass, the code runs up to sixteen: a
// shader made for fewer is refused as it loads, before a pass writes past its arrays.
TEST_F(ParticleUpdate, AnUpdateShaderWithRoomForFewerStepsIsRefused)
{
    const std::string source(g_proxy->ReadTextFile("Data/FakeSmoke.hlsl").CStr());
    const std::regex steps("static const uint MaxSteps = [0-9]+;");
    ASSERT_TRUE(std::regex_search(source, steps));
    ArchiveVariant archive(
        {}, {{"Data/FakeSmoke.hlsl", std::regex_replace(source, steps, "static const uint MaxSteps = 4;")}});
    EXPECT_EQ(MessageOf([] { Demo::FakeSmoke smoke(16); }),
              "Data/FakeSmoke.hlsl: \"Random\" holds 4096 values, and a pass of 16 steps writes 16384");
}

TEST_F(ParticleUpdate, PicturesAreNumberedZeroToThirtyTwo)
{
    Demo::FakeSmoke smoke(16);
    g_frameDelta = 0.001f;
    for (int picture : {-1, 33})
        EXPECT_EQ(MessageOf(
                      [&] {
                          smoke.EmitImage(0, picture, 4000, {0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1});
                      }),
                  "No particle picture " + std::to_string(picture) + ": they are numbered 0 to 32");
    EXPECT_EQ(MessageOf(
                  [&] {
                      smoke.EmitScrolled(0, 33, 4000, {0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}, 0);
                  }),
              "No particle picture 33: they are numbered 0 to 32");
    EXPECT_EQ(Demo::FakeSmoke::PicturePath(32), "Data/scroller.png");
    EXPECT_EQ(MessageOf([] { Demo::FakeSmoke::PicturePath(-1); }),
              "No particle picture -1: they are numbered 0 to 32");
}
// A scrolled picture is reborn further down the scroll each frame; what is held from earlier
// frames must have moved exactly as far, or the text smears into copies. The copies are told apart
// by the top and the bottom of each frame's cloud (the picture's first and last lit rows): they
// must line up, and lie where the scroll has taken the first one, at any frame rate. The first
// frame runs no step, as when the director starts the scroller by setting the clock to the present.
TEST_F(ParticleUpdate, HeldScrolledParticlesStayWithTheScrollAtAnyFrameRate)
{
    constexpr int kRing = 8192, kPerCall = 2000, kFrames = 3, kScroller = 32;
    constexpr float kPixels = 30, kScale = 0.3f; // scroll per frame; world units per picture pixel
    const std::array<float, 4> turned{1, 0, 0, -1.5707964f};
    const std::array<float, 3> place{-283, 132, 80}, scale{kScale, kScale, kScale};
    auto extent = [](const std::vector<Particle>& ring, int frame)
    {
        float top = -1e9f, bottom = 1e9f;
        for (int id = frame * kPerCall; id < (frame + 1) * kPerCall; ++id)
            top = std::max(top, ring[std::size_t(id)].position[2]),
            bottom = std::min(bottom, ring[std::size_t(id)].position[2]);
        return std::array<float, 2>{top, bottom};
    };
    for (const double frameSeconds : {1.0 / 60, 1.0 / 30, 0.5, 1.0})
    {
        g_time = 200;
        Demo::FakeSmoke smoke(kRing);
        smoke.simClock = g_time;
        g_frameDelta = float(kPerCall) / 30000;
        std::array<float, 2> first{};
        for (int frame = 0; frame < kFrames; ++frame)
        {
            g_time = 200 + frame * frameSeconds;
            smoke.EmitScrolled(50.0f, kScroller, 30000, place, turned, scale, 150 - kPixels * float(frame));
            if (frame == 0)
                first = extent(Read(*smoke.Particles()), 0);
            smoke.Draw(1.0f);
        }
        // Picture y turned by -90 degrees about x is world -z: falling offsets lift the text.
        const float lift = kScale * kPixels * (kFrames - 1);
        const std::vector<Particle> ring = Read(*smoke.Particles());
        for (int frame = 0; frame < kFrames; ++frame)
        {
            const std::array<float, 2> cloud = extent(ring, frame);
            EXPECT_NEAR(cloud[0], first[0] + lift, 0.6f)
                << frameSeconds << " s frames: top of frame " << frame;
            EXPECT_NEAR(cloud[1], first[1] + lift, 0.6f)
                << frameSeconds << " s frames: bottom of frame " << frame;
        }
    }
}

// Once the scroll stops, held particles stay where it left them, frame after frame: the passes that
// leave them out of the copy between the two buffers must not bring back an older place.
TEST_F(ParticleUpdate, HeldParticlesStayWhereTheScrollLeftThemOnceItStops)
{
    constexpr int kRing = 8192, kPerCall = 2000, kScroller = 32;
    const std::array<float, 4> turned{1, 0, 0, -1.5707964f};
    const std::array<float, 3> place{-283, 132, 80}, scale{0.3f, 0.3f, 0.3f};
    const double frameSeconds = 1.0 / 30;
    g_time = 200;
    Demo::FakeSmoke smoke(kRing);
    smoke.simClock = g_time;
    g_frameDelta = float(kPerCall) / 30000;
    for (int frame = 0; frame < 3; ++frame)
    {
        g_time = 200 + frame * frameSeconds;
        smoke.EmitScrolled(50.0f, kScroller, 30000, place, turned, scale, 150 - 30.0f * float(frame));
        smoke.Draw(1.0f);
    }
    const std::vector<Particle> scrolled = Read(*smoke.Particles());
    for (int frame = 3; frame < 7; ++frame)
    {
        g_time = 200 + frame * frameSeconds;
        smoke.Draw(1.0f);
        const std::vector<Particle> ring = Read(*smoke.Particles());
        for (int id = 0; id < 3 * kPerCall; ++id)
            ASSERT_EQ(ring[std::size_t(id)].position[2], scrolled[std::size_t(id)].position[2])
                << "frame " << frame << ", particle " << id;
    }
}

} // namespace
