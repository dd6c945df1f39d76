// A ping-pong echo: each repeat crosses to the other side and loses some treble, like sound
// bouncing around under water. Offline, over whole buffers.
#pragma once

#include "Buses.h"

#include <vector>

namespace music
{

struct DelaySettings
{
    double seconds; // time between repeats
    float feedback; // 0 to below 1
    double dampingHz;
};

// Adds the echoes of the mono `send` into `out`.
void AddPingPongDelay(const std::vector<float>& send, StereoBuffer& out, const DelaySettings& settings);

} // namespace music
