// The clock a sync device follows: a position in rows that can be paused, played and moved.
// An interface only; the implementation over the music stream lives with the audio layer.
#pragma once

#include <sync/Names.h>

class sync::Timer
{
public:
    virtual ~Timer() = default;
    virtual void Pause() = 0;
    virtual void Play() = 0;
    virtual float GetRow() = 0;
    virtual void SetRow(float row) = 0;
    virtual bool IsPlaying() = 0;
};
