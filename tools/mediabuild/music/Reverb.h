// A large, dark hall: parallel damped comb filters into series all-passes per channel (the
// classic Schroeder-Moorer layout), with the right channel's delays offset for width. Offline:
// it turns the whole send bus into wet signal at once.
#pragma once

#include "Buses.h"

#include <vector>

namespace music
{

struct ReverbSettings
{
    float roomSize; // comb feedback, 0 to just under 1
    float damping;  // 0 bright to 1 dark
    float wet;
};

// Adds the reverberated mono `send` into `out`.
void AddReverb(const std::vector<float>& send, StereoBuffer& out, const ReverbSettings& settings);

} // namespace music
