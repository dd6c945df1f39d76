// ZipFileSystem: entries of a zip archive read whole into memory through minizip.
#include <Vesk/BufferStream.h>
#include <Vesk/Exception.h>
#include <Vesk/Managed.h>
#include <Vesk/ZipFileSystem.h>

#include <minizip/unzip.h>

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>

namespace Vesk
{

namespace
{

// Deflate cannot expand data by more than about 1032 to 1, and a stored entry not at all: an entry
// that claims more than that could never be read in, so refuse it before allocating its size.
bool CanHold(const unz_file_info& info)
{
    const unsigned long long limit = 1040ull * info.compressed_size + 64;
    return info.uncompressed_size <= static_cast<unsigned long long>(INT_MAX) &&
           info.uncompressed_size <= limit;
}

// minizip opens an entry of a method it cannot decode (bzip2, LZMA, ...) as if it were stored and
// hands back the compressed bytes without checking their CRC, so only stored and deflated entries
// are opened at all.
bool CanDecode(const unz_file_info& info)
{
    constexpr unsigned long Stored = 0;
    return info.compression_method == Stored || info.compression_method == Z_DEFLATED;
}

// minizip's comparison without regard to case folds the ASCII letters only.
std::string Folded(const char* name)
{
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

} // namespace

struct ZipFileSystem::EntryIndex
{
    std::unordered_map<std::string, unz_file_pos> positions;
};

ZipFileSystem::ZipFileSystem(const String& path) : archive(unzOpen(path.CStr())), index(new EntryIndex)
{
    if (!archive)
    {
        delete index;
        throw Exception("Could not open Zip-archive: " + path);
    }
    unzFile zip = static_cast<unzFile>(archive);
    char name[1024];
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip))
    {
        unz_file_info info;
        unz_file_pos position;
        // Names that differ in case only: the first listed is the one found, as minizip finds it.
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK &&
            info.size_filename < sizeof name && unzGetFilePos(zip, &position) == UNZ_OK)
            index->positions.emplace(Folded(name), position);
    }
}

ZipFileSystem::~ZipFileSystem()
{
    unzClose(static_cast<unzFile>(archive));
    delete index;
}

int ZipFileSystem::OpenEntry(const String& name)
{
    unzFile zip = static_cast<unzFile>(archive);
    auto entry = index->positions.find(Folded(name.CStr()));
    if (entry == index->positions.end() || unzGoToFilePos(zip, &entry->second) != UNZ_OK)
        throw Exception("Couldn't locate file in zip-archive: " + name);
    unz_file_info info;
    bool known = unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK;
    if (!known || !CanDecode(info) || unzOpenCurrentFile(zip) != UNZ_OK)
        throw Exception("Couldn't open file in zip-archive: " + name);

    if (!CanHold(info))
    {
        unzCloseCurrentFile(zip);
        throw Exception("Couldn't read in from zip-archive: " + name);
    }
    return static_cast<int>(info.uncompressed_size);
}

Stream* ZipFileSystem::OpenFile(const String& name, FileMode mode)
{
    if (mode != FileMode::Read)
        throw Exception("ZipFileSystem::OpenFile: Invalid FileMode; this FileSystem is Read-Only");

    unzFile zip = static_cast<unzFile>(archive);
    int size = OpenEntry(name);
    Managed<Buffer> buffer(new Buffer(size));
    if (unzReadCurrentFile(zip, buffer->data, size) != size)
    {
        unzCloseCurrentFile(zip);
        throw Exception("Couldn't read in from zip-archive: " + name);
    }
    if (unzCloseCurrentFile(zip) != UNZ_OK)
        throw Exception("Couldn't close file in zip-archive: " + name);
    return new BufferStream(buffer.Detach());
}

Stream* ZipFileSystem::OpenFileStart(const String& name, int bytes)
{
    unzFile zip = static_cast<unzFile>(archive);
    int size = std::min(OpenEntry(name), std::max(bytes, 0));
    Managed<Buffer> buffer(new Buffer(size));
    int read = unzReadCurrentFile(zip, buffer->data, size);
    // Closing before the end skips the checksum, which only the whole entry has.
    unzCloseCurrentFile(zip);
    if (read != size)
        throw Exception("Couldn't read in from zip-archive: " + name);
    return new BufferStream(buffer.Detach());
}

Array<String> ZipFileSystem::EntryNames()
{
    unzFile zip = static_cast<unzFile>(archive);
    Array<String> names;
    char name[1024];
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip))
    {
        unz_file_info info;
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK &&
            info.size_filename < sizeof name)
            names.Add(String(name));
    }
    return names;
}

} // namespace Vesk
