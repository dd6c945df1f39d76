/*
 * Serves each opened name from the in-memory replacements first, then from a regular file under
 * the content folder, then from the current archive. The first two sources are returned as new
 * streams over private copies of their bytes.
 */
#include "System/preview/ContentFileSystem.h"

#include <Vesk/BufferStream.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Preview
{
namespace
{
Vesk::Stream* StreamOver(const std::vector<std::uint8_t>& bytes)
{
    // Copying into a new buffer leaves the stream unaffected when Replace later overwrites the
    // same entry.
    auto* buffer = new Vesk::Buffer(int(bytes.size()));
    if (!bytes.empty())
        std::memcpy(buffer->data, bytes.data(), bytes.size());
    return new Vesk::BufferStream(buffer);
}
} // namespace

ContentFileSystem::ContentFileSystem(const std::string& contentDir, Vesk::FileSystem* archive)
    : contentDir(contentDir), archive(Vesk::Managed<Vesk::FileSystem>::Share(archive))
{
}

Vesk::Stream* ContentFileSystem::OpenFile(const Vesk::String& name, Vesk::FileMode mode)
{
    const std::string path = name.CStr();
    if (const auto found = remade.find(path); found != remade.end())
        return StreamOver(found->second);
    const std::filesystem::path file = std::filesystem::path(contentDir) / path;
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error))
    {
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        // A read that stopped early for any reason other than end of file falls through to the
        // archive instead of serving part of a file.
        if (in.good() || in.eof())
            return StreamOver(bytes);
    }
    return archive->OpenFile(name, mode);
}

void ContentFileSystem::ReplaceArchive(Vesk::FileSystem* rebuilt)
{
    archive = Vesk::Managed<Vesk::FileSystem>::Share(rebuilt);
}

void ContentFileSystem::Replace(const std::string& name, std::vector<std::uint8_t> bytes)
{
    // A second replacement of the same name overwrites the first.
    remade[name] = std::move(bytes);
}

} // namespace Preview
