// The music timer: rows from the stream position and back, on the fixed-step clock so that every
// position is exact.
#include "audio_session.h"
#include "recipes.h"

#include "System/BassTimer.h"

namespace
{

// At 64/3 rows per second, row 32 falls at exactly 1.5 s, which keeps the expected values below
// exact in float.
constexpr double kRowsPerSecond = 64.0 / 3.0;

TEST(BassTimer, RowsFollowTheStreamPositionBothWays)
{
    // Each recipe gets its own session, so the row-to-position conversion is checked at each
    // recipe's sample rate.
    for (const Mp3Recipe* recipe : {&kTone44, &kTone48})
    {
        FixedStepSession session(2); // each step is half a second
        audio::Stream stream = audio::StreamCreateFile(false, Mp3File(*recipe).c_str(), 0, 0, audio::kStreamPrescan);
        ASSERT_NE(stream, 0u);
        BassTimer timer(stream, kRowsPerSecond);
        timer.Play();
        // Three half-second steps make 1.5 s, which at 64/3 rows per second is row 32.
        for (int i = 0; i < 3; ++i)
            audio::StepFrame();
        EXPECT_EQ(timer.GetRow(), 32.0f) << recipe->name << ": 1.5 s";

        timer.SetRow(0.0f);
        EXPECT_EQ(timer.GetRow(), 0.0f);
        timer.SetRow(32.0f);
        // SetRow must move the stream itself: 1.5 s times the rate, truncated to whole frames, at
        // 4 bytes per frame.
        EXPECT_EQ(audio::ChannelGetPosition(stream, audio::kPosByte), std::uint64_t(1.5 * recipe->rate) * 4)
            << recipe->name << ": row 32 is 1.5 s";
        EXPECT_EQ(timer.GetRow(), 32.0f);
    }
}

TEST(BassTimer, PausePlayAndIsPlaying)
{
    // At 60 steps per second one StepFrame after Play moves the row above zero, so a paused timer
    // standing still can be told apart.
    FixedStepSession session(60);
    audio::Stream stream = audio::StreamCreateFile(false, Mp3File(kTone44).c_str(), 0, 0, audio::kStreamPrescan);
    BassTimer timer(stream, kRowsPerSecond);
    EXPECT_FALSE(timer.IsPlaying()) << "before play";
    timer.Play();
    EXPECT_TRUE(timer.IsPlaying());
    audio::StepFrame();
    timer.Pause();
    EXPECT_FALSE(timer.IsPlaying()) << "paused";
    float row = timer.GetRow();
    audio::StepFrame();
    EXPECT_EQ(timer.GetRow(), row) << "a paused timer stands still";
    timer.Play();
    audio::StepFrame();
    EXPECT_GT(timer.GetRow(), row) << "and goes on from there";
}

} // namespace
