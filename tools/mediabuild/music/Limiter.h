// A look-ahead true-peak limiter for a finished mix. Offline, so it knows every peak in advance:
// the gain glides down over the look-ahead before a peak, reaches exactly the needed reduction
// at the peak and recovers with a smooth release. It never raises the level.
#pragma once

#include "Buses.h"

namespace music
{

// Scales `mix` so that no oversampled peak exceeds `ceiling` (linear).
void LimitTruePeak(StereoBuffer& mix, float ceiling);

} // namespace music
