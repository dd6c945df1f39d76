// Live reload for the preview: when a file of the content folder is written, what it feeds is made
// again and swapped in before the next frame: a shader (and every program that #includes it)
// through the resource cache, a track through the sync device, the camera path through the
// camera tracker, the pictures of text through the resource cache. Whatever fails to build keeps
// the old version; the reason is printed on standard error and kept for the title line, and the
// preview goes on. A source that is deleted keeps what it made, and says so.
#pragma once

#include "effects/camera/CameraTracker.h"
#include "System/preview/ContentFileSystem.h"
#include "os/FolderWatch.h"

#include <chrono>
#include <string>

namespace Preview
{

class ContentReload
{
public:
    ContentReload(const std::string& contentDir, ContentFileSystem& files, Demo::CameraTracker& camera);

    // Reloads what the files written since the previous call feed.
    void Poll();
    // Every shader, track, the camera path and the pictures of text, whether changed or not, and
    // the models from the archive in the working folder (their recipes are code: the build makes
    // them, this picks them up).
    void ReloadAll();

    // What the last reload did or why it failed ("" before the first).
    const std::string& Status() const { return status; }

private:
    enum class Kind
    {
        Nothing,
        Shader,
        Track,
        Camera,
        Pictures,
    };
    static Kind Feeds(const std::string& file);
    template <class Action> void Guarded(const std::string& what, Action action);
    void Reload(const std::string& file);
    void ReloadTracks();
    void ReloadShader(const std::string& file); // "": every program
    void ReloadTrack(const std::string& name);
    void ReloadCamera();
    void ReloadPictures();
    void ReloadModels();
    void Report(const std::string& what, bool failed);
    void Publish(std::chrono::steady_clock::time_point start);

    std::string contentDir;
    ContentFileSystem& files;
    Demo::CameraTracker& camera;
    os::FolderWatch watch;
    std::string status;
    bool reporting = false; // a reload under way has said something
};

} // namespace Preview
