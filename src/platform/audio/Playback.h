// One stream's play state and position, in frames of its PCM. Each clock of the audio layer is one
// kind of Playback; the stream functions in Streams.cpp only talk to this interface.
#pragma once

#include "audio/Audio.h"
#include "audio/Pcm.h"

#include <cstdint>

namespace audio
{

class Playback
{
public:
    explicit Playback(const Pcm& pcm) : pcm(pcm) {}
    virtual ~Playback() = default;
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    virtual void Play() = 0;
    virtual void Pause() = 0;
    // A frame at or before the end; playing goes on from there, pausing stays paused.
    virtual void Seek(std::uint64_t frame) = 0;
    // The frame being heard now; it stops at the end of the stream.
    virtual std::uint64_t Position() const = 0;
    // Playing until the end has been played, then stopped; paused once paused.
    virtual Activity State() const = 0;

protected:
    const Pcm& pcm;
};

// A position that follows a clock from where it was last placed, with nothing heard: the silent
// output and the fixed-step capture clock.
class ClockPlayback : public Playback
{
public:
    using Playback::Playback;

    void Play() override;
    void Pause() override;
    void Seek(std::uint64_t frame) override;
    std::uint64_t Position() const override;
    Activity State() const override;

protected:
    // Frames the clock has moved since RestartClock, which placed it at frame `from`.
    virtual std::uint64_t ElapsedFrames() const = 0;
    virtual void RestartClock(std::uint64_t from) = 0;

private:
    std::uint64_t base = 0; // where the clock was last restarted
    Activity state = kActiveStopped;
};

// Follows the monotonic clock: a demo without a sound card still runs in time.
class WallClockPlayback : public ClockPlayback
{
public:
    using ClockPlayback::ClockPlayback;

protected:
    std::uint64_t ElapsedFrames() const override;
    void RestartClock(std::uint64_t from) override;

private:
    std::int64_t startCount = 0;
};

// Moves exactly one video frame's worth of audio per Step: frame n is at n / fps seconds after the
// clock was restarted, to the sample, with no error building up. A clock placed at the time of a
// video frame (as a recording that starts part-way does) keeps to the same samples as one that
// started at 0, even where a frame is not a whole number of samples long.
class FixedStepPlayback : public ClockPlayback
{
public:
    FixedStepPlayback(const Pcm& pcm, int framesPerSecond)
        : ClockPlayback(pcm), framesPerSecond(framesPerSecond)
    {
    }
    void Step();

protected:
    std::uint64_t ElapsedFrames() const override;
    void RestartClock(std::uint64_t from) override;

private:
    std::uint64_t SampleOfStep(std::uint64_t step) const;

    int framesPerSecond;
    std::uint64_t steps = 0;
    std::uint64_t firstStep = 0; // the video frame the clock was placed at, or 0 between frames
};

} // namespace audio
