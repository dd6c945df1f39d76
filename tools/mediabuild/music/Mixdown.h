// Renders a parsed score to a stereo mix: every note into the buses, then the echo and the hall,
// a rumble filter and the closing fade. Levels are left as they fall; normalising is separate.
#pragma once

#include "Buses.h"
#include "Score.h"

namespace music
{

StereoBuffer RenderScore(const Score& score);

} // namespace music
