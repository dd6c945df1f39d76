// A sync clock that stands still, for tests that set the row themselves and read the built tracks.
#pragma once

#include <sync/Timer.h>

class StillTimer : public sync::Timer
{
public:
    void Pause() override {}
    void Play() override {}
    float GetRow() override { return 0; }
    void SetRow(float) override {}
    bool IsPlaying() override { return false; }
};
