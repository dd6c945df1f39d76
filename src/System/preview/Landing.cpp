/*
 * Replays the director's frames from the top with rasterizing switched off, setting the recorded
 * clock of each frame and updating the sync tracks. It then seeks the music to the row and sets
 * the global row, time and frame step for the landed frame. Advance must return true before Land
 * is called.
 */
#include "System/preview/Landing.h"

#include "System/Globals.h"
#include "System/RecordedClock.h"
#include "director/Director.h"

#include "DX10Wrapper/GraphicsDevice.h"
#include "d3d10/D3D10Replay.h"
#include "os/Clock.h"

#include <sync/Device.h>

#include <cmath>

namespace Preview
{
namespace
{

double Now() { return double(os::QueryPerformanceCounter()) / double(os::QueryPerformanceFrequency()); }

// Drawing is skipped for as long as it lives, and comes back whatever a replayed frame throws.
struct Unseen
{
    Unseen() { SkipRasterizing(g_device->GetDevice(), true); }
    ~Unseen() { SkipRasterizing(g_device->GetDevice(), false); }
    Unseen(const Unseen&) = delete;
    Unseen& operator=(const Unseen&) = delete;
};
} // namespace

Landing::Landing(Director& director, audio::Stream stream, int fps, double row)
    : director(director), stream(stream), fps(fps), row(row), frames(FrameAtOrAfter(row, fps))
{
    // True when frame number `frames` falls on the row to within 1e-4 rows, meaning the row is the
    // time of one of the recording's frames.
    onFrame = std::abs(double(frames) / fps * kRowsPerSecond - row) < 1e-4;
}

bool Landing::Advance(double seconds)
{
    if (next < 0)
    {
        director.Restart();
        next = 0;
    }
    const double until = Now() + seconds;
    const Unseen unseen;
    // The wall clock is checked before each frame, so a slice can overrun by one frame. `next`
    // persists, so the next call resumes where this one stopped.
    for (; next < frames && Now() < until; ++next)
    {
        SetRecordedClock(stream, fps, next);
        g_syncDevice->Update(float(g_row));
        director.Draw();
    }
    return next == frames;
}

void Landing::Land() const
{
    const std::uint64_t bytes = onFrame ? FrameBytes(stream, fps, frames)
                                        : audio::ChannelSeconds2Bytes(stream, float(row / kRowsPerSecond));
    audio::ChannelSetPosition(stream, bytes, audio::kPosByte);
    g_row = RowAt(stream, bytes);
    g_time = audio::ChannelBytes2Seconds(stream, bytes);
    const double previous = frames > 0 ? audio::ChannelBytes2Seconds(stream, FrameBytes(stream, fps, frames - 1)) : 0;
    // On a frame, or with nothing replayed, the step is one whole frame. Otherwise it is the time
    // from the last replayed frame to the row, which is shorter than a frame.
    g_frameDelta = onFrame || frames == 0 ? 1.0f / float(fps) : float(g_time - previous);
}

} // namespace Preview
