// Shared access for the media tests: the built files in the demo's run directory, opened the way
// the demo opens them.
#pragma once

#include <Vesk/Exception.h>
#include <Vesk/Managed.h>
#include <Vesk/Stream.h>
#include <Vesk/ZipFileSystem.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mediatest {

inline const std::string kRunDir = SALTMARSH_RUN_DIR;
inline const std::string kContentDir = SALTMARSH_CONTENT_DIR;
inline const std::string kArchivePath = kRunDir + "/deepwell.ffs";

// The built archive, opened once for all tests.
inline Vesk::ZipFileSystem& Archive()
{
    static Vesk::ZipFileSystem archive(kArchivePath.c_str());
    return archive;
}

// Opens an entry as the demo does; the test fails with the demo's message when it cannot.
inline Vesk::Managed<Vesk::Stream> OpenEntry(const std::string& name)
{
    return Vesk::Managed<Vesk::Stream>(Archive().OpenFile(name.c_str()));
}

inline std::vector<uint8_t> ReadEntry(const std::string& name)
{
    Vesk::Managed<Vesk::Stream> stream = OpenEntry(name);
    std::vector<uint8_t> bytes(static_cast<size_t>(stream->GetLength()));
    stream->Read(bytes.data(), 1, static_cast<int>(bytes.size()));
    return bytes;
}

inline std::string Message(const Vesk::Exception& error)
{
    Vesk::String text = error.message;
    return std::string(text.Data(), static_cast<size_t>(text.Length()));
}

} // namespace mediatest
