// One initialised audio output for the length of a test, on the clock the test asks for.
#pragma once

#include "audio/Audio.h"

#include <gtest/gtest.h>

class AudioSession
{
public:
    explicit AudioSession(int device = audio::kDefaultDevice, int fixedStepFps = 0)
    {
        audio::UseFixedStepClock(fixedStepFps);
        ok = audio::Init(device, 44100, 0, nullptr);
    }
    ~AudioSession()
    {
        audio::Free();
        audio::UseFixedStepClock(0);
    }
    bool ok = false;
};

// The fixed-step clock: no device, nothing heard, positions exact.
class FixedStepSession : public AudioSession
{
public:
    explicit FixedStepSession(int fps) : AudioSession(audio::kDefaultDevice, fps) {}
};
