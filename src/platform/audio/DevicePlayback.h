// A stream played on the audio device. The position is what has been heard: the start of the last
// buffer handed to the device, plus the time since, less what the device still holds.
#pragma once

#include "audio/Playback.h"

namespace audio
{

class DeviceOutput;

class DevicePlayback : public Playback
{
public:
    DevicePlayback(const Pcm& pcm, DeviceOutput& output) : Playback(pcm), output(output) {}
    ~DevicePlayback() override;

    void Play() override;
    void Pause() override;
    void Seek(std::uint64_t frame) override;
    std::uint64_t Position() const override;
    Activity State() const override;

    // On the audio thread, with the device locked: the next frames for the device, silence when not
    // playing or past the end.
    void Fill(std::int16_t* out, std::uint64_t frames, std::int64_t now);

private:
    std::uint64_t HeardLocked() const;

    DeviceOutput& output;
    Activity state = kActiveStopped;
    std::uint64_t floor = 0;  // where play starts or paused: never reported below until the next seek
    std::uint64_t cursor = 0; // the next frame handed to the device
    // The last buffer handed to the device: its first frame, its length and the counter value then.
    bool bufferValid = false;
    std::uint64_t bufferStart = 0;
    std::uint64_t bufferFrames = 0;
    std::int64_t bufferTime = 0;
    mutable std::uint64_t lastReported = 0; // keeps the position from stepping back between buffers
};

} // namespace audio
