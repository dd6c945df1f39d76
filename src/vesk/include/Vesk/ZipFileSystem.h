// ZipFileSystem: a read-only file system over one zip archive on disk.
//
// Opening an entry inflates it whole into memory (the CRC checked as it is closed) and returns a
// stream over that copy. Entry names are full archive paths with forward slashes, matched without
// regard to letter case. Does not write, stream from the archive, cache entries or lock: one
// thread opens files at a time.
#pragma once

#include <Vesk/Array.h>
#include <Vesk/FileSystem.h>

namespace Vesk
{

class ZipFileSystem : public FileSystem
{
public:
    // Opens the archive at `path`; throws "Could not open Zip-archive: " + path.
    explicit ZipFileSystem(const String& path);
    ZipFileSystem(const ZipFileSystem&) = delete;
    ZipFileSystem& operator=(const ZipFileSystem&) = delete;
    ~ZipFileSystem() override;

    static ZipFileSystem* Create(const String& path) { return new ZipFileSystem(path); }

    Stream* OpenFile(const String& name, FileMode mode = FileMode::Read) override;
    // Inflates only the first `bytes` bytes of the entry; its checksum is not checked.
    Stream* OpenFileStart(const String& name, int bytes) override;
    // The names of the archive's entries, in the order the archive lists them.
    Array<String> EntryNames();

private:
    // Makes the entry the current one and opens it; returns its uncompressed size.
    int OpenEntry(const String& name);

    void* archive; // minizip's unzFile, kept out of this header
    // Where each entry's header is, by its name in lower case: minizip finds a name by reading the
    // directory from its start, a seek and a read for every entry before it.
    struct EntryIndex;
    EntryIndex* index;
};

} // namespace Vesk
