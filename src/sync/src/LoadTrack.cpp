// Reading a ".track" file: a little-endian key count, then 9-byte keys (row, value, signed type).
// Bytes are assembled explicitly so the file reads the same on any host byte order. The count is
// never used to size anything: keys are read until the count or the file runs out.
#include <sync/Track.h>

#include <bit>
#include <cstdio>
#include <memory>

namespace
{

constexpr size_t KeySize = 9;

uint32_t ReadU32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

bool sync::LoadTrack(const std::string& path, Track& track)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;

    unsigned char countBytes[4];
    if (std::fread(countBytes, 1, sizeof countBytes, file.get()) != sizeof countBytes)
        return true;
    uint32_t count = ReadU32(countBytes);

    unsigned char key[KeySize];
    for (uint32_t i = 0; i < count; ++i)
    {
        if (std::fread(key, 1, KeySize, file.get()) != KeySize)
            break;
        TrackKey& slot = track.keys[ReadU32(key)];
        slot.value = std::bit_cast<float>(ReadU32(key + 4));
        slot.type = static_cast<signed char>(key[8]);
    }
    return true;
}
