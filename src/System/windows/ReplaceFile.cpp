// ReplaceFile on Windows: a temporary file of a unique name beside the target, then MoveFileEx
// replacing the old one (rename refuses to replace there).
#include "System/capture/ReplaceFile.h"

#include <Vesk/Exception.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// <windows.h> names its own ReplaceFile function through a macro.
#undef ReplaceFile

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

// Creates a new file "PATH.partial-PROCESS-N", N the first number free, and returns its descriptor.
int OpenTemporaryBeside(const std::string& path, std::string* temporary)
{
    const std::string stem = path + ".partial-" + std::to_string(GetCurrentProcessId()) + "-";
    for (int n = 0; n < 1000; ++n)
    {
        *temporary = stem + std::to_string(n);
        int fd = -1;
        const int error = _sopen_s(&fd, temporary->c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY,
                                   _SH_DENYWR, _S_IREAD | _S_IWRITE);
        if (error == 0)
            return fd;
        if (error != EEXIST)
            CannotWrite(path, std::strerror(error));
    }
    CannotWrite(path, std::strerror(EEXIST));
}

void RejectFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        CannotWrite(path, std::strerror(EISDIR));
}
} // namespace

void CheckReplaceable(const std::string& path)
{
    RejectFolder(path);
    std::string temporary;
    _close(OpenTemporaryBeside(path, &temporary));
    std::remove(temporary.c_str());
}

void ReplaceFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    RejectFolder(path);
    std::string temporary;
    const int fd = OpenTemporaryBeside(path, &temporary);
    bool written = WriteAll(fd, bytes.data(), bytes.size());
    const int error = errno;
    written = _close(fd) == 0 && written;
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
