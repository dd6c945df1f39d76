// Decoding a whole MP3 file into PCM with libmpg123.
// Gapless decoding trims the encoder's delay and padding, so frame k of the result is frame k of what
// was encoded. Mono files come out as stereo. Does not resample: the result keeps the file's rate.
#pragma once

#include "audio/Pcm.h"

#include <optional>
#include <vector>

namespace audio
{

// Nothing when the bytes are not MP3, cannot be decoded, or end before the length their header
// announces (a truncated file).
std::optional<Pcm> DecodeMp3(const std::vector<unsigned char>& file);

// Whether the bytes open as MP3 and hold every frame their header announces, found from the frames'
// headers alone: a fraction of a decode, so a cut file is refused before its samples are made.
bool HoldsWholeMp3(const std::vector<unsigned char>& file);

} // namespace audio
