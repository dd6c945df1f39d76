// The demo's timeline at work: builds every effect once, in a fixed order (the order decides what
// the shared random generator hands each effect), and each frame carries out what the timeline
// decides, hands the picture to post-processing and moves the camera along its recorded path.
#pragma once

#include "effects/camera/CameraTracker.h"
#include "director/Timeline.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class SkyDome;
class StepProfile;
class Squid;
class PostProcess;
class JellyFish;
class GrowingPlant;
class SeaModels;
namespace Demo
{
class Fishies;
class FakeSmoke;
}

class Director
{
public:
    Director();
    ~Director();

    // Draws one frame. Returns false, having drawn nothing more, when the timeline has passed its
    // end: the caller then ends the run.
    bool Draw();

    // Starts the timeline again from the top, its one-shot triggers re-armed (for --loop).
    void Rewind();

    // Builds every effect again as at start-up, the shared random generator where it was then,
    // and rewinds the timeline: the next frames are those of a run from the top (the preview's
    // exact jumps replay from here). The camera path and the media already loaded are kept.
    void Restart();

    // Puts the camera where the path has it at the row, as the frame drawn at that row leaves it
    // for the next one (for a run that starts part-way).
    void PlaceCamera(double row);

    // Times each step of the frames to come (--benchmark --profile); null stops it.
    void SetProfile(StepProfile* stepProfile) { profile = stepProfile; }
    // Draws every later frame without the named effect ("squid" or "plant"), everything else as it
    // was: recordings with and without it show what of the frame it covers.
    void LeaveOut(const std::string& effect);

    // For the preview, which moves the row and changes the media while the demo runs.
    Demo::Timeline& GetTimeline() { return timeline; }
    Demo::CameraTracker& GetCamera() { return camera; }

private:
    void BuildEffects();
    void Carry(const Demo::TimelineStep& step);
    void MoveCamera();

    Demo::CameraTracker camera;
    std::optional<Demo::TimelineStep::Kind> leftOut;
    Demo::Timeline timeline;
    std::unique_ptr<SkyDome> skyDome;
    std::unique_ptr<Squid> squid;
    std::unique_ptr<Demo::FakeSmoke> particles;
    std::unique_ptr<SeaModels> seaModels;
    std::unique_ptr<Demo::Fishies> fishies;
    std::unique_ptr<PostProcess> postProcess;
    std::unique_ptr<GrowingPlant> plant;
    std::unique_ptr<JellyFish> jellyfish[3];
    StepProfile* profile = nullptr;
    std::int32_t randomAtStart = 0;
};
