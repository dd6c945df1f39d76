// mediabuild: makes the demo's media from the sources in content/.
//
//   mediabuild archive <content-dir> <out.ffs>       the data archive (shaders, models, pictures, camera)
//   mediabuild tracks <content-dir> <out-sync-dir>   sync/smsh_<Track>.track from content/sync/<Track>.txt
//   mediabuild music <out.mp3>                       the soundtrack
//   mediabuild launcher-art <out-dir>                banner.png and icon.png for the launcher
//   mediabuild preview <out-dir>                     pictures of every model, for a person to look at
//
// The build runs each subcommand as its own step, so only what changed is made again. Errors are one
// line on stderr and exit status 1; wrong usage exits with 2.
#include "archive/DataArchive.h"
#include "core/Files.h"
#include "pictures/LauncherArt.h"
#include "preview/ModelPreview.h"
#include "tracks/Choreography.h"

#include "music/Soundtrack.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

void BuildTracks(const std::string& contentDir, const std::string& outDir)
{
    const std::string sources = contentDir + "/sync";
    const std::string suffix = ".txt";
    std::vector<std::string> files = media::ListFiles(sources, suffix);
    if (files.empty())
        throw std::runtime_error("no track sources in " + sources);
    for (const std::string& file : files)
    {
        std::string track = file.substr(0, file.size() - suffix.size());
        if (track.find('/') != std::string::npos)
            continue; // only the folder itself
        media::WriteFile(outDir + "/smsh_" + track + ".track", media::CompileTrack(sources + "/" + file));
    }
}

void BuildMusic(const std::string& outPath)
{
    WriteSoundtrack(outPath);
}

int Usage()
{
    std::fputs("usage: mediabuild archive <content-dir> <out.ffs>\n"
               "       mediabuild tracks <content-dir> <out-sync-dir>\n"
               "       mediabuild music <out.mp3>\n"
               "       mediabuild launcher-art <out-dir>\n"
               "       mediabuild preview <out-dir>\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    try
    {
        if (args.size() == 3 && args[0] == "archive")
            media::BuildDataArchive(args[1], args[2]);
        else if (args.size() == 3 && args[0] == "tracks")
            BuildTracks(args[1], args[2]);
        else if (args.size() == 2 && args[0] == "music")
            BuildMusic(args[1]);
        else if (args.size() == 2 && args[0] == "launcher-art")
        {
            media::WriteFile(args[1] + "/banner.png", media::MakeLauncherBanner());
            media::WriteFile(args[1] + "/icon.png", media::MakeLauncherIcon());
        }
        else if (args.size() == 2 && args[0] == "preview")
            media::WriteModelPreviews(args[1]);
        else
            return Usage();
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "mediabuild: %s\n", error.what());
        return 1;
    }
    return 0;
}
