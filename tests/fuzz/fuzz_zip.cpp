// Fuzz target: a zip archive opened by ZipFileSystem, and each of its entries read whole.
//
// ZipFileSystem opens a path, so the input goes to one temporary file per process first. Entry
// names are listed with minizip directly, since the file system itself has no listing.
#include "temp_file.h"

#include <Vesk/Exception.h>
#include <Vesk/Managed.h>
#include <Vesk/ZipFileSystem.h>

#include <minizip/unzip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

constexpr int MaxEntries = 32;

std::vector<std::string> EntryNames(const std::string& path)
{
    std::vector<std::string> names;
    unzFile zip = unzOpen(path.c_str());
    if (!zip)
        return names;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK && names.size() < MaxEntries;
         status = unzGoToNextFile(zip))
    {
        unz_file_info info; // this minizip needs it even when only the name is asked for
        char name[256];
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0) == UNZ_OK)
            names.push_back(name);
    }
    unzClose(zip);
    return names;
}

void ReadEntry(Vesk::ZipFileSystem& files, const std::string& name)
{
    try
    {
        Vesk::Managed<Vesk::Stream> stream(files.OpenFile(name.c_str()));
        unsigned char chunk[4096];
        while (stream->Read(chunk, 1, sizeof(chunk)) > 0)
        {
        }
    }
    catch (const Vesk::Exception&)
    {
        // A damaged entry is refused; the others are still read.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::TempFile archive(".zip");
    if (!archive.Write(data, size))
        return 0;
    try
    {
        Vesk::ZipFileSystem files(archive.path.c_str());
        for (const std::string& name : EntryNames(archive.path))
            ReadEntry(files, name);
        ReadEntry(files, "no/such/entry");
    }
    catch (const Vesk::Exception&)
    {
        // Not an archive at all.
    }
    return 0;
}
