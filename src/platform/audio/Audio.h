// The demo's audio library: one output and MP3 streams whose positions are byte offsets into the
// decoded 16-bit stereo PCM at the stream's own sample rate (seconds = bytes / (rate * 4)).
//
// The whole file is decoded when the stream is created, so lengths, positions and seeks are exact to
// the sample. The position is what has been played, not what has been handed to the device.
// Three clocks drive the position:
//   - the device: an SDL audio output plays the stream;
//   - silent: no audio device could be opened (or device 0 was asked for); the stream advances with
//     the monotonic clock and nothing is heard;
//   - fixed step (capture, benchmarks): no device is opened; StepFrame advances every playing stream
//     by exactly one frame.
// Does not mix several streams to the device (the last one played owns it), resample, or stream from
// disk. Every call is made from one thread; playback runs on SDL's audio thread.
#pragma once

#include "Win32Types.h"

#include <cstdint>

namespace audio
{

using Stream = std::uint32_t; // 0 is no stream

constexpr int kNoSoundDevice = 0;      // plays silently on the monotonic clock, without a warning
constexpr int kDefaultDevice = 1;      // the system's default output
constexpr std::uint32_t kStreamPrescan = 0x20000;
constexpr std::uint32_t kPosByte = 0;

enum Activity
{
    kActiveStopped = 0,
    kActivePlaying = 1,
    kActivePaused = 3,
};

// Before Init: run on the fixed-step clock at this many frames per second instead of a device.
void UseFixedStepClock(int framesPerSecond);

// Opens the output. Returns false only when the audio layer itself fails; a missing audio device
// falls back to silent playback with one warning on standard error.
bool Init(int device, std::uint32_t frequency, std::uint32_t flags, HWND window);
bool Start();
bool Update(std::uint32_t length);
bool Free();

// Decodes the whole MP3 file (offset and length select a part of the file; length 0 means to its end).
// Returns 0 when the file is missing, unreadable, not MP3 or shorter than its header announces. The
// samples decode on a thread of their own, and the first call that needs them waits for them.
Stream StreamCreateFile(bool fromMemory, const char* file, std::uint64_t offset, std::uint64_t length,
                        std::uint32_t flags);
// Starts decoding the whole file now, on a thread of its own, for a StreamCreateFile of the same
// file (not from memory, offset and length 0) to take over if the file's bytes are still the same.
// Errors are StreamCreateFile's to find and report.
void DecodeFileAhead(const char* file);
// Waits for the stream's samples. False when they did not decode after all (a file damaged past
// its frames' headers): the handle is then invalid, as if freed.
bool StreamReady(Stream stream);
bool StreamFree(Stream stream);

bool ChannelPlay(Stream stream, bool restart);
bool ChannelPause(Stream stream);
int ChannelIsActive(Stream stream); // an Activity value
std::uint64_t ChannelGetLength(Stream stream, std::uint32_t mode);
std::uint64_t ChannelGetPosition(Stream stream, std::uint32_t mode);
bool ChannelSetPosition(Stream stream, std::uint64_t position, std::uint32_t mode);
double ChannelBytes2Seconds(Stream stream, std::uint64_t bytes);
std::uint64_t ChannelSeconds2Bytes(Stream stream, double seconds);

// Fixed-step clock only: every playing stream moves on by one frame (frame n is at n / fps seconds
// after play or the last seek, exact to the sample).
void StepFrame();

} // namespace audio
