// The sync timer over the music stream: the row is the stream's play position times the row rate.
// Errors of the audio calls are ignored; the timer neither owns nor frees the stream.
#pragma once

#include "audio/Audio.h"

#include <sync/Timer.h>

class BassTimer : public sync::Timer
{
public:
    BassTimer(audio::Stream stream, double rowRate) : stream(stream), rowRate(rowRate) {}

    void Pause() override;
    void Play() override;
    float GetRow() override;
    void SetRow(float row) override;
    bool IsPlaying() override;

private:
    audio::Stream stream;
    double rowRate;
};
