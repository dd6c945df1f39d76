// One temporary file per fuzz process, for readers that take a path: made in TMPDIR when set (a
// memory-backed folder such as /dev/shm makes the runs much faster) and removed when the process
// ends normally. Hold it in a function-local static, so it is made on the first input and its
// destructor runs while its path is still alive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz
{

class TempFile
{
public:
    explicit TempFile(const std::string& suffix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz_XXXXXX").string() + suffix;
        int fd = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
        if (fd < 0)
            std::abort();
        close(fd);
        path = pattern;
    }
    ~TempFile() { std::remove(path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Replaces the contents with the input; false when it could not be written whole.
    bool Write(const uint8_t* data, size_t size) const
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return false;
        bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
        return std::fclose(file) == 0 && written;
    }

    std::string path;
};

} // namespace fuzz
