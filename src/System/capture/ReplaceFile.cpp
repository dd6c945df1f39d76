/*
 * Writes files through a temporary sibling that is renamed into place. Every failure becomes
 * CannotWrite's exception, and any temporary file already made is unlinked before it is thrown.
 */
#include "System/capture/ReplaceFile.h"

#include <Vesk/Exception.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t written = 0;
    while (written < size)
    {
        const ssize_t n = write(fd, bytes + written, size - written);
        // A signal that arrives before any byte is written makes the write retry; a short write
        // advances the position and goes on with the rest.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += std::size_t(n);
    }
    return true;
}

namespace
{
// mkstemp makes files only their owner can read; the result gets the mode any new file would.
mode_t NewFileMode()
{
    // umask can only be read by setting it, so it is set to 0 and put back at once; with a mask of
    // 022 the result is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

[[noreturn]] void CannotWrite(const std::string& path, int error)
{
    throw Vesk::Exception(("Could not write " + path + ": " + std::strerror(error)).c_str());
}
} // namespace

void CheckReplaceable(const std::string& path)
{
    struct stat status;
    // A directory at the path is refused here, because the probe below makes its file beside the
    // path rather than in it and would succeed.
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        CannotWrite(path, EISDIR);
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        CannotWrite(path, errno);
    close(fd);
    unlink(temporary.c_str());
}

std::string CreateTemporaryBeside(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // The dot must come after the last slash and must not start the file name: "out/clip.mp4"
    // keeps ".mp4", while "out/.hidden" has no extension.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string extension = hasExtension ? path.substr(dot) : "";
    std::string temporary = path.substr(0, path.size() - extension.size()) + ".partial-XXXXXX" + extension;
    const int fd = mkstemps(temporary.data(), int(extension.size()));
    if (fd < 0)
        CannotWrite(path, errno);
    const int error = fchmod(fd, NewFileMode()) != 0 ? errno : 0;
    close(fd);
    if (error != 0)
    {
        unlink(temporary.c_str());
        CannotWrite(path, error);
    }
    return temporary;
}

void MoveIntoPlace(const std::string& temporary, const std::string& path)
{
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        CannotWrite(path, errno);
}

void ReplaceFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        CannotWrite(path, errno);
    int error = 0;
    if (fchmod(fd, NewFileMode()) != 0 || !WriteAll(fd, bytes.data(), bytes.size()))
        error = errno;
    // Only the first error is kept, so a failed close does not hide an earlier write failure, and
    // the rename is tried only when everything before it succeeded.
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0)
    {
        unlink(temporary.c_str());
        CannotWrite(path, error);
    }
}
