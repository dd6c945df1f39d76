/*
 * Builds the data archive from generated and source files. Models are made and serialized on a
 * second thread while textures and text pictures are made on the calling thread. Shader sources
 * under Data/ and the compiled camera path are then added. All entries are sorted by name, any
 * repeated name stops the build, and the list goes to WriteZip in that order.
 */
#include "archive/DataArchive.h"

#include "archive/ZipWriter.h"
#include "core/Files.h"
#include "models/Models.h"
#include "pictures/Textures.h"
#include "text/TextPictures.h"
#include "tracks/Choreography.h"

#include <algorithm>
#include <future>
#include <stdexcept>

namespace media
{
namespace
{

std::vector<ZipEntry> ModelFiles()
{
    std::vector<ZipEntry> entries;
    // Each model's make() builds the model and WritePsg serializes it, so all models are generated
    // and encoded on the async thread.
    for (const ModelEntry& model : ModelEntries())
        entries.push_back({model.path, WritePsg(model.make())});
    return entries;
}

std::vector<ZipEntry> PictureFiles(const std::string& contentDir)
{
    std::vector<ZipEntry> entries;
    for (auto& [path, bytes] : MakeTextures())
        entries.push_back({path, std::move(bytes)});
    for (auto& [path, bytes] : MakeTextPictures(contentDir))
        entries.push_back({path, std::move(bytes)});
    return entries;
}

} // namespace

void BuildDataArchive(const std::string& contentDir, const std::string& outPath)
{
    // Models and pictures take about the same time; make them side by side.
    auto models = std::async(std::launch::async, ModelFiles);
    std::vector<ZipEntry> entries = PictureFiles(contentDir);
    // get() waits for the model thread and rethrows here any exception it threw, so a model
    // failure stops the build like any other failure.
    for (ZipEntry& entry : models.get())
        entries.push_back(std::move(entry));

    for (const std::string& shader : ListFiles(contentDir + "/Data", ".hlsl"))
        entries.push_back({"Data/" + shader, ReadBytes(contentDir + "/Data/" + shader)});
    entries.push_back({"Data/camera.sync", CompileCamera(contentDir + "/camera/path.txt")});

    // Sorting by byte-wise name makes the order independent of thread timing and generator order.
    // It also puts equal names side by side, so comparing each entry with the one before finds
    // every duplicate.
    std::sort(entries.begin(), entries.end(),
              [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].name == entries[i - 1].name)
            throw std::runtime_error("two archive entries named " + entries[i].name);
    WriteZip(outPath, entries);
}

} // namespace media
