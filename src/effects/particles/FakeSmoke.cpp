#include "effects/particles/FakeSmoke.h"

#include "System/Globals.h"
#include "director/SharedStates.h"
#include "effects/particles/VelocityField.h"

#include "DX10Wrapper/Drawable.h"
#include "DX10Wrapper/GeometryShader.h"
#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/RenderTarget3D.h"
#include "DX10Wrapper/Texture2D.h"
#include "DX10Wrapper/VertexBuffer.h"
#include "DX10Wrapper/VertexShader.h"

#include <Vesk/Camera.h>
#include <Vesk/Exception.h>
#include <Vesk/SharedRandom.h>

#include <algorithm>
#include <cmath>

namespace Demo
{
namespace
{
constexpr const char* kShaderFile = "Data/FakeSmoke.hlsl";
constexpr int32_t kRandomSeed = 77;
constexpr float kWorldLift = 100; // the whole cloud is drawn this far up
// A scrolling picture is reborn a little further on every frame while each particle holds its
// place for a second or more: standing still, the text would smear along the scroll. So held
// particles travel with the scroll from one drawn frame to the next, whatever the time between them.
// Points one pixel wide at 360 lines, and as much wider as the picture is taller, so that the
// clouds look as dense on every screen.
constexpr float kLinesPerPointPixel = 360;

const char* const kNamedPictures[] = {
    "Data/deepwell.png",      "Data/lumenfold.png",        "Data/creds/code.png",
    "Data/creds/kestrel.png", "Data/creds/heron.png",      "Data/creds/music.png",
    "Data/creds/plover.png",  "Data/creds/3dgraphics.png", "Data/creds/osprey.png",
};
constexpr int kFirstGreeting = 9;
constexpr int kScroller = 32;

const D3D10_SO_DECLARATION_ENTRY kParticleStream[] = {
    {"POSITION", 0, 0, 3, 0},
    {"VELOCITY", 0, 0, 3, 0},
    {"AGE", 0, 0, 1, 0},
};

// Stream output straight from the vertex stage: the update is one point in, one point out, and
// Direct3D lets a stream-output shader be made from vertex code. A pass-through geometry stage
// would give the same particles at two thirds more cost per step on a software rasterizer.
ComHolder<ID3D10GeometryShader> StreamOutputShader(DX10Wrapper::VertexShader& shader)
{
    ID3D10GeometryShader* streamed = nullptr;
    ID3D10Blob* code = shader.GetCode();
    if (FAILED(shader.GetDevice()->CreateGeometryShaderWithStreamOutput(
            code->GetBufferPointer(), code->GetBufferSize(), kParticleStream, 3, sizeof(Particle),
            &streamed)))
        throw Vesk::Exception("!");
    return ComHolder<ID3D10GeometryShader>(streamed);
}

// The update shader sizes its arrays for MaxSteps steps a pass; a pass that ran more would lose
// the values past their ends. Both sides name the count, so they are held to each other here.
void CheckStepArrays(DX10Wrapper::ShaderConstantBuffers& update, int stepsPerPass, int randomPerStep)
{
    const struct
    {
        const char* name;
        int values; // what one pass writes
    } arrays[] = {{"Random", stepsPerPass * randomPerStep}, {"StepTimes", stepsPerPass}};
    for (const auto& array : arrays)
    {
        const int held = update.SizeOf(array.name) / 4;
        if (held < array.values)
            throw Vesk::Exception(Vesk::String(kShaderFile) + ": \"" + array.name + "\" holds " +
                                  Vesk::String(held) + " values, and a pass of " +
                                  Vesk::String(stepsPerPass) + " steps writes " + Vesk::String(array.values));
    }
}

Vesk::Matrix4t<float> ModelMatrix(const std::array<float, 3>& position, const std::array<float, 4>& axisAngle,
                                  const std::array<float, 3>& scale)
{
    using M = Vesk::Matrix4t<float>;
    return M::Translation(position[0], position[1], position[2]) *
           M::Rotation(axisAngle[0], axisAngle[1], axisAngle[2], axisAngle[3]) *
           M::Scaling(scale[0], scale[1], scale[2]);
}

void CheckPictureIndex(int index)
{
    if (index < 0 || index >= FakeSmoke::kPictureCount)
        throw Vesk::Exception("No particle picture " + Vesk::String(index) + ": they are numbered 0 to " +
                              Vesk::String(FakeSmoke::kPictureCount - 1));
}
} // namespace

std::string FakeSmoke::PicturePath(int index)
{
    CheckPictureIndex(index);
    if (index < kFirstGreeting)
        return kNamedPictures[index];
    if (index < kScroller)
        return "Data/greets/" + std::to_string(index - kFirstGreeting) + ".png";
    return "Data/scroller.png";
}

FakeSmoke::FakeSmoke(int ringSize)
{
    // Drawn as small points without a geometry stage: on a software rasterizer points cost a
    // fraction of sprite quads, and the glow of post-processing softens them.
    renderPass = std::make_unique<DX10Wrapper::Drawable>(kShaderFile, false);
    velocityField.Reset(new Vesk::Volume(kVelocityFieldSize, kVelocityFieldSize, kVelocityFieldSize));
    fieldSeed = kVelocityFieldSeed;

    updateVS = std::make_unique<DX10Wrapper::VertexShader>(g_device, kShaderFile, "vsUpdateParticle");
    updateGS = std::make_unique<DX10Wrapper::GeometryShader>(g_device, kShaderFile, "gsUpdateParticle");
    sortVS = std::make_unique<DX10Wrapper::VertexShader>(g_device, kShaderFile, "vsSortParticle");
    sortGS = std::make_unique<DX10Wrapper::GeometryShader>(g_device, kShaderFile, "gsSortParticle");
    CheckStepArrays(*updateVS, kStepsPerPass, kRandomPerStep);

    ID3D10Device* d3d = g_device->GetDevice();
    velocityVolume =
        std::make_unique<DX10Wrapper::RenderTarget3D>(d3d, DXGI_FORMAT_R32G32B32A32_FLOAT, kVelocityFieldSize,
                                                      kVelocityFieldSize, kVelocityFieldSize, false);
    randomState = kRandomSeed;
    // Its own generator, not the shared one: it may be built on another thread.
    fieldBuilt = std::async(std::launch::async, [this] { BuildVelocityField(*velocityField, fieldSeed); });

    bubble = g_proxy->GetTexture2D("Data/bubble.png", true, false);

    RenderState& state = renderPass->renderState;
    state.SetAdditiveBlending();
    state.depthStencilDesc.DepthEnable = TRUE;
    state.depthStencilDesc.DepthFunc = D3D10_COMPARISON_LESS;
    state.depthStencilDesc.DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ZERO;
    state.Finalize();

    DX10Wrapper::Mesh& mesh = *renderPass->mesh;
    mesh.AddVertexElement("POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0);
    mesh.AddVertexElement("VELOCITY", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12);
    mesh.AddVertexElement("AGE", 0, DXGI_FORMAT_R32_FLOAT, 0, 24);

    updateStreamGS = StreamOutputShader(*updateVS);
    sortStreamGS = StreamOutputShader(*sortVS);

    mesh.topology = D3D10_PRIMITIVE_TOPOLOGY_POINTLIST;
    staging = std::make_unique<ParticleRing>(g_time, ringSize);
    const int count = staging->Size();
    spareBuffer = std::make_unique<DX10Wrapper::VertexBuffer>(g_device, staging->Data(), sizeof(Particle),
                                                              count, D3D10_BIND_STREAM_OUTPUT);
    currentBuffer = std::make_unique<DX10Wrapper::VertexBuffer>(g_device, staging->Data(), sizeof(Particle),
                                                                count, D3D10_BIND_STREAM_OUTPUT);
    mesh.ReplaceVertexBuffer(0, currentBuffer.get());

    for (int i = 0; i < kPictureCount; ++i)
        pictures.push_back(g_proxy->GetBitmap(PicturePath(i).c_str()));
    simClock = 0;
}

FakeSmoke::~FakeSmoke() = default;

void FakeSmoke::EmitImage(float delay, int picture, double rate, const std::array<float, 3>& position,
                          const std::array<float, 4>& axisAngle, const std::array<float, 3>& scale)
{
    PictureEmission emission;
    emission.delay = delay;
    emission.rate = rate;
    emission.model = ModelMatrix(position, axisAngle, scale);
    Emit(picture, emission);
}

void FakeSmoke::EmitScrolled(float delay, int picture, double rate, const std::array<float, 3>& position,
                             const std::array<float, 4>& axisAngle, const std::array<float, 3>& scale,
                             float offset)
{
    PictureEmission emission;
    emission.delay = delay;
    emission.rate = rate;
    emission.model = ModelMatrix(position, axisAngle, scale);
    emission.scrolled = true;
    FollowScroll(offset);
    // Born where the held particles stand now: the coming steps carry them all to `offset` together.
    emission.offset = offset - pendingScroll;
    Emit(picture, emission);
    scrollAxis = {emission.model.m[4], emission.model.m[5], emission.model.m[6]};
}

// Adds the scroll since the previous simulated frame, if that frame scrolled too, to what the held
// particles have yet to travel.
void FakeSmoke::FollowScroll(float offset)
{
    if (lastScrolled == g_time) // a second scrolled emission in the same frame
        return;
    if (scrolledLastSimulation && g_time > lastScrolled)
        pendingScroll += offset - lastOffset;
    else
        pendingScroll = 0;
    lastScrolled = g_time;
    lastOffset = offset;
}

void FakeSmoke::Emit(int picture, const PictureEmission& emission)
{
    CheckPictureIndex(picture);
    staging->Emit(*pictures[std::size_t(picture)], emission, g_frameDelta, g_time,
                  [this](int firstByte, int endByte) { Upload(firstByte, endByte); });
}

// Both buffers get the new particles, so whichever is drawn next has them.
void FakeSmoke::Upload(int firstByte, int endByte)
{
    const D3D10_BOX box{UINT(firstByte), 0, 0, UINT(endByte), 1, 1};
    const auto* bytes = reinterpret_cast<const unsigned char*>(staging->Data()) + firstByte;
    ID3D10Device* d3d = g_device->GetDevice();
    d3d->UpdateSubresource(currentBuffer->buffer, 0, &box, bytes, 0, 0);
    d3d->UpdateSubresource(spareBuffer->buffer, 0, &box, bytes, 0, 0);
}

void FakeSmoke::Draw(float glow)
{
    Simulate();
    DrawSprites(glow);
}

// The steps of a frame share one pass over the ring: reading and writing 100000 particles costs a
// software rasterizer more than the arithmetic of a step. A frame at 30 fps needs three or four, at
// 10 fps ten.
void FakeSmoke::Simulate()
{
    // Particles faded before this frame's first step are neither moved nor drawn again.
    staging->DropFaded(simClock);
    SpreadScroll();
    while (g_time > simClock)
    {
        int steps = 0;
        for (; steps < kStepsPerPass && g_time > simClock; ++steps)
        {
            stepTimes[std::size_t(steps)] = float(simClock);
            FillRandomTable(steps);
            simClock += kStep;
        }
        Pass(steps);
    }
    scrolledLastSimulation = lastScrolled == g_time;
}

// Held particles travel the pending scroll in equal parts over this frame's steps. A frame shorter
// than a step has none and leaves it to the next; a frame without a scrolled emission drops it.
// The world direction of one picture pixel is the model's y axis.
void FakeSmoke::SpreadScroll()
{
    int steps = 0;
    for (double clock = simClock; g_time > clock; clock += kStep)
        ++steps;
    if (lastScrolled != g_time)
        pendingScroll = 0;
    const float perSecond = steps > 0 ? float(pendingScroll / (steps * kStep)) : 0.0f;
    for (std::size_t axis = 0; axis < 3; ++axis)
        heldDrift[axis] = scrollAxis[axis] * perSecond;
    if (steps > 0)
        pendingScroll = 0;
}

void FakeSmoke::FillRandomTable(int step)
{
    float* table = randomTable.data() + std::size_t(step) * kRandomPerStep;
    for (int i = 0; i < kRandomPerStep; ++i)
    {
        randomState = Vesk::SharedRandom::Step(randomState);
        table[i] = Vesk::SharedRandom::UnitOf(Vesk::SharedRandom::ValueOf(randomState));
    }
}

void FakeSmoke::UploadVelocityField()
{
    if (fieldUploaded)
        return;
    fieldBuilt.get();
    g_device->GetDevice()->UpdateSubresource(velocityVolume->texture, 0, nullptr, velocityField->cells,
                                             velocityField->rowPitch, velocityField->slicePitch);
    fieldUploaded = true;
}

// Without a scroll to follow, a particle held through a pass leaves it as it came. Once that was so
// in the last pass too, both buffers hold it alike (new particles go to both), so the youngest held
// particles need not be copied from one to the other: a pass then moves only the released ones.
bool FakeSmoke::HeldStandStill() const
{
    return heldDrift == std::array<float, 3>{} && !heldDriftedLastPass;
}

void FakeSmoke::Pass(int steps)
{
    UploadVelocityField();
    ID3D10Device* d3d = g_device->GetDevice();
    d3d->OMSetDepthStencilState(noDepthState, 0);
    updateVS->Bind();
    d3d->GSSetShader(updateStreamGS.get());
    d3d->PSSetShader(nullptr);
    DX10Wrapper::Mesh& mesh = *renderPass->mesh;
    mesh.Bind(updateVS.get());

    DX10Wrapper::ShaderConstantBuffers& constants = *updateVS;
    constants.SetValue("Random", steps * kRandomPerStep, randomTable.data());
    constants.SetValue("StepTimes", steps, stepTimes.data());
    const float stepCount = float(steps);
    constants.SetValue("Steps", 1, &stepCount);
    constants.SetValue("HeldDrift", 3, heldDrift.data());
    constants.SetResource("Velocity", velocityVolume->view);
    constants.SetSampler("PointClamp", linearWrapSampler);
    constants.Bind(0);

    // Only the slots that may still show are moved, each into its own place in the other buffer.
    // The rest hold particles that are gone for good, or parked ones never written.
    SlotRange ranges[2];
    const int count = HeldStandStill() ? staging->LiveRangesBeforeHeldAfter(stepTimes[std::size_t(steps - 1)], ranges)
                                       : staging->LiveRanges(ranges);
    heldDriftedLastPass = heldDrift != std::array<float, 3>{};
    for (int i = 0; i < count; ++i)
    {
        const UINT offset = UINT(ranges[i].first) * UINT(sizeof(Particle));
        d3d->SOSetTargets(1, &spareBuffer->buffer, &offset);
        d3d->Draw(UINT(ranges[i].count), UINT(ranges[i].first));
    }

    constants.Unbind(0);
    d3d->SOSetTargets(0, nullptr, nullptr);
    mesh.Unbind();
    std::swap(currentBuffer, spareBuffer);
    mesh.ReplaceVertexBuffer(0, currentBuffer.get());
}

void FakeSmoke::DrawSprites(float glow)
{
    DX10Wrapper::Drawable& pass = *renderPass;
    const auto world = Vesk::Matrix4t<float>::Translation(0, 0, kWorldLift);
    const auto view = Vesk::sharedCamera.View();
    const auto projection = Vesk::sharedCamera.Projection();
    pass.SetFloat("Glow", glow);
    pass.SetFloat("PointSize", std::max(1.0f, std::round(float(g_renderHeight) / kLinesPerPointPixel)));
    pass.SetMatrix("World", world.m);
    pass.SetMatrix("View", view.m);
    pass.SetMatrix("Projection", projection.m);
    pass.SetFloat("Time", float(g_time));
    pass.SetTexture("ParticleTex", bubble->GetResourceView());
    pass.SetSampler("ParticleSampler", linearWrapSampler);
    SlotRange ranges[2];
    const int count = staging->LiveRanges(ranges);
    for (int i = 0; i < count; ++i)
    {
        pass.mesh->firstVertex = ranges[i].first;
        pass.mesh->vertexCount = ranges[i].count;
        pass.Draw();
    }
}

} // namespace Demo
