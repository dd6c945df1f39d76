// Brings a mix to a target integrated loudness under a true-peak ceiling. Gain and limiting
// interact (limiting lowers loudness a little), so it alternates the two until the loudness
// settles within a few hundredths of a LU.
#pragma once

#include "Buses.h"

namespace music
{

// Returns the loudness reached, in LUFS. Throws std::runtime_error for a silent mix.
double Normalise(StereoBuffer& mix, double targetLufs, double ceilingDbtp);

} // namespace music
