// --benchmark --profile: where a frame's time goes, step by step (each effect's draw, the particle
// update, the edge compose, post-processing, the present).
//
// A rasterizer works behind the calls that feed it, so a step's clock only means something when
// the GPU is idle as the step starts and idle again as it ends: each step waits for it on both
// sides. Those waits cost time of their own (the pipeline is drained a dozen times a frame), so a
// profiled frame is slower than a plain one; plain --benchmark never creates a profile.
//
// Does not: know the steps. Whoever runs a step names it; steps of one name in one frame add up
// (three jellyfish are one "jellyfish" step).
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class StepProfile
{
public:
    using StepTimes = std::vector<std::pair<std::string, double>>; // name, seconds, in first-run order

    // `waitForGPU` returns when everything drawn so far is finished.
    explicit StepProfile(std::function<void()> waitForGPU);

    void Begin();
    void End(const char* step);

    // The frame's steps so far; the next frame starts empty.
    StepTimes TakeFrame();

private:
    std::function<void()> waitForGPU;
    std::chrono::steady_clock::time_point started;
    StepTimes frame;
};

// Times the scope as one step when a profile is given; costs nothing without one.
class ProfiledStep
{
public:
    ProfiledStep(StepProfile* profile, const char* step) : profile(step ? profile : nullptr), step(step)
    {
        if (this->profile)
            this->profile->Begin();
    }
    ~ProfiledStep()
    {
        if (profile)
            profile->End(step);
    }
    ProfiledStep(const ProfiledStep&) = delete;
    ProfiledStep& operator=(const ProfiledStep&) = delete;

private:
    StepProfile* profile;
    const char* step;
};
