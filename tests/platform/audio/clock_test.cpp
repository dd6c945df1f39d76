// The clocks a stream's position follows without a sound card: the fixed step of capture, and the
// monotonic clock of silent playback.
#include "audio_session.h"
#include "recipes.h"

#include "os/Clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{

audio::Stream Open(const Mp3Recipe& recipe)
{
    return audio::StreamCreateFile(false, Mp3File(recipe).c_str(), 0, 0, audio::kStreamPrescan);
}

std::uint64_t FramePosition(audio::Stream stream)
{
    return audio::ChannelGetPosition(stream, audio::kPosByte) / 4;
}

TEST(FixedStepClock, EachStepIsExactlyOneFrameOfAudio)
{
    struct Case
    {
        const Mp3Recipe& recipe;
        int fps;
    } cases[] = {{kTone44, 60}, {kTone44, 24}, {kTone48, 60}, {kTone48, 30}};
    for (const Case& c : cases)
    {
        FixedStepSession session(c.fps);
        audio::Stream stream = Open(c.recipe);
        audio::ChannelPlay(stream, false);
        for (std::uint64_t n = 1; n <= 40; ++n)
        {
            audio::StepFrame();
            // Frame n is at n / fps seconds, truncated to the sample: no error builds up.
            ASSERT_EQ(FramePosition(stream), n * c.recipe.rate / c.fps)
                << c.recipe.name << " @" << c.fps << " n=" << n;
        }
    }
}

TEST(FixedStepClock, PausedOrNotStartedStreamsStay)
{
    FixedStepSession session(60);
    audio::Stream stream = Open(kTone44);
    EXPECT_EQ(audio::ChannelIsActive(stream), audio::kActiveStopped);
    audio::StepFrame();
    EXPECT_EQ(FramePosition(stream), 0u) << "not started";

    audio::ChannelPlay(stream, false);
    audio::StepFrame();
    EXPECT_TRUE(audio::ChannelPause(stream));
    EXPECT_EQ(audio::ChannelIsActive(stream), audio::kActivePaused);
    audio::StepFrame();
    EXPECT_EQ(FramePosition(stream), 735u) << "paused";

    audio::ChannelPlay(stream, false);
    audio::StepFrame();
    EXPECT_EQ(FramePosition(stream), 1470u) << "resumed where it paused";
    audio::ChannelPlay(stream, true);
    EXPECT_EQ(FramePosition(stream), 0u) << "restart";
}

TEST(FixedStepClock, SeekLandsOnTheAskedSampleAndPlayGoesOnFromThere)
{
    FixedStepSession session(60);
    audio::Stream stream = Open(kTone48);
    audio::ChannelPlay(stream, false);
    for (std::uint64_t frame :
         {std::uint64_t(0), std::uint64_t(1), std::uint64_t(12345), kTone48.frames - std::uint64_t(1)})
    {
        ASSERT_TRUE(audio::ChannelSetPosition(stream, frame * 4, audio::kPosByte));
        EXPECT_EQ(FramePosition(stream), frame);
        audio::StepFrame();
        EXPECT_EQ(FramePosition(stream), std::min<std::uint64_t>(frame + 800, kTone48.frames)) << frame;
    }
    EXPECT_FALSE(audio::ChannelSetPosition(stream, (kTone48.frames + 1) * 4ull, audio::kPosByte))
        << "past the end";
    // A byte offset inside a frame lands on the frame's start.
    ASSERT_TRUE(audio::ChannelSetPosition(stream, 1001 * 4 + 3, audio::kPosByte));
    EXPECT_EQ(audio::ChannelGetPosition(stream, audio::kPosByte), 1001u * 4);
}

// A recording that starts part-way is placed at the time of one of its video frames; from there it
// must meet the samples of a recording from the start, also where a frame is no whole number of
// samples long (44100 / 64 = 689.0625, 44100 / 24 = 1837.5).
TEST(FixedStepClock, PlacedAtAVideoFrameItKeepsToTheFramesOfAWholeRun)
{
    for (int fps : {64, 60, 24})
    {
        FixedStepSession session(fps);
        audio::Stream stream = Open(kTone44);
        audio::ChannelPlay(stream, false);
        const std::uint64_t first = 13;
        ASSERT_TRUE(audio::ChannelSetPosition(
            stream, audio::ChannelSeconds2Bytes(stream, double(first) / fps), audio::kPosByte));
        for (std::uint64_t n = first; n < first + 20; ++n)
        {
            ASSERT_EQ(FramePosition(stream), n * kTone44.rate / fps) << "@" << fps << " n=" << n;
            audio::StepFrame();
        }
    }
}

TEST(FixedStepClock, TheEndStopsTheStreamAndThePositionStaysThere)
{
    FixedStepSession session(10);
    audio::Stream stream = Open(kTone44);
    audio::ChannelPlay(stream, false);
    for (int i = 0; i < 30; ++i)
        audio::StepFrame();
    EXPECT_EQ(FramePosition(stream), std::uint64_t(kTone44.frames));
    EXPECT_EQ(audio::ChannelIsActive(stream), audio::kActiveStopped);
    audio::ChannelPlay(stream, false);
    EXPECT_EQ(FramePosition(stream), std::uint64_t(kTone44.frames))
        << "play without restart stays at the end";
}

TEST(AudioLibrary, CallsOnUnknownStreamsOrOutOfOrderFail)
{
    EXPECT_EQ(audio::StreamCreateFile(false, Mp3File(kTone44).c_str(), 0, 0, 0), 0u) << "before Init";
    EXPECT_FALSE(audio::Free()) << "before Init";
    EXPECT_FALSE(audio::Init(7, 44100, 0, nullptr)) << "no such device";
    {
        FixedStepSession session(60);
        ASSERT_TRUE(session.ok);
        EXPECT_FALSE(audio::Init(audio::kDefaultDevice, 44100, 0, nullptr)) << "twice";
        audio::Stream stream = Open(kTone44);
        EXPECT_TRUE(audio::StreamFree(stream));
        EXPECT_FALSE(audio::StreamFree(stream));
        EXPECT_FALSE(audio::ChannelPlay(stream, false));
        EXPECT_EQ(audio::ChannelIsActive(stream), audio::kActiveStopped);
        EXPECT_EQ(audio::ChannelGetPosition(stream, audio::kPosByte), ~0ull);
        EXPECT_LT(audio::ChannelBytes2Seconds(stream, 4), 0.0);
    }
}

class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : name(name) { setenv(name, value, 1); }
    ~ScopedEnv() { unsetenv(name); }

private:
    const char* name;
};

double Seconds(std::int64_t counts)
{
    return double(counts) / double(os::QueryPerformanceFrequency());
}

// Without a device the music still keeps time: the position follows the monotonic clock. The bounds
// are what the clock guarantees (a sleep lasts at least as long as asked), not a timing guess.
TEST(SilentClock, WithoutAnAudioDeviceTheStreamAdvancesWithTimeAndOneWarningIsPrinted)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    testing::internal::CaptureStderr();
    AudioSession session;
    std::string warning = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(session.ok) << "a missing device is not a failure of the audio layer";
    EXPECT_NE(warning.find("no audio device"), std::string::npos) << warning;

    audio::Stream stream = Open(kTone44);
    std::int64_t before = os::QueryPerformanceCounter();
    audio::ChannelPlay(stream, false);
    std::uint64_t previous = 0;
    for (int i = 0; i < 5; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::uint64_t frame = FramePosition(stream);
        double elapsed = Seconds(os::QueryPerformanceCounter() - before);
        EXPECT_GE(frame, previous) << "never steps back";
        EXPECT_GE(double(frame), 0.030 * (i + 1) * kTone44.rate - 1) << "at least the time slept";
        EXPECT_LE(double(frame), elapsed * kTone44.rate + 1) << "at most the time passed";
        previous = frame;
    }
    EXPECT_EQ(audio::ChannelIsActive(stream), audio::kActivePlaying);
}

// ALSA, asked for a default output on a card it cannot find, prints its own lines about it; the
// viewer should see only ours. The configuration makes every machine one without that card.
TEST(SilentClock, WithoutASoundCardTheOneWarningIsAllThatIsPrinted)
{
    const std::string config = ::testing::TempDir() + "alsa-without-card.conf";
    std::FILE* file = std::fopen(config.c_str(), "w");
    ASSERT_TRUE(file);
    std::fputs("pcm.!default { type hw card \"no-such-card\" }\n", file);
    std::fclose(file);
    ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    ScopedEnv alsaConfig("ALSA_CONFIG_PATH", config.c_str());

    testing::internal::CaptureStderr();
    {
        AudioSession session;
        EXPECT_TRUE(session.ok);
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.rfind("warning: no audio device (", 0), 0u) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
}

TEST(SilentClock, DeviceZeroIsSilenceByChoiceWithoutAWarning)
{
    testing::internal::CaptureStderr();
    AudioSession session(audio::kNoSoundDevice);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(session.ok);
    audio::Stream stream = Open(kTone48);
    audio::ChannelPlay(stream, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(FramePosition(stream), 0.020 * kTone48.rate - 1);
}

} // namespace
