/*
 * Drives a stream's position from a clock rather than a device. ClockPlayback keeps a base frame
 * and a state, and subclasses supply ElapsedFrames and RestartClock, either from the performance
 * counter or from counted fixed steps. Play and Seek restart the clock at the base, Pause freezes
 * it, and Position adds the elapsed frames, clamped to the end.
 */
#include "audio/Playback.h"

#include "os/Clock.h"

#include <algorithm>

namespace audio
{

void ClockPlayback::Play()
{
    if (state == kActivePlaying)
        return;
    // A stream that played to its end stays there: playing it again without a restart ends at once.
    base = Position();
    RestartClock(base);
    state = base < pcm.Frames() ? kActivePlaying : kActiveStopped;
}

void ClockPlayback::Pause()
{
    if (state != kActivePlaying)
        return;
    base = Position();
    state = kActivePaused;
}

void ClockPlayback::Seek(std::uint64_t frame)
{
    // Seeking leaves the state alone: a playing stream continues from the new frame, and a paused
    // one stays there.
    base = std::min(frame, pcm.Frames());
    RestartClock(base);
}

std::uint64_t ClockPlayback::Position() const
{
    if (state != kActivePlaying)
        return base;
    return std::min(base + ElapsedFrames(), pcm.Frames());
}

Activity ClockPlayback::State() const
{
    // The end is reported as stopped without changing the stored state.
    if (state == kActivePlaying && Position() >= pcm.Frames())
        return kActiveStopped;
    return state;
}

std::uint64_t WallClockPlayback::ElapsedFrames() const
{
    std::int64_t elapsed = os::QueryPerformanceCounter() - startCount;
    return std::uint64_t(double(elapsed) * pcm.rate / double(os::QueryPerformanceFrequency()));
}

void WallClockPlayback::RestartClock(std::uint64_t)
{
    startCount = os::QueryPerformanceCounter();
}

void FixedStepPlayback::Step()
{
    // A paused or finished stream counts no steps.
    if (State() == kActivePlaying)
        ++steps;
}

std::uint64_t FixedStepPlayback::SampleOfStep(std::uint64_t step) const
{
    return step * std::uint64_t(pcm.rate) / std::uint64_t(framesPerSecond);
}

std::uint64_t FixedStepPlayback::ElapsedFrames() const
{
    return SampleOfStep(firstStep + steps) - SampleOfStep(firstStep);
}

void FixedStepPlayback::RestartClock(std::uint64_t from)
{
    steps = 0;
    // The step whose sample is `from`, if there is one.
    const std::uint64_t rate = std::uint64_t(pcm.rate);
    // Example at 44100 Hz and 144 steps per second: from 612 the step is ceil(612·144/44100) = 2,
    // whose sample is 612, so firstStep becomes 2 and one step later the position is 918. From 700
    // no step matches, firstStep is 0, and one step adds 306.
    const std::uint64_t step = (from * std::uint64_t(framesPerSecond) + rate - 1) / rate;
    firstStep = SampleOfStep(step) == from ? step : 0;
}

} // namespace audio
