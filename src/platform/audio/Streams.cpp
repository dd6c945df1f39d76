// The audio library's calls: which clock the output runs on, and the streams by handle.
// Handles are never reused within a run, so a freed handle stays invalid.
#include "audio/Audio.h"

#include "audio/DeviceOutput.h"
#include "audio/DevicePlayback.h"
#include "audio/Mp3Decoder.h"
#include "audio/Playback.h"
#include "audio/QuietAlsa.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace audio
{
namespace
{

enum class Output
{
    None, // not initialised
    Device,
    Silent,
    FixedStep,
};

// A stream's samples decode on a thread of their own, beside what the program does after opening it
// (the demo builds its effects meanwhile); the first call that needs them waits for them.
struct StreamEntry
{
    std::future<std::optional<Pcm>> decoding; // until the samples are taken
    Pcm pcm;
    std::unique_ptr<Playback> playback; // refers to pcm
};

// A whole file's decode started before the stream is opened (DecodeFileAhead).
struct EarlyDecode
{
    std::string file;
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    std::future<std::optional<Pcm>> decoding;
};

struct Library
{
    Output output = Output::None;
    int fixedStepFps = 0;
    DeviceOutput device;
    std::map<Stream, std::unique_ptr<StreamEntry>> streams;
    Stream nextHandle = 1;
    std::optional<EarlyDecode> early;
};

Library& TheLibrary()
{
    static Library instance;
    return instance;
}

constexpr std::uint64_t kError = ~std::uint64_t(0);

std::unique_ptr<Playback> PlaybackFor(const Pcm& pcm);

// A file that did not decode after all leaves its handle invalid, as if it had been freed.
StreamEntry* Find(Stream stream)
{
    auto& streams = TheLibrary().streams;
    auto found = streams.find(stream);
    if (found == streams.end())
        return nullptr;
    StreamEntry& entry = *found->second;
    if (entry.decoding.valid())
    {
        std::optional<Pcm> pcm = entry.decoding.get();
        if (!pcm)
        {
            streams.erase(found);
            return nullptr;
        }
        entry.pcm = std::move(*pcm);
        entry.playback = PlaybackFor(entry.pcm);
    }
    return &entry;
}

void WarnSilent(const char* reason)
{
    std::fprintf(stderr, "warning: no audio device (%s); the music plays silently, in time\n", reason);
}

// The default output, or silence when the machine has none: a demo without sound is still a demo.
Output OpenDeviceOrSilence(int frequency)
{
    SilenceAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        WarnSilent(SDL_GetError());
        return Output::Silent;
    }
    if (!TheLibrary().device.Open(frequency))
    {
        WarnSilent(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Output::Silent;
    }
    return Output::Device;
}

// C file input: a path that names a directory or cannot be read gives no bytes rather than an error.
std::vector<unsigned char> ReadFilePart(const char* path, std::uint64_t offset, std::uint64_t length)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return {};
    std::vector<unsigned char> bytes;
    if (fseeko(file, off_t(offset), SEEK_SET) == 0)
    {
        unsigned char chunk[64 * 1024];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::fclose(file);
    if (length > 0 && length < bytes.size())
        bytes.resize(length);
    return bytes;
}

std::vector<unsigned char> SourceBytes(bool fromMemory, const char* file, std::uint64_t offset,
                                       std::uint64_t length)
{
    if (!file)
        return {};
    if (!fromMemory)
        return ReadFilePart(file, offset, length);
    const auto* start = reinterpret_cast<const unsigned char*>(file) + offset;
    return std::vector<unsigned char>(start, start + length);
}

// The device plays at the stream's own rate, so that positions stay in the stream's frames.
std::unique_ptr<Playback> DevicePlaybackFor(const Pcm& pcm)
{
    DeviceOutput& device = TheLibrary().device;
    if (device.Rate() != pcm.rate)
    {
        int previousRate = device.Rate();
        if (!device.Open(pcm.rate))
        {
            WarnSilent(SDL_GetError());
            device.Open(previousRate);
            return std::make_unique<WallClockPlayback>(pcm);
        }
    }
    return std::make_unique<DevicePlayback>(pcm, device);
}

std::unique_ptr<Playback> PlaybackFor(const Pcm& pcm)
{
    switch (TheLibrary().output)
    {
    case Output::Device:
        return DevicePlaybackFor(pcm);
    case Output::FixedStep:
        return std::make_unique<FixedStepPlayback>(pcm, TheLibrary().fixedStepFps);
    case Output::Silent:
    case Output::None:
        break;
    }
    return std::make_unique<WallClockPlayback>(pcm);
}

} // namespace

void UseFixedStepClock(int framesPerSecond)
{
    TheLibrary().fixedStepFps = framesPerSecond > 0 ? framesPerSecond : 0;
}

bool Init(int device, std::uint32_t frequency, std::uint32_t, HWND)
{
    Library& lib = TheLibrary();
    if (lib.output != Output::None || device < -1 || device > kDefaultDevice || frequency == 0 ||
        frequency > 384000)
        return false;
    if (lib.fixedStepFps > 0)
        lib.output = Output::FixedStep;
    else if (device == kNoSoundDevice)
        lib.output = Output::Silent;
    else
        lib.output = OpenDeviceOrSilence(int(frequency));
    return true;
}

bool Start()
{
    TheLibrary().device.Resume();
    return TheLibrary().output != Output::None;
}

bool Update(std::uint32_t)
{
    // Playback runs on SDL's own thread; there is nothing to service per frame.
    return TheLibrary().output != Output::None;
}

bool Free()
{
    Library& lib = TheLibrary();
    if (lib.output == Output::None)
        return false;
    lib.streams.clear();
    if (lib.device.IsOpen())
    {
        lib.device.Close();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    lib.output = Output::None;
    return true;
}

Stream StreamCreateFile(bool fromMemory, const char* file, std::uint64_t offset, std::uint64_t length,
                        std::uint32_t)
{
    Library& lib = TheLibrary();
    if (lib.output == Output::None)
        return 0;
    auto bytes = std::make_shared<const std::vector<unsigned char>>(SourceBytes(fromMemory, file, offset, length));
    if (!HoldsWholeMp3(*bytes))
        return 0;
    auto entry = std::make_unique<StreamEntry>();
    // The early decode is taken only for the very bytes opened now.
    std::optional<EarlyDecode> early = std::exchange(lib.early, std::nullopt);
    if (early && !fromMemory && offset == 0 && length == 0 && early->file == file && *early->bytes == *bytes)
        entry->decoding = std::move(early->decoding);
    else
        entry->decoding = std::async(std::launch::async, [bytes] { return DecodeMp3(*bytes); });
    Stream handle = lib.nextHandle++;
    lib.streams[handle] = std::move(entry);
    return handle;
}

void DecodeFileAhead(const char* file)
{
    if (!file)
        return;
    auto bytes = std::make_shared<const std::vector<unsigned char>>(ReadFilePart(file, 0, 0));
    TheLibrary().early =
        EarlyDecode{file, bytes, std::async(std::launch::async, [bytes] { return DecodeMp3(*bytes); })};
}

bool StreamReady(Stream stream)
{
    return Find(stream) != nullptr;
}

bool StreamFree(Stream stream)
{
    return TheLibrary().streams.erase(stream) > 0;
}

bool ChannelPlay(Stream stream, bool restart)
{
    StreamEntry* entry = Find(stream);
    if (!entry)
        return false;
    if (restart)
        entry->playback->Seek(0);
    entry->playback->Play();
    return true;
}

bool ChannelPause(Stream stream)
{
    StreamEntry* entry = Find(stream);
    if (!entry || entry->playback->State() != kActivePlaying)
        return false;
    entry->playback->Pause();
    return true;
}

int ChannelIsActive(Stream stream)
{
    StreamEntry* entry = Find(stream);
    return entry ? entry->playback->State() : kActiveStopped;
}

std::uint64_t ChannelGetLength(Stream stream, std::uint32_t mode)
{
    StreamEntry* entry = Find(stream);
    if (!entry || mode != kPosByte)
        return kError;
    return entry->pcm.Frames() * kBytesPerFrame;
}

std::uint64_t ChannelGetPosition(Stream stream, std::uint32_t mode)
{
    StreamEntry* entry = Find(stream);
    if (!entry || mode != kPosByte)
        return kError;
    return entry->playback->Position() * kBytesPerFrame;
}

bool ChannelSetPosition(Stream stream, std::uint64_t position, std::uint32_t mode)
{
    StreamEntry* entry = Find(stream);
    if (!entry || mode != kPosByte || position / kBytesPerFrame > entry->pcm.Frames())
        return false;
    entry->playback->Seek(position / kBytesPerFrame);
    return true;
}

double ChannelBytes2Seconds(Stream stream, std::uint64_t bytes)
{
    StreamEntry* entry = Find(stream);
    if (!entry)
        return -1.0;
    return double(bytes) / (double(entry->pcm.rate) * kBytesPerFrame);
}

std::uint64_t ChannelSeconds2Bytes(Stream stream, double seconds)
{
    StreamEntry* entry = Find(stream);
    if (!entry)
        return kError;
    if (!(seconds > 0.0))
        return 0;
    // Seconds that came from a frame position convert back to that frame, despite rounding.
    double frames = std::floor(seconds * entry->pcm.rate + 1e-6);
    return std::uint64_t(frames) * kBytesPerFrame;
}

void StepFrame()
{
    Library& lib = TheLibrary();
    if (lib.output != Output::FixedStep)
        return;
    std::vector<Stream> handles;
    for (const auto& stream : lib.streams)
        handles.push_back(stream.first);
    for (Stream handle : handles)
        if (StreamEntry* entry = Find(handle))
            static_cast<FixedStepPlayback*>(entry->playback.get())->Step();
}

} // namespace audio
