// Writes a standard zip archive with minizip's writer, deflating every entry.
//
// Every entry carries the same fixed date (2027-05-14 00:00) and no extra fields, so the same
// entries in the same order give the same bytes on every build. Entries are written in the order
// they are added; callers sort them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace media
{

struct ZipEntry
{
    std::string name;
    std::vector<uint8_t> data;
};

void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries);

} // namespace media
