// The clock of a recording's frames: frame n is at n / fps seconds of the music, and its row and
// time are read from that byte position of the music as the demo reads its clock, so that a frame
// replayed or landed on elsewhere (the preview) has the very values a recording gives it.
#pragma once

#include "audio/Audio.h"

#include <cstdint>

// The row at a byte position of the music, as a single-precision value.
double RowAt(audio::Stream stream, std::uint64_t bytes);

// The byte position of frame `frame` of a recording at `fps`.
std::uint64_t FrameBytes(audio::Stream stream, int fps, int frame);

// The first frame of a recording at `fps` at or after the row.
int FrameAtOrAfter(double row, int fps);

// Sets the row, the music time and the frame time to those of the frame.
void SetRecordedClock(audio::Stream stream, int fps, int frame);
