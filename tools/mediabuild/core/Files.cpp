/*
 * File helpers for the media builder. WriteFile writes to a ".tmp" file beside the target and
 * renames it into place. ReadBytes and ReadText read a whole file and throw if it cannot be
 * opened. ListFiles walks a directory tree, ReadSourceLines turns a text source into numbered
 * lines without comments, and SplitWords splits on whitespace.
 */
#include "core/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace media
{

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    fs::path target(path);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path());
    std::string temporary = path + ".tmp";
    {
        // The stream lives only inside this block, so it is closed before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + temporary);
    }
    fs::rename(temporary, target);
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const std::string& path)
{
    std::vector<uint8_t> bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

std::vector<std::string> ListFiles(const std::string& root, const std::string& suffix)
{
    std::vector<std::string> result;
    // A missing root gives an empty list rather than an error.
    if (!fs::is_directory(root))
        return result;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        if (!entry.is_regular_file())
            continue;
        // generic_string() always uses '/' separators, so the same tree gives the same names on
        // any system. The suffix is compared at the end of the relative path: "water/sky.hlsl"
        // matches ".hlsl".
        std::string relative = fs::relative(entry.path(), root).generic_string();
        if (relative.size() >= suffix.size() &&
            relative.compare(relative.size() - suffix.size(), suffix.size(), suffix) == 0)
            result.push_back(relative);
    }
    std::sort(result.begin(), result.end());
    return result;
}

std::vector<SourceLine> ReadSourceLines(const std::string& path)
{
    std::istringstream in(ReadText(path));
    std::vector<SourceLine> lines;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        // Everything from the first '#' is dropped; with no '#', find returns npos and substr
        // keeps the whole line.
        line = line.substr(0, line.find('#'));
        // A line left with only spaces, tabs or '\r' is skipped, but number still advances. The
        // numbers kept therefore match the lines of the file.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        lines.push_back({number, line});
    }
    return lines;
}

std::vector<std::string> SplitWords(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

} // namespace media
