/*
 * Checks ParseOptions, which turns a command-line argument list into Options or a non-empty error
 * text, together with FirstFrame and LastFrame, which get from an Options the range of frames to
 * record. The mode (play, capture, frames, benchmark or preview) decides which other flags are
 * accepted and what defaults they take, such as whether the launcher runs. Timeline positions are
 * rows; frame n is at n / fps seconds, which is row n / fps * 64 / 3, and the timeline ends at row
 * 5036.
 */
#include "System/Options.h"

#include <gtest/gtest.h>

namespace
{
using Mode = Options::Mode;

TEST(Options, DefaultsPlayWithTheLauncher)
{
    const ParsedOptions parsed = ParseOptions({});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.mode, Mode::Play);
    EXPECT_TRUE(parsed.options.launcher);
    EXPECT_EQ(parsed.options.fps, 60);
    // fullscreen is left unset, so the launcher or the mode decides it.
    EXPECT_FALSE(parsed.options.fullscreen.has_value());
}

TEST(Options, RecordingOptions)
{
    const ParsedOptions parsed =
        ParseOptions({"--capture", "out.mp4", "--size", "640x360", "--fps", "30", "--from", "544", "--to", "1056.5"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.mode, Mode::Capture);
    EXPECT_EQ(parsed.options.outputPath, "out.mp4");
    EXPECT_EQ(parsed.options.width, 640);
    EXPECT_EQ(parsed.options.height, 360);
    EXPECT_EQ(parsed.options.fps, 30);
    EXPECT_EQ(parsed.options.fromRow, 544);
    // --to takes fractional rows.
    EXPECT_EQ(parsed.options.toRow, 1056.5);
    EXPECT_FALSE(parsed.options.fresh); // a part replays the frames before it unless asked not to
    EXPECT_TRUE(ParseOptions({"--frames", "shots", "--fresh", "--from", "544"}).options.fresh);
}

TEST(Options, PlayingOptions)
{
    const Options o = ParseOptions({"--no-launcher", "--fullscreen", "--vsync", "--loop"}).options;
    EXPECT_FALSE(o.launcher);
    EXPECT_EQ(o.fullscreen, true);
    EXPECT_TRUE(o.vsync);
    EXPECT_TRUE(o.loop);
    EXPECT_EQ(ParseOptions({"--frames", "dir"}).options.mode, Mode::Frames);
    EXPECT_EQ(ParseOptions({"--benchmark"}).options.mode, Mode::Benchmark);
    // --benchmark-out alone switches to benchmark mode and sets the output path.
    const Options out = ParseOptions({"--benchmark-out", "times.json"}).options;
    EXPECT_EQ(out.mode, Mode::Benchmark);
    EXPECT_EQ(out.outputPath, "times.json");
    EXPECT_EQ(ParseOptions({"--frames", "dir", "--without", "plant"}).options.without, "plant");
    EXPECT_EQ(ParseOptions({"--benchmark"}).options.without, "");
}

// Frame n is at n / fps seconds (row n / fps * 64 / 3) in every recording.
TEST(Options, RecordedFramesAreTheWholeRunsFramesBetweenFromAndTo)
{
    struct Case
    {
        std::vector<std::string> arguments;
        int first, last;
    } cases[] = {
        {{"--fps", "4"}, 0, 944},                               // the timeline ends at row 5036
        {{"--fps", "4", "--from", "200"}, 38, 944},             // row 200 lies between frames 37 and 38
        {{"--fps", "3", "--from", "64", "--to", "128"}, 9, 18}, // rows on frames: both ends drawn
        {{"--fps", "60", "--to", "2"}, 0, 5},                   // frame 6 is at row 2.13
        {{"--fps", "30", "--from", "100", "--to", "101"}, 141, 142},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> arguments = {"--frames", "out"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ParsedOptions parsed = ParseOptions(arguments);
        ASSERT_EQ(parsed.error, "");
        // arguments[3] is the --fps value, which is enough to tell the failing case.
        EXPECT_EQ(FirstFrame(parsed.options), c.first) << arguments[3];
        EXPECT_EQ(LastFrame(parsed.options), c.last) << arguments[3];
    }
}

TEST(Options, PreviewIsAWindowWithoutTheLauncher)
{
    const Options o = ParseOptions({"--preview", "--from", "1200", "--content", "/tmp/c"}).options;
    EXPECT_EQ(o.mode, Mode::Preview);
    EXPECT_FALSE(o.launcher);
    // Preview gives a window unless fullscreen is asked for.
    EXPECT_EQ(o.fullscreen, false);
    EXPECT_EQ(o.fromRow, 1200);
    EXPECT_EQ(o.contentDir, "/tmp/c");
    EXPECT_EQ(ParseOptions({"--fullscreen", "--preview"}).options.fullscreen, true)
        << "asked for, it is granted";
    // A flag that needs a value fails when it comes last in the list.
    EXPECT_EQ(ParseOptions({"--preview", "--content"}).error, "--content needs a value");
}

TEST(Options, ProfileGoesWithBenchmark)
{
    const ParsedOptions parsed = ParseOptions({"--benchmark", "--profile"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.profile);
    EXPECT_FALSE(ParseOptions({"--benchmark"}).options.profile);
}

TEST(Options, MistakesAreExplained)
{
    const std::vector<std::vector<std::string>> wrong = {
        {"--size", "640"},
        {"--size", "0x0"},
        {"--size", "640x360x2"},
        {"--fps", "0"},
        {"--fps", "fast"},
        {"--from", "-1"},
        {"--from", "10", "--to", "5"},
        {"--from", "5036"},
        {"--capture"},
        {"--capture", ""},
        {"--bogus"},
        {"--benchmark-out", ""},
        {"--profile"},
        {"--capture", "out.mp4", "--profile"},
        {"--frames", "dir", "--without", "fish"},
        {"--without", "squid"}, // playing live: leaving the squid out would be a broken demo
        {"--preview", "--without", "plant"},
    };
    for (const auto& arguments : wrong)
    {
        const ParsedOptions parsed = ParseOptions(arguments);
        EXPECT_NE(parsed.error, "") << arguments[0] << (arguments.size() > 1 ? " " + arguments[1] : "");
    }
}
} // namespace
