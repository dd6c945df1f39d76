// Writes a whole file so that readers see the old file or the new one, never a part: the bytes go
// to a temporary file in the same folder, which is renamed over the old one only once complete. A
// failed write (a full disk) removes the temporary file and leaves the old one as it was.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Writes all of it to the file descriptor, going on after interrupted or partial writes; false,
// with errno set, when the descriptor takes no more.
bool WriteAll(int fd, const void* data, std::size_t size);

// Throws Vesk::Exception "Could not write PATH: REASON", the reason in the system's words.
void ReplaceFile(const std::string& path, const std::vector<unsigned char>& bytes);

// Throws as ReplaceFile would when the file could not be written in its place: for a file that is
// written only at the end of a long run. Leaves nothing behind.
void CheckReplaceable(const std::string& path);

// Creates an empty file beside `path` for another program to fill, named after it with a unique
// part before the extension ("clip.mp4": "clip.partial-Ab3xYz.mp4"), so that what fills it still
// knows the file's type; it gets the mode any new file would. Returns its name; throws as
// ReplaceFile would.
std::string CreateTemporaryBeside(const std::string& path);

// Renames the finished temporary file over `path`; throws as ReplaceFile would.
void MoveIntoPlace(const std::string& temporary, const std::string& path);
