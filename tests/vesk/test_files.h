// Test helpers: a temporary directory that cleans up after itself, and small zip archives written
// with minizip's own writer (stored, deflated, or with a header that lies about size or CRC).
#pragma once

#include <minizip/zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace testfiles
{

using Bytes = std::vector<unsigned char>;

// Each char of text becomes one byte, including any embedded '\0', since the string carries its
// own length.
inline Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Makes a new, uniquely named directory under the system temporary directory on construction and
// removes it with all its contents on destruction. Copying is deleted so that two objects never
// remove the same directory.
class TempDir
{
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vesk-test-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so it needs the writable buffer. path is
        // taken from pattern only afterwards.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Joins a name onto the directory and returns a plain string, which is the form the file and
    // zip helpers take.
    std::string operator/(const std::string& name) const { return (path / name).string(); }

    std::filesystem::path path;
};

inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ZipEntry
{
    ZipEntry(std::string name, Bytes data, bool deflate = true, std::optional<unsigned long> claimedSize = {},
             std::optional<unsigned long> claimedCrc = {})
        : name(std::move(name)), data(std::move(data)), deflate(deflate), claimedSize(claimedSize),
          claimedCrc(claimedCrc)
    {
    }

    std::string name;
    Bytes data;
    bool deflate;
    // Stored entries only: what the headers claim instead of the real size and CRC.
    std::optional<unsigned long> claimedSize;
    std::optional<unsigned long> claimedCrc;
};

inline void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        throw std::runtime_error("zipOpen failed");
    for (const ZipEntry& entry : entries)
    {
        zip_fileinfo info{};
        // A claimed size or CRC makes the entry raw: stored, with deflate ignored. That way the
        // bytes written are exactly the entry's data, and the header values come from
        // zipCloseFileInZipRaw.
        bool raw = entry.claimedSize || entry.claimedCrc;
        int method = entry.deflate && !raw ? Z_DEFLATED : 0;
        // The last argument tells minizip the data is already in final form, so it neither
        // compresses it nor computes its size and CRC.
        zipOpenNewFileInZip2(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                             Z_DEFAULT_COMPRESSION, raw ? 1 : 0);
        zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size()));
        if (raw)
        {
            // The true CRC is computed so that an entry claiming only a size still has a correct
            // checksum. For example, 3000 bytes with claimedSize 3001 gives a header of 3001 with
            // the real CRC.
            unsigned long crc = crc32(0, entry.data.data(), static_cast<unsigned>(entry.data.size()));
            zipCloseFileInZipRaw(zip, entry.claimedSize.value_or(entry.data.size()),
                                 entry.claimedCrc.value_or(crc));
        }
        else
        {
            zipCloseFileInZip(zip);
        }
    }
    // The central directory is written only here, so the file is a readable archive only after
    // this call.
    zipClose(zip, nullptr);
}

} // namespace testfiles
