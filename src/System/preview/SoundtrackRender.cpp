/*
 * Renders the score to a temporary MP3 on a worker thread started by Start. Once Take finds the
 * render finished, it opens the file as a prescanned stream and deletes it.
 */
#include "System/preview/SoundtrackRender.h"

#include "music/Soundtrack.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace Preview
{
namespace
{
std::string RenderToTemporaryFile(const std::string& scorePath)
{
    const std::string folder = std::filesystem::temp_directory_path().string();
    std::string path = folder + "/saltmarsh-soundtrack-XXXXXX.mp3";
    // mkstemps replaces the six X's before the four-character ".mp3" suffix and creates the file,
    // reserving the name. It is closed at once because WriteSoundtrack writes by path.
    const int file = mkstemps(path.data(), 4);
    if (file < 0)
        throw std::runtime_error("cannot make a file for the soundtrack in " + folder);
    close(file);
    try
    {
        WriteSoundtrack(path, scorePath);
    }
    catch (...)
    {
        std::filesystem::remove(path);
        throw;
    }
    return path;
}
} // namespace

void SoundtrackRender::Start()
{
    if (!rendering.valid())
        rendering = std::async(std::launch::async, RenderToTemporaryFile, scorePath);
}

audio::Stream SoundtrackRender::Take(std::string& failure)
{
    // Polls without waiting. The get() below leaves the future invalid, so Running turns false and
    // Start can begin another render.
    if (!rendering.valid() || rendering.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return 0;
    try
    {
        const std::string path = rendering.get();
        // The stream is decoded whole when it opens: the file is not needed afterwards.
        const audio::Stream stream =
            audio::StreamCreateFile(false, path.c_str(), 0, 0, audio::kStreamPrescan);
        std::filesystem::remove(path);
        if (!stream)
            failure = "the soundtrack rendered again cannot be played";
        return stream;
    }
    catch (const std::exception& e)
    {
        failure = e.what();
        return 0;
    }
}

} // namespace Preview
