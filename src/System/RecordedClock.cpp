/*
 * Sets the demo's clock for an offline frame: frame n sits at n / fps seconds, converted to a byte
 * position in the audio stream. The row and the time are both read back from that byte position,
 * so they agree with each other. FirstFrame uses FrameAtOrAfter to find the first frame at or
 * after a row.
 */
#include "System/RecordedClock.h"

#include "System/Globals.h"

#include <cmath>

namespace
{
constexpr double kFrameSlack = 1e-6; // a row computed from a frame's time maps back to that frame
} // namespace

double RowAt(audio::Stream stream, std::uint64_t bytes)
{
    const float seconds = float(audio::ChannelBytes2Seconds(stream, bytes));
    // Both the seconds and the row are rounded to single precision before widening.
    return double(float(seconds * kRowsPerSecond));
}

std::uint64_t FrameBytes(audio::Stream stream, int fps, int frame)
{
    return audio::ChannelSeconds2Bytes(stream, double(frame) / fps);
}

int FrameAtOrAfter(double row, int fps)
{
    return int(std::ceil(row / kRowsPerSecond * fps - kFrameSlack));
}

void SetRecordedClock(audio::Stream stream, int fps, int frame)
{
    const std::uint64_t bytes = FrameBytes(stream, fps, frame);
    g_row = RowAt(stream, bytes);
    g_time = audio::ChannelBytes2Seconds(stream, bytes);
    // Each offline frame advances the clock by exactly one frame period.
    g_frameDelta = 1.0f / float(fps);
}
