// The SDL audio device: 16-bit stereo at one rate, fed from SDL's audio thread by the one stream that
// was played last. Does not mix streams or resample them (SDL converts to what the hardware takes).
#pragma once

#include <cstdint>

namespace audio
{

class DevicePlayback;

class DeviceOutput
{
public:
    DeviceOutput() = default;
    ~DeviceOutput() { Close(); }
    DeviceOutput(const DeviceOutput&) = delete;
    DeviceOutput& operator=(const DeviceOutput&) = delete;

    // Opens the default output, running. False, with SDL's reason in SDL_GetError, when none opens.
    bool Open(int rate);
    void Close();
    bool IsOpen() const { return device != 0; }
    int Rate() const { return rate; }
    void Resume();

    // Frames handed to the device that are still to be heard after the callback returns: none for
    // SDL's "dummy" and "disk" drivers, which play a buffer while waiting for the next callback, and
    // one more buffer for real hardware, which queues it behind the one playing.
    std::uint64_t LatencyFrames() const { return latencyFrames; }

    // Guards what the audio thread reads; recursive.
    void Lock();
    void Unlock();

    // The stream the device plays from now on; the one it played before is paused.
    void Attach(DevicePlayback* playback);
    void Detach(DevicePlayback* playback);

private:
    static void Feed(void* self, unsigned char* out, int bytes);

    std::uint32_t device = 0;
    int rate = 0;
    std::uint64_t latencyFrames = 0;
    DevicePlayback* current = nullptr;
};

} // namespace audio
