// Decoded sound: interleaved 16-bit stereo samples at one sample rate. A frame is one sample of each
// channel, 4 bytes; stream positions count bytes of this data.
#pragma once

#include <cstdint>
#include <vector>

namespace audio
{

constexpr int kBytesPerFrame = 4;

struct Pcm
{
    int rate = 0;
    std::vector<std::int16_t> samples; // left, right, left, right, ...

    std::uint64_t Frames() const { return samples.size() / 2; }
};

} // namespace audio
