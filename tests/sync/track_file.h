// Writes ".track" files for the tests: a key count, then 9-byte little-endian keys.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct RawKey
{
    uint32_t row;
    float value;
    int8_t type;
};

inline void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

// count defaults to the number of keys; a larger count makes a file shorter than it announces.
inline std::string TrackBytes(const std::vector<RawKey>& keys, int64_t count = -1)
{
    std::string out;
    PutU32(out, count < 0 ? static_cast<uint32_t>(keys.size()) : static_cast<uint32_t>(count));
    for (const RawKey& key : keys)
    {
        uint32_t bits;
        std::memcpy(&bits, &key.value, 4);
        PutU32(out, key.row);
        PutU32(out, bits);
        out.push_back(static_cast<char>(key.type));
    }
    return out;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh directory per test, removed afterwards.
class TempDir
{
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "synctest-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};
