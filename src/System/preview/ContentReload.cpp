#include "System/preview/ContentReload.h"

#include "DX10Wrapper/Globals.h"
#include "DX10Wrapper/Proxy.h"
#include "text/TextPictures.h"
#include "tracks/Choreography.h"

#include <Vesk/BufferStream.h>
#include <Vesk/ZipFileSystem.h>
#include <sync/SyncValue.h>
#include <sync/Track.h>

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>

namespace Preview
{
namespace
{
const char* const kArchive = "deepwell.ffs";
const char* const kModelsNeedingARestart =
    "the jellyfish's threads and bells and where a model's parts sit need a restart";

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The track reader reads files: the compiled bytes are handed to it as a file in memory.
sync::Track ReadTrack(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    sync::Track track(name);
    const int memory = memfd_create("track", MFD_CLOEXEC);
    if (memory < 0)
        throw std::runtime_error("cannot make a file in memory for the track " + name);
    const bool written = write(memory, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    // An unread track would replace the keys in use with none.
    const bool read = written && sync::LoadTrack("/proc/self/fd/" + std::to_string(memory), track);
    const int reason = errno;
    close(memory);
    if (!read)
        throw std::runtime_error("cannot hand the track " + name + " to its reader: " + std::strerror(reason));
    return track;
}
} // namespace

ContentReload::ContentReload(const std::string& contentDir, ContentFileSystem& files,
                             Demo::CameraTracker& camera)
    : contentDir(contentDir), files(files), camera(camera), watch(contentDir)
{
}

void ContentReload::Poll()
{
    const os::FolderChanges changes = watch.TakeChanges();
    for (const std::string& file : changes.written)
    {
        const auto start = std::chrono::steady_clock::now();
        Guarded(file, [&] { Reload(file); });
        Publish(start);
    }
    for (const std::string& file : changes.deleted)
        if (Feeds(file) != Kind::Nothing)
        {
            Report(file + " was deleted: what it made stays as it was", true);
            reporting = false;
        }
    for (const std::string& problem : changes.problems)
    {
        Report("watching " + contentDir + ": " + problem + "; R reads everything again", true);
        reporting = false;
    }
}

// Each part on its own: one that fails does not keep the others from being read.
void ContentReload::ReloadAll()
{
    const auto start = std::chrono::steady_clock::now();
    Guarded("the shaders", [this] { ReloadShader(""); });
    Guarded("the tracks", [this] { ReloadTracks(); });
    Guarded("the camera path", [this] { ReloadCamera(); });
    Guarded("the pictures of text", [this] { ReloadPictures(); });
    Guarded("the models", [this] { ReloadModels(); });
    Publish(start);
}

ContentReload::Kind ContentReload::Feeds(const std::string& file)
{
    if (StartsWith(file, "Data/") && EndsWith(file, ".hlsl"))
        return Kind::Shader;
    if (StartsWith(file, "sync/") && EndsWith(file, ".txt") && file.find('/', 5) == std::string::npos)
        return Kind::Track;
    if (file == "camera/path.txt")
        return Kind::Camera;
    if (StartsWith(file, "text/") && EndsWith(file, ".txt"))
        return Kind::Pictures;
    return Kind::Nothing;
}

void ContentReload::Reload(const std::string& file)
{
    switch (Feeds(file))
    {
    case Kind::Shader:
        ReloadShader(file);
        break;
    case Kind::Track:
        ReloadTrack(file.substr(5, file.size() - 9));
        break;
    case Kind::Camera:
        ReloadCamera();
        break;
    case Kind::Pictures:
        ReloadPictures();
        break;
    case Kind::Nothing:
        break;
    }
}

// Nothing a reload throws may end the preview: it is said, and the last good content stays.
template <class Action> void ContentReload::Guarded(const std::string& what, Action action)
{
    try
    {
        action();
    }
    catch (const Vesk::Exception& e)
    {
        Report(e.message.CStr(), true);
    }
    catch (const std::exception& e)
    {
        Report(what + ": " + e.what(), true);
    }
}

void ContentReload::ReloadShader(const std::string& file)
{
    int reloaded = 0;
    const Vesk::String failures = g_proxy->ReloadPrograms(file.c_str(), reloaded);
    if (failures.Length() > 0)
        Report(failures.CStr(), true);
    else if (reloaded > 0)
        Report((file.empty() ? "every shader" : file) + ": " + std::to_string(reloaded) +
                   " program(s) compiled again",
               false);
}

void ContentReload::ReloadTracks()
{
    const std::string folder = contentDir + "/sync";
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        throw std::runtime_error("cannot read the folder " + folder + ": " + error.message());
    for (const auto& entry : entries)
        if (entry.path().extension() == ".txt")
            Guarded(entry.path().string(), [&] { ReloadTrack(entry.path().stem().string()); });
}

void ContentReload::ReloadTrack(const std::string& name)
{
    sync::Track fresh = ReadTrack(name, media::CompileTrack(contentDir + "/sync/" + name + ".txt"));
    sync::GetSyncDevice()->GetTrack(name)->keys = fresh.keys;
    Report("track " + name + " reloaded", false);
}

// The media builder refuses what the camera tracker would: a path it compiles is never dropped.
static_assert(media::kMaxCameraRows == std::uint32_t(Demo::CameraTracker::kMaxRows));

void ContentReload::ReloadCamera()
{
    const std::vector<std::uint8_t> bytes = media::CompileCamera(contentDir + "/camera/path.txt");
    auto* buffer = new Vesk::Buffer(int(bytes.size()));
    std::memcpy(buffer->data, bytes.data(), bytes.size());
    Vesk::BufferStream stream(buffer);
    camera = Demo::CameraTracker(stream);
    Report("camera path reloaded", false);
}

void ContentReload::ReloadPictures()
{
    int reloaded = 0;
    for (auto& [path, bytes] : media::MakeTextPictures(contentDir))
    {
        files.Replace(path, std::move(bytes));
        reloaded += g_proxy->ReloadBitmap(path.c_str());
    }
    Report("pictures of text made again (" + std::to_string(reloaded) + " in use)", false);
}

// The scenes' meshes are changed in place; what effects computed from a model when they were made
// is not: the jellyfish's thread mesh and bell bounds, and where each part of a model sits (the node
// placements effects copy into their drawable scenes).
void ContentReload::ReloadModels()
{
    Vesk::Managed<Vesk::FileSystem> archive(Vesk::ZipFileSystem::Create(kArchive));
    files.ReplaceArchive(archive.Get());
    int reloaded = 0;
    const Vesk::String failures = g_proxy->ReloadScenes(reloaded);
    if (failures.Length() > 0)
        Report(failures.CStr(), true);
    else
        Report(std::to_string(reloaded) + " model(s) read again from " + kArchive + "; " + kModelsNeedingARestart,
               false);
}

void ContentReload::Report(const std::string& what, bool failed)
{
    std::string line = failed ? "FAILED: " + what : what;
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    std::fprintf(stderr, "preview: %s\n", line.c_str());
    // Within one reload, what succeeds after a failure does not hide it.
    if (failed || !StartsWith(status, "FAILED") || !reporting)
        status = line;
    reporting = true;
}

// Once a reload is done: how long it took, after the last thing it said.
void ContentReload::Publish(std::chrono::steady_clock::time_point start)
{
    if (!reporting)
        return;
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    status += " (" + std::to_string(took.count()) + " ms)";
    std::fprintf(stderr, "preview: reloaded in %d ms\n", int(took.count()));
    reporting = false;
}

} // namespace Preview
