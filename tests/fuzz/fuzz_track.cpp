// Fuzz target: ".track" files from arbitrary bytes, loaded from a temporary file and evaluated
// across their rows. Any file must load without a crash, and every value must be computable.
#include <sync/Track.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{

std::string TempPath()
{
    return "/tmp/fuzz_track_" + std::to_string(getpid()) + ".track";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = TempPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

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
