// Where recorded frames go: a video file through the ffmpeg program, or numbered PNG pictures.
// Frames arrive as tightly packed RGBA rows, top row first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class FrameSink
{
public:
    virtual ~FrameSink() = default;
    virtual void Write(const std::uint8_t* rgba, int width, int height) = 0;
    // Finishes the output; throws Vesk::Exception when it could not be completed.
    virtual void Finish() = 0;
};

struct VideoSettings
{
    std::string path;       // the .mp4 to write
    std::string musicPath;  // muxed in from musicStart seconds on
    double musicStart = 0;
    int width = 0, height = 0;
    int fps = 60;
};

std::unique_ptr<FrameSink> OpenVideo(const VideoSettings& settings);
std::unique_ptr<FrameSink> OpenPngFrames(const std::string& directory, int firstNumber);
