// The soundtrack rendered again from the score while the preview runs: rendering takes seconds, so
// it runs beside the frames, and the new music is handed over when it is ready.
#pragma once

#include "audio/Audio.h"

#include <future>
#include <string>

namespace Preview
{

class SoundtrackRender
{
public:
    explicit SoundtrackRender(std::string scorePath) : scorePath(std::move(scorePath)) {}

    // Starts rendering unless a render is under way.
    void Start();
    bool Running() const { return rendering.valid(); }

    // The new music as an open stream once the render has finished, else 0. A failed render or
    // open gives 0 and the reason in `failure`.
    audio::Stream Take(std::string& failure);

private:
    std::string scorePath;
    std::future<std::string> rendering; // the MP3 file's path
};

} // namespace Preview
