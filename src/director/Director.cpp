/*
 * Each frame clears the main target and the edge filter, asks the timeline which steps to carry
 * out for the current row, time and camera, runs each step on the effect it names, then
 * post-processes and places the camera for the next frame. The director owns the effects:
 * BuildEffects makes them after the shared states, and Restart destroys them and builds them again
 * with the shared random generator put back where it was. A StepProfile, when set, times the
 * clear, each step and post-processing, and one step kind can be skipped through LeaveOut.
 */
#include "director/Director.h"

#include "effects/edges/EdgeFilter.h"
#include "effects/particles/FakeSmoke.h"
#include "effects/sea/Fishies.h"
#include "effects/plant/GrowingPlant.h"
#include "effects/jellyfish/JellyFish.h"
#include "effects/post/PostProcess.h"
#include "effects/sea/SeaModels.h"
#include "director/SharedStates.h"
#include "effects/dome/SkyDome.h"
#include "effects/squid/Squid.h"
#include "System/Globals.h"
#include "System/RenderTarget2D.h"
#include "System/StepProfile.h"

#include "DX10Wrapper/GraphicsDevice.h"

#include <Vesk/Camera.h>
#include <Vesk/SharedRandom.h>
#include <sync/SyncValue.h>

namespace
{
// Adapts the sync tracks to the timeline's TrackReader, so the timeline reads track values through
// it without knowing where they come from.
float ReadTrack(const char* name, double row) { return GetSyncValue(name, row); }

// What a profile calls a step; null for the steps that only set a value and cost nothing worth timing.
const char* ProfileName(Demo::TimelineStep::Kind kind)
{
    using Step = Demo::TimelineStep;
    switch (kind)
    {
    case Step::DrawWeedField:
        return "weed field";
    case Step::DrawTiles:
        return "floor tiles";
    case Step::DrawCrash:
        return "wreck";
    case Step::DrawSjefen:
        return "sjefen";
    case Step::DrawSquidland:
        return "squidland";
    case Step::DrawSquid:
        return "squid";
    case Step::DrawPlant:
        return "plant";
    case Step::DrawJellyfish:
        return "jellyfish";
    case Step::SwimTowards:
        return "fish";
    case Step::Compose:
        return "edge compose";
    case Step::DrawSkyDome:
        return "sky dome";
    case Step::EmitImage:
    case Step::EmitScrolled:
        return "particle emission";
    // SetFishClock, MoveFish, SetParticleClock and Exit fall here; DrawParticles does too, as
    // Carry times its update and its drawing apart.
    default:
        return nullptr;
    }
}
} // namespace

// The shared states and the edge filter come before the effects, which reach those globals
// directly.
Director::Director() : timeline(ReadTrack)
{
    CreateSharedStates(g_device->GetDevice());
    edgeFilter = new EdgeFilter(g_renderWidth, g_renderHeight);
    BuildEffects();
}

void Director::BuildEffects()
{
    // Taken before any effect draws from the generator, so that Restart can put it back to this
    // point and the effects draw the same numbers again.
    randomAtStart = Vesk::SharedRandom::State();
    skyDome = std::make_unique<SkyDome>();
    squid = std::make_unique<Squid>();
    particles = std::make_unique<Demo::FakeSmoke>();
    seaModels = std::make_unique<SeaModels>();
    fishies = std::make_unique<Demo::Fishies>();
    postProcess = std::make_unique<PostProcess>();
    plant = std::make_unique<GrowingPlant>();
    // All three jellyfish are built with the same argument; the timeline tells them apart only by
    // their index in this array.
    for (std::unique_ptr<JellyFish>& jelly : jellyfish)
        jelly = std::make_unique<JellyFish>(0);
}

// The effects end with the director, just before the process does: what they made is freed with them.
Director::~Director() = default;

bool Director::Draw()
{
    {
        ProfiledStep clear(profile, "clear");
        // Colour is cleared to opaque black and depth to 1.0, the far plane, so every solid drawn
        // this frame passes a less-than depth test.
        const float black[4] = {0, 0, 0, 1};
        ID3D10Device* device = g_device->GetDevice();
        device->ClearRenderTargetView(g_mainTarget->targetView, black);
        device->ClearDepthStencilView(g_mainTarget->depthView, D3D10_CLEAR_DEPTH, 1.0f, 0);
        edgeFilter->Clear();
    }

    Demo::TimelineInput input;
    input.row = g_row;
    input.time = g_time;
    const Vesk::Vector3t<float> forward = Vesk::sharedCamera.Forward();
    const Vesk::Vector3t<float>& position = Vesk::sharedCamera.position;
    input.cameraPosition = {position.x, position.y, position.z};
    input.cameraForward = {forward.x, forward.y, forward.z};

    std::size_t count = 0;
    // The array is reused every frame, so only its first count entries belong to this frame.
    const auto& steps = timeline.Decide(input, count);
    for (std::size_t i = 0; i < count; ++i)
    {
        // Returns before post-processing and MoveCamera, so the frame past the end is never
        // presented as a drawn picture.
        if (steps[i].kind == Demo::TimelineStep::Exit)
            return false;
        ProfiledStep step(profile, ProfileName(steps[i].kind));
        // An empty leftOut equals no kind, so every step is carried out until LeaveOut has been
        // called with a known name.
        if (steps[i].kind != leftOut)
            Carry(steps[i]);
    }

    {
        ProfiledStep post(profile, "post-processing");
        postProcess->Draw();
    }
    // Done after drawing: the camera placed here is the one the next frame's timeline input reads.
    MoveCamera();
    return true;
}

// The particles are called here as they join; until then their steps draw nothing.
void Director::Carry(const Demo::TimelineStep& step)
{
    const auto& v = step.vector;
    switch (step.kind)
    {
    case Demo::TimelineStep::DrawWeedField:
        seaModels->DrawWeedField();
        break;
    case Demo::TimelineStep::DrawTiles:
        seaModels->DrawTiles(step.value);
        break;
    case Demo::TimelineStep::DrawCrash:
        seaModels->DrawCrash();
        break;
    case Demo::TimelineStep::DrawSjefen:
        seaModels->DrawSjefen();
        break;
    case Demo::TimelineStep::DrawSquidland:
        seaModels->DrawSquidland();
        break;
    case Demo::TimelineStep::SwimTowards:
        fishies->SwimTowards(v[0], v[1], v[2]);
        break;
    case Demo::TimelineStep::MoveFish:
        fishies->MoveAll(v[0], v[1], v[2]);
        break;
    case Demo::TimelineStep::SetFishClock:
        fishies->simTime = step.time;
        break;
    case Demo::TimelineStep::Compose:
        edgeFilter->Compose();
        break;
    case Demo::TimelineStep::DrawSkyDome:
        skyDome->Draw();
        break;
    case Demo::TimelineStep::DrawJellyfish:
        // The index comes from the timeline, which gives only 0, 1 and 2, the three slots of
        // jellyfish.
        jellyfish[step.index]->Draw();
        break;
    case Demo::TimelineStep::DrawSquid:
        squid->Draw();
        break;
    case Demo::TimelineStep::DrawPlant:
        plant->Draw();
        break;
    case Demo::TimelineStep::SetParticleClock:
        particles->simClock = step.time;
        break;
    case Demo::TimelineStep::EmitImage:
    {
        const Demo::Emission& e = step.emission;
        particles->EmitImage(e.delay, e.picture, e.rate, e.position, e.axisAngle, e.scale);
        break;
    }
    case Demo::TimelineStep::EmitScrolled:
    {
        const Demo::Emission& e = step.emission;
        particles->EmitScrolled(e.delay, e.picture, e.rate, e.position, e.axisAngle, e.scale, e.offset);
        break;
    }
    case Demo::TimelineStep::DrawParticles:
    {
        {
            ProfiledStep update(profile, "particle update");
            // The simulation is advanced right before the sprites are drawn, once per
            // DrawParticles step.
            particles->Simulate();
        }
        ProfiledStep draw(profile, "particles");
        particles->DrawSprites(step.value);
        break;
    }
    default:
        break;
    }
}

// Any other name is ignored and leaves the earlier choice in place; a second known name replaces
// the first, so only one effect is left out at a time.
void Director::LeaveOut(const std::string& effect)
{
    if (effect == "squid")
        leftOut = Demo::TimelineStep::DrawSquid;
    else if (effect == "plant")
        leftOut = Demo::TimelineStep::DrawPlant;
}

// A fresh Timeline has all its one-shot triggers unfired and no clocks pending, which is what a
// run from the top needs.
void Director::Rewind() { timeline = Demo::Timeline(ReadTrack); }

// The old effects go first, last built first, so that the new ones are built as at start-up.
void Director::Restart()
{
    // The jellyfish go from the last slot to the first, the reverse of how BuildEffects fills
    // them, and the other effects follow in reverse build order.
    for (int i = 2; i >= 0; --i)
        jellyfish[i].reset();
    plant.reset();
    postProcess.reset();
    fishies.reset();
    seaModels.reset();
    particles.reset();
    squid.reset();
    skyDome.reset();
    // Restored before BuildEffects, which reads the state again into randomAtStart and so records
    // the same value it had at start-up.
    Vesk::SharedRandom::Restore(randomAtStart);
    // Some effects start their simulations at the clock they are built at: the top of the music.
    g_row = 0;
    g_time = 0;
    g_frameDelta = 0;
    BuildEffects();
    // Rewind comes last so the fresh timeline starts with the clocks at zero set just above.
    Rewind();
}

void Director::MoveCamera()
{
    PlaceCamera(g_row);
}

void Director::PlaceCamera(double row)
{
    // The seven values are the position (x, y, z), then yaw, pitch, roll and field of view, copied
    // onto the shared camera as they stand.
    const Demo::CameraTracker::Values v = camera.Evaluate(row);
    Vesk::sharedCamera.position = Vesk::Vector3t<float>(v[0], v[1], v[2]);
    Vesk::sharedCamera.yaw = v[3];
    Vesk::sharedCamera.pitch = v[4];
    Vesk::sharedCamera.roll = v[5];
    Vesk::sharedCamera.fov = v[6];
}
