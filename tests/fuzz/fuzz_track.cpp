// Fuzz target: ".track" files from arbitrary bytes, loaded from a temporary file and evaluated
// across their rows. Any file must load without a crash, and every value must be computable.
#include <sync/Track.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

// One file per process, in TMPDIR when set (a memory-backed folder such as /dev/shm makes the runs
// much faster), removed when the process ends.
struct TempFile
{
    TempFile()
        : path(
              (std::filesystem::temp_directory_path() / ("fuzz_track_" + std::to_string(getpid()) + ".track"))
                  .string())
    {
    }
    ~TempFile() { std::remove(path.c_str()); }
    std::string path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TempFile temp;
    const std::string& path = temp.path;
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
