// Fuzz target: ".track" files from arbitrary bytes, loaded from a temporary file and evaluated
// across their rows. Any file must load without a crash, and every value must be computable.
#include "temp_file.h"

#include <sync/Track.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::TempFile temp(".track");
    const std::string& path = temp.path;
    if (!temp.Write(data, size))
        return 0;

    sync::Track track("fuzz");
    if (!sync::LoadTrack(path, track))
        __builtin_trap();
    float sum = 0;
    for (const auto& [row, key] : track.keys)
        for (float offset : {-0.5f, 0.0f, 0.25f, 1.0f})
            sum += track.GetValue(static_cast<float>(row) + offset);
    (void)sum;
    return 0;
}
