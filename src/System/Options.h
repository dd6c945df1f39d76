// The command line: what a party audience and a demo maker can ask of the program.
//
// Parsing only; nothing here opens a window or a file. Errors come back as text for the usage
// message rather than as exceptions, since a wrong option is not a failure of the demo.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct Options
{
    enum class Mode
    {
        Play,      // live, in a window, with the music
        Capture,   // offline to a video file through ffmpeg
        Frames,    // offline to numbered PNG files
        Benchmark, // offline, nothing written, frame times printed as JSON
        Preview,   // live, in a window, with keys to hold, step and jump, and media reloaded as edited
        CompileShaders, // the archive's shaders translated into a folder beside the program (a build step)
    };

    Mode mode = Mode::Play;
    bool launcher = true;
    int width = 0; // 0: the launcher's choice, or 1280x720 without it
    int height = 0;
    std::optional<bool> fullscreen;
    bool vsync = false;
    std::string
        outputPath; // the video file, the frames directory, the benchmark's JSON file (empty: stdout), or
                    // the folder the shaders are translated into
    int fps = 60;
    double fromRow = 0;
    double toRow = -1; // negative: to the end
    bool loop = false;
    bool fresh = false; // offline from a row: start there without replaying the frames before
    bool profile = false; // --benchmark: also time each step of the frame
    std::string contentDir; // --preview: the media's sources (empty: the source tree's content/)
    std::string without;    // offline: an effect left out of every frame ("squid" or "plant"; empty: none)
    bool help = false;
    bool version = false;
};

struct ParsedOptions
{
    Options options;
    std::string error; // empty when the command line was understood
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

// Offline, frame n is at n / fps seconds of the music whatever --from says, so that a part of the
// demo gets the numbers and the pictures of the same frames of a whole run. These are the first
// frame at or after --from and the last at or before --to (or the end of the timeline).
int FirstFrame(const Options& options);
int LastFrame(const Options& options);

// mediaText: a line or two on where the media are read from (MediaFolderText()).
std::string UsageText(const std::string& program, const std::string& mediaText);
