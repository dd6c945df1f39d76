#include "audio/DeviceOutput.h"

#include "audio/DevicePlayback.h"
#include "audio/Pcm.h"
#include "os/Clock.h"

#include <SDL.h>

#include <cstring>
#include <string>

namespace audio
{
namespace
{
// About 23 ms at 44.1 kHz: short enough to keep the position fine-grained.
constexpr int kBufferFrames = 1024;

bool PlaysWhileWaiting(const char* driver)
{
    std::string name = driver ? driver : "";
    return name == "dummy" || name == "disk";
}
} // namespace

bool DeviceOutput::Open(int wantedRate)
{
    Close();
    SDL_AudioSpec wanted{}, obtained{};
    wanted.freq = wantedRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = Feed;
    wanted.userdata = this;
    // No allowed changes: SDL converts to the hardware's format itself, so the stream's bytes go in as
    // they are and the position stays in the stream's own frames.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0)
        return false;
    rate = wantedRate;
    latencyFrames = PlaysWhileWaiting(SDL_GetCurrentAudioDriver()) ? 0 : obtained.samples;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void DeviceOutput::Close()
{
    if (device == 0)
        return;
    SDL_CloseAudioDevice(device);
    device = 0;
}

void DeviceOutput::Resume()
{
    if (device != 0)
        SDL_PauseAudioDevice(device, 0);
}

void DeviceOutput::Lock()
{
    if (device != 0)
        SDL_LockAudioDevice(device);
}

void DeviceOutput::Unlock()
{
    if (device != 0)
        SDL_UnlockAudioDevice(device);
}

void DeviceOutput::Attach(DevicePlayback* playback)
{
    Lock();
    DevicePlayback* previous = current;
    current = playback;
    Unlock();
    if (previous && previous != playback)
        previous->Pause();
}

void DeviceOutput::Detach(DevicePlayback* playback)
{
    Lock();
    if (current == playback)
        current = nullptr;
    Unlock();
}

void DeviceOutput::Feed(void* self, unsigned char* out, int bytes)
{
    auto* output = static_cast<DeviceOutput*>(self);
    std::uint64_t frames = std::uint64_t(bytes) / kBytesPerFrame;
    if (output->current)
        output->current->Fill(reinterpret_cast<std::int16_t*>(out), frames, os::QueryPerformanceCounter());
    else
        std::memset(out, 0, std::size_t(bytes));
}

} // namespace audio
