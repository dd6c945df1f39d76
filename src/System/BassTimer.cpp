/*
 * Implements the sync timer on the music channel: each row is converted to and from the channel's
 * byte position through seconds and the row rate.
 */
#include "System/BassTimer.h"

void BassTimer::Pause()
{
    audio::ChannelPause(stream);
}

void BassTimer::Play()
{
    audio::ChannelPlay(stream, false);
}

float BassTimer::GetRow()
{
    std::uint64_t bytes = audio::ChannelGetPosition(stream, audio::kPosByte);
    float seconds = float(audio::ChannelBytes2Seconds(stream, bytes));
    // With the demo's 64/3 rows per second, 3 seconds of play gives row 64.
    return float(seconds * rowRate);
}

void BassTimer::SetRow(float row)
{
    double seconds = float(row / rowRate);
    audio::ChannelSetPosition(stream, audio::ChannelSeconds2Bytes(stream, seconds), audio::kPosByte);
}

bool BassTimer::IsPlaying()
{
    return audio::ChannelIsActive(stream) == audio::kActivePlaying;
}
