// The pictures of text that the particle system turns into clouds: the title, the organisers' logo,
// the credits, the greetings and the invitation's scroller.
//
// All are white on black (the particles are born where the red channel is bright), RGB PNG. Their
// words come from content/text/: pictures.txt (title, logo, credits), greetings.txt (one group per
// line, in order 0 … 22) and scroller.txt (the invitation, one line of the column per line).
// Does not decide where the pictures appear: the demo places each at a fixed position, one picture
// pixel per world unit (0.3 for greetings and scroller).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace media
{

// Archive path and encoded bytes of every text picture.
std::vector<std::pair<std::string, std::vector<uint8_t>>> MakeTextPictures(const std::string& contentDir);

} // namespace media
