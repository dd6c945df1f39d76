/*
 * Times named steps between GPU-idle points and sums them for each frame until TakeFrame hands
 * them over.
 */
#include "System/StepProfile.h"

StepProfile::StepProfile(std::function<void()> waitForGPU) : waitForGPU(std::move(waitForGPU)) {}

void StepProfile::Begin()
{
    waitForGPU();
    started = std::chrono::steady_clock::now();
}

void StepProfile::End(const char* step)
{
    waitForGPU();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A linear search by name, so a repeated step adds to its first entry and keeps that entry's
    // place.
    for (auto& [name, total] : frame)
        if (name == step)
        {
            total += seconds;
            return;
        }
    frame.emplace_back(step, seconds);
}

StepProfile::StepTimes StepProfile::TakeFrame()
{
    StepTimes taken;
    taken.swap(frame);
    return taken;
}
