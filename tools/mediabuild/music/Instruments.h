// The pitched voices (pad, bass, arpeggio, sonar bell, bubbles, noise swell) and the one entry
// point that renders any note. Each voice renders its whole note at once into the buses.
#pragma once

#include "Buses.h"
#include "Voice.h"

namespace music
{

void RenderNote(const NoteEvent& note, Buses& buses);

} // namespace music
