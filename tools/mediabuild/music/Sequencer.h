// Turns the score into timed notes: patterns repeat from their section's start until the next
// section begins, chord-relative steps take their pitch from the chord sounding at that row.
// It does not render sound.
#pragma once

#include "Score.h"
#include "Voice.h"

#include <vector>

namespace music
{

// Throws std::runtime_error for a step it cannot read, or a chord tone in a section without chords.
std::vector<NoteEvent> ExpandScore(const Score& score);

} // namespace music
