// The launcher's pictures: a 450 × 190 banner (the party's name over a sunlit sea) and a 48 × 48
// icon (a jellyfish), as PNG files that the launcher compiles in.
#pragma once

#include <cstdint>
#include <vector>

namespace media
{

std::vector<uint8_t> MakeLauncherBanner();
std::vector<uint8_t> MakeLauncherIcon();

} // namespace media
