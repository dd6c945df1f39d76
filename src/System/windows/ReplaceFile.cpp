// ReplaceFile on Windows: a temporary file beside the target, then MoveFileEx replacing the old
// one (rename refuses to replace there).
#include "System/capture/ReplaceFile.h"

#include <Vesk/Exception.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t written = 0;
    while (written < size)
    {
        const unsigned chunk = unsigned(std::min<std::size_t>(size - written, 1u << 30));
        const int n = _write(fd, bytes + written, chunk);
        if (n <= 0)
            return false;
        written += std::size_t(n);
    }
    return true;
}

namespace
{
[[noreturn]] void CannotWrite(const std::string& path, const char* reason)
{
    throw Vesk::Exception(("Could not write " + path + ": " + reason).c_str());
}
} // namespace

void ReplaceFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const std::string temporary = path + ".partial";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        CannotWrite(path, std::strerror(errno));
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int error = errno;
    written = std::fclose(file) == 0 && written;
    if (!written)
    {
        std::remove(temporary.c_str());
        CannotWrite(path, std::strerror(error));
    }
    if (!MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        std::remove(temporary.c_str());
        CannotWrite(path, "the file could not be replaced");
    }
}
