// Fuzz target: MP3 files from arbitrary bytes, decoded whole as the music stream decodes them.
// Any input must decode or be refused; what decodes must be whole stereo frames.
#include "audio/Mp3Decoder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::optional<audio::Pcm> pcm = audio::DecodeMp3(std::vector<unsigned char>(data, data + size));
    if (pcm && (pcm->rate <= 0 || pcm->samples.size() % 2 != 0))
        __builtin_trap();
    return 0;
}
