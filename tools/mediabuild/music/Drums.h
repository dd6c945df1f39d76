// Drum voices: synthesized from sine sweeps and filtered noise, no samples.
#pragma once

#include "Buses.h"
#include "Voice.h"

namespace music
{

void RenderKick(const NoteEvent& note, Buses& buses);
void RenderSnare(const NoteEvent& note, Buses& buses);
// Closed when `open` is false: a short tick; open rings for a quarter of a second.
void RenderHat(const NoteEvent& note, Buses& buses, bool open);

size_t FrameOf(double seconds);

} // namespace music
