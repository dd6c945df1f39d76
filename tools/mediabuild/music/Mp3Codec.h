// MP3 through libmp3lame: encoding the finished mix, and decoding it again with the library's
// own decoder so the soundtrack's peaks can be checked after the codec (MP3 adds small overshoots).
#pragma once

#include "Buses.h"

#include <vector>

namespace music
{

// Constant bit rate, joint stereo, with the LAME info frame first so players can skip the
// encoder's delay and padding. Throws std::runtime_error when the encoder refuses.
std::vector<unsigned char> EncodeMp3(const StereoBuffer& mix, int kilobitsPerSecond);

// The decoded samples, encoder delay included (it is silence and does not matter for peaks).
StereoBuffer DecodeMp3(const std::vector<unsigned char>& mp3);

} // namespace music
