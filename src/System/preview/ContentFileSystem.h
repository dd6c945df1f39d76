// The media as a demo maker edits them: an archive entry is read from the content folder when the
// folder has a file of that name (the shaders live there at their archive paths), from the pictures
// made again while the demo runs when there is one, and from the built archive otherwise.
#pragma once

#include <Vesk/FileSystem.h>
#include <Vesk/Managed.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Preview
{

class ContentFileSystem : public Vesk::FileSystem
{
public:
    // Takes a reference to the archive.
    ContentFileSystem(const std::string& contentDir, Vesk::FileSystem* archive);

    Vesk::Stream* OpenFile(const Vesk::String& name, Vesk::FileMode mode = Vesk::FileMode::Read) override;

    // An entry made again from its sources, in place of the archive's.
    void Replace(const std::string& name, std::vector<std::uint8_t> bytes);
    // The archive built again; takes a reference to it.
    void ReplaceArchive(Vesk::FileSystem* rebuilt);

private:
    std::string contentDir;
    Vesk::Managed<Vesk::FileSystem> archive;
    std::map<std::string, std::vector<std::uint8_t>> remade;
};

} // namespace Preview
