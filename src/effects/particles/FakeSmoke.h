// The title, the logo, the credits, the greetings and the scroller: clouds of glowing points born
// from the pixels of pictures of text. Each cloud holds the shape of its picture until its
// particles' ages come, then rises and drifts away as smoke through a fixed velocity field.
//
// The CPU only writes new particles into a ring of 100000 slots (ParticleEmission.h); the GPU moves
// them in fixed 0.01 s steps of music time by stream output, ping-ponging between two buffers, and
// draws them additively over the picture, tested against the models' depth without writing it.
// Only the slots written since start-up are advanced and drawn: the rest are parked and cannot move.
#pragma once

#include "effects/common/ComHolder.h"
#include "effects/particles/ParticleEmission.h"

#include <Vesk/Map3D.h>

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

struct ID3D10GeometryShader;

namespace DX10Wrapper
{
class Drawable;
class GeometryShader;
class RenderTarget3D;
class Texture2D;
class VertexBuffer;
class VertexShader;
} // namespace DX10Wrapper

namespace Demo
{

class FakeSmoke
{
public:
    static constexpr int kPictureCount = 33;
    static constexpr double kStep = 0.01; // seconds of music per simulation step

    // Throws "!" when a stream-output shader cannot be made, and Vesk::Exception when the update
    // shader's arrays cannot hold a pass's steps; load failures propagate. Tests use smaller rings.
    explicit FakeSmoke(int ringSize = ParticleRing::kDefaultSize);
    ~FakeSmoke();
    FakeSmoke(const FakeSmoke&) = delete;
    FakeSmoke& operator=(const FakeSmoke&) = delete;

    // Throws Vesk::Exception for a picture outside 0 ... 32.
    void EmitImage(float delay, int picture, double rate, const std::array<float, 3>& position,
                   const std::array<float, 4>& axisAngle, const std::array<float, 3>& scale);
    // As EmitImage, the particles moved down the picture by `offset` pixels.
    void EmitScrolled(float delay, int picture, double rate, const std::array<float, 3>& position,
                      const std::array<float, 4>& axisAngle, const std::array<float, 3>& scale, float offset);
    // Advances the particles to g_time, then draws them into the bound target.
    void Draw(float glow);
    // The two halves of Draw.
    void Simulate();
    void DrawSprites(float glow);

    // Music time up to which the particles have been advanced; the director snaps it to the present
    // when a particle section starts.
    double simClock = 0;

    // The archive path of picture `index` (0 title, 1 logo, 2-8 credits, 9-31 greetings, 32 scroller);
    // throws Vesk::Exception for any other index.
    static std::string PicturePath(int index);

    // The buffer the particles are drawn from, for inspection.
    DX10Wrapper::VertexBuffer* Particles() const { return currentBuffer.get(); }

private:
    void Emit(int picture, const PictureEmission& emission);
    void FollowScroll(float offset);
    void Upload(int firstByte, int endByte);
    // Runs `steps` fixed steps (at most kStepsPerPass) from simClock in one stream-output pass.
    void Pass(int steps);
    bool HeldStandStill() const;
    void SpreadScroll();
    void FillRandomTable(int step);
    void UploadVelocityField();

    std::unique_ptr<DX10Wrapper::Drawable> renderPass;
    Vesk::Managed<Vesk::Volume> velocityField;
    int32_t fieldSeed = 0;
    // The field is built beside the start-up's other work and goes to the GPU at the first step.
    std::future<void> fieldBuilt;
    bool fieldUploaded = false;
    std::unique_ptr<ParticleRing> staging;
    std::vector<Vesk::Bitmap*> pictures; // the proxy's, cached for the run
    std::unique_ptr<DX10Wrapper::VertexShader> updateVS;
    std::unique_ptr<DX10Wrapper::GeometryShader> updateGS;
    ComHolder<ID3D10GeometryShader> updateStreamGS;
    std::unique_ptr<DX10Wrapper::VertexShader> sortVS;
    std::unique_ptr<DX10Wrapper::GeometryShader> sortGS;
    ComHolder<ID3D10GeometryShader> sortStreamGS;
    std::unique_ptr<DX10Wrapper::RenderTarget3D> velocityVolume;
    std::unique_ptr<DX10Wrapper::VertexBuffer> currentBuffer; // the render pass's mesh draws this one
    std::unique_ptr<DX10Wrapper::VertexBuffer> spareBuffer;   // stream-output target of the next step
    DX10Wrapper::Texture2D* bubble = nullptr;                 // the proxy's
    int32_t randomState = 0;
    // Following the scroll: the music time of the last scrolled emission, whether the last
    // simulated frame had one, the picture offset of that emission, the pixels of scroll that held
    // particles have yet to travel, the world direction of one pixel, and this frame's speed along it.
    double lastScrolled = -1e9;
    bool scrolledLastSimulation = false;
    float lastOffset = 0;
    float pendingScroll = 0;
    std::array<float, 3> scrollAxis{};
    std::array<float, 3> heldDrift{};
    bool heldDriftedLastPass = false;
    static constexpr int kStepsPerPass = 16;
    static constexpr int kRandomPerStep = 1024;
    std::array<float, kRandomPerStep * kStepsPerPass> randomTable{};
    std::array<float, kStepsPerPass> stepTimes{};
};

} // namespace Demo
