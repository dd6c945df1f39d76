// File input and output for the builder.
//
// Outputs are written to a temporary name and renamed into place, so an interrupted build never
// leaves a half-written medium that the next build would take as up to date. Errors throw
// std::runtime_error with the path in the message; main turns them into one line on stderr.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace media
{

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::string ReadText(const std::string& path);
std::vector<uint8_t> ReadBytes(const std::string& path);
// Every regular file below root whose name ends with suffix, as paths relative to root with '/'
// separators, sorted so that the archive's order never depends on the file system.
std::vector<std::string> ListFiles(const std::string& root, const std::string& suffix);
// The lines of a text source without comments ('#' to the end of the line) and blank lines, each
// with its 1-based line number for error messages.
struct SourceLine
{
    int number;
    std::string text;
};
std::vector<SourceLine> ReadSourceLines(const std::string& path);
std::vector<std::string> SplitWords(const std::string& text);

} // namespace media
