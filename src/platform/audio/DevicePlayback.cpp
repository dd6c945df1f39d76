#include "audio/DevicePlayback.h"

#include "audio/DeviceOutput.h"
#include "os/Clock.h"

#include <algorithm>
#include <cstring>

namespace audio
{
namespace
{
// Holds the device lock for one scope.
class DeviceLock
{
public:
    explicit DeviceLock(DeviceOutput& output) : output(output) { output.Lock(); }
    ~DeviceLock() { output.Unlock(); }

private:
    DeviceOutput& output;
};
} // namespace

DevicePlayback::~DevicePlayback()
{
    output.Detach(this);
}

void DevicePlayback::Play()
{
    if (State() == kActivePlaying)
        return;
    output.Attach(this);
    DeviceLock lock(output);
    // A stream that played to its end stays there: playing it again without a restart ends at once.
    if (state == kActivePlaying)
        floor = HeardLocked();
    cursor = floor;
    lastReported = floor;
    bufferValid = false;
    state = floor < pcm.Frames() ? kActivePlaying : kActiveStopped;
}

void DevicePlayback::Pause()
{
    DeviceLock lock(output);
    if (state != kActivePlaying)
        return;
    // Resuming starts again from what was heard; what the device held beyond it is played again.
    floor = HeardLocked();
    state = kActivePaused;
}

void DevicePlayback::Seek(std::uint64_t frame)
{
    DeviceLock lock(output);
    floor = std::min(frame, pcm.Frames());
    cursor = floor;
    lastReported = floor;
    bufferValid = false;
}

std::uint64_t DevicePlayback::Position() const
{
    DeviceLock lock(output);
    return HeardLocked();
}

Activity DevicePlayback::State() const
{
    DeviceLock lock(output);
    if (state == kActivePlaying && HeardLocked() >= pcm.Frames())
        return kActiveStopped;
    return state;
}

std::uint64_t DevicePlayback::HeardLocked() const
{
    if (state != kActivePlaying || !bufferValid)
        return floor;
    double seconds = double(os::QueryPerformanceCounter() - bufferTime) / double(os::QueryPerformanceFrequency());
    std::uint64_t elapsed = std::min(std::uint64_t(std::max(seconds, 0.0) * pcm.rate), bufferFrames);
    std::uint64_t latency = output.LatencyFrames();
    std::uint64_t reached = bufferStart + elapsed;
    std::uint64_t heard = reached > latency ? reached - latency : 0;
    // What the device still held from before a seek or a play is not this stream's new position.
    heard = std::clamp(heard, std::max(floor, lastReported), pcm.Frames());
    lastReported = heard;
    return heard;
}

void DevicePlayback::Fill(std::int16_t* out, std::uint64_t frames, std::int64_t now)
{
    std::uint64_t count = 0;
    if (state == kActivePlaying)
    {
        count = std::min(frames, pcm.Frames() - cursor);
        std::memcpy(out, pcm.samples.data() + cursor * 2, count * kBytesPerFrame);
        bufferStart = cursor;
        bufferFrames = frames;
        bufferTime = now;
        bufferValid = true;
        cursor += count;
    }
    std::memset(out + count * 2, 0, (frames - count) * kBytesPerFrame);
}

} // namespace audio
