/*
 * Turns the argument list into an Options record and derives the offline frame range from it.
 * Parser walks the arguments once: Take handles one option, Value consumes the next argument as
 * its value, and the loop stops at the first error. Check tests combinations of options only when
 * every option was understood. FirstFrame and LastFrame convert the --from and --to rows into
 * frame numbers at the chosen rate.
 */
#include "System/Options.h"

#include "System/Globals.h"
#include "System/RecordedClock.h"
#include "director/Timeline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace
{
bool ParseNumber(const std::string& text, double& value)
{
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed, so "60fps" or an empty string fails rather than giving a
    // partial number.
    return error == std::errc() && rest == end;
}

bool ParseInteger(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && rest == end;
}

bool ParseSize(const std::string& text, int& width, int& height)
{
    const auto x = text.find('x');
    // Splits at the first 'x': "1280x720" gives 1280 and 720; each side must lie in 16..16384, so
    // "8x8" or "1280x" fails.
    return x != std::string::npos && ParseInteger(text.substr(0, x), width) &&
           ParseInteger(text.substr(x + 1), height) && width >= 16 && height >= 16 && width <= 16384 &&
           height <= 16384;
}

class Parser
{
public:
    explicit Parser(const std::vector<std::string>& arguments) : arguments(arguments) {}

    ParsedOptions Run()
    {
        // next advances before Take runs, so Value can consume the argument after the option
        // itself.
        while (error.empty() && next < arguments.size())
            Take(arguments[next++]);
        if (error.empty())
            Check();
        return {options, error};
    }

private:
    void Take(const std::string& option)
    {
        // Later options override earlier ones: "--windowed --fullscreen" ends fullscreen.
        if (option == "--help" || option == "-h")
            options.help = true;
        else if (option == "--version")
            options.version = true;
        else if (option == "--no-launcher")
            options.launcher = false;
        else if (option == "--windowed")
            options.fullscreen = false;
        else if (option == "--fullscreen")
            options.fullscreen = true;
        else if (option == "--vsync")
            options.vsync = true;
        else if (option == "--loop")
            options.loop = true;
        else if (option == "--fresh")
            options.fresh = true;
        else if (option == "--benchmark")
            options.mode = Options::Mode::Benchmark;
        else if (option == "--profile")
            options.profile = true;
        else if (option == "--preview")
        {
            // Preview also turns the launcher off, whatever order --no-launcher comes in.
            options.mode = Options::Mode::Preview;
            options.launcher = false;
        }
        else if (option == "--content")
            options.contentDir = Value(option);
        else if (option == "--without")
            options.without = Value(option);
        else if (option == "--benchmark-out")
            SetOutput(Options::Mode::Benchmark);
        else if (option == "--capture")
            SetOutput(Options::Mode::Capture);
        else if (option == "--frames")
            SetOutput(Options::Mode::Frames);
        else if (option == "--compile-shaders")
            SetOutput(Options::Mode::CompileShaders);
        else if (option == "--size")
        {
            // When the value is missing, Value has already set "needs a value", and the
            // error.empty() test keeps that first message.
            if (!ParseSize(Value(option), options.width, options.height) && error.empty())
                error = "--size takes WIDTHxHEIGHT, for example 1280x720";
        }
        else if (option == "--fps")
        {
            // A value that parses but lies outside 1..1000 fails too; the message is set only if
            // none is pending.
            if ((!ParseInteger(Value(option), options.fps) || options.fps < 1 || options.fps > 1000) && error.empty())
                error = "--fps takes a whole number of frames per second from 1 to 1000";
        }
        else if (option == "--from")
            Row(option, options.fromRow);
        else if (option == "--to")
            Row(option, options.toRow);
        else
            error = "unknown option " + option;
    }

    std::string Value(const std::string& option)
    {
        // Advances next past the value, so the main loop does not take it as an option.
        if (next < arguments.size())
            return arguments[next++];
        error = option + " needs a value";
        // The empty value comes with error set, which stops the main loop.
        return {};
    }

    void SetOutput(Options::Mode mode)
    {
        options.mode = mode;
        // The option's name is rebuilt from the mode only for the missing-value message.
        options.outputPath = Value(mode == Options::Mode::Capture          ? "--capture"
                                   : mode == Options::Mode::Frames         ? "--frames"
                                   : mode == Options::Mode::CompileShaders ? "--compile-shaders"
                                                                           : "--benchmark-out");
        // Also catches an explicit empty argument such as --frames "".
        if (options.outputPath.empty() && error.empty())
            error = "the output path is empty";
    }

    void Row(const std::string& option, double& row)
    {
        // Values like "12.5" are accepted; rows need not be whole.
        if ((!ParseNumber(Value(option), row) || row < 0) && error.empty())
            error = option + " takes a row, a number from 0";
    }

    void Check()
    {
        // A demo maker's window, unless asked otherwise.
        if (options.mode == Options::Mode::Preview && !options.fullscreen)
            options.fullscreen = false;
        // Only the first failing rule is reported: --from 100 --to 50 gives "--to must be after
        // --from", and "--without fish" in Play mode gets the squid-or-plant message before the
        // mode rule.
        if (options.fromRow >= Demo::Timeline::kEndRow)
            error = "--from must be before the end of the demo, row " + std::to_string(int(Demo::Timeline::kEndRow));
        else if (options.toRow >= 0 && options.toRow <= options.fromRow)
            error = "--to must be after --from";
        else if (options.profile && options.mode != Options::Mode::Benchmark)
            error = "--profile goes with --benchmark";
        else if (!options.without.empty() && options.without != "squid" && options.without != "plant")
            error = "--without takes squid or plant";
        else if (!options.without.empty() &&
                 (options.mode == Options::Mode::Play || options.mode == Options::Mode::Preview))
            error = "--without is for recordings and benchmarks";
    }

    const std::vector<std::string>& arguments;
    std::size_t next = 0;
    Options options;
    std::string error;
};
} // namespace

// A fresh Parser per call, so nothing carries over between command lines.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments) { return Parser(arguments).Run(); }

namespace
{
// Rows given in the music's terms land exactly on frame times more often than floating point says.
constexpr double kFrameSlack = 1e-6;

// Seconds of music at this row times frames per second; the result is fractional.
double FrameAtRow(double row, int fps)
{
    return row / kRowsPerSecond * fps;
}
} // namespace

int FirstFrame(const Options& options)
{
    // Rounds up less the slack, so a value a hair above a whole frame, such as 120.0000001, still
    // gives frame 120, not 121.
    return FrameAtOrAfter(options.fromRow, options.fps);
}

int LastFrame(const Options& options)
{
    // A --to beyond the timeline is clamped to its end; a negative one means the end.
    const double lastRow =
        options.toRow >= 0 ? std::min(options.toRow, Demo::Timeline::kEndRow) : Demo::Timeline::kEndRow;
    // Adding the slack before rounding down makes a frame time computed as 299.9999999 count as
    // frame 300 rather than 299.
    return int(std::floor(FrameAtRow(lastRow, options.fps) + kFrameSlack));
}

std::string UsageText(const std::string& program, const std::string& mediaText)
{
    // mediaText goes between the one-line description and the option list.
    return "Usage: " + program + R"( [options]
Saltmarsh, the invitation: an underwater demo in step with its music.
)" + mediaText +
           R"(

Playing:
  --no-launcher        start at once, without the display settings dialog
  --size WxH           window or picture size (default: the launcher's choice, or 1280x720)
  --windowed           play in a framed window
  --fullscreen         play fullscreen
  --vsync              wait for the vertical blank
  --loop               start again at the end instead of quitting

Recording (offline, at a fixed frame rate, the same frames on every run):
  --capture FILE.mp4   render to a video with the soundtrack (needs the ffmpeg program; Linux only)
  --frames DIR         render to numbered PNG pictures in DIR
  --fps N              frames per second of the recording (default 60)
  --from ROW           start at this row of the music (64/3 rows a second)
  --to ROW             stop at this row; the frames before --from are run first without drawing
                       them, so that a part has the pictures of the same frames of a whole run
  --fresh              with --from: start there at once, without running the frames before (quick,
                       but fish, particles and threads start afresh at that row)
  --benchmark          render the timeline without output and print frame times as JSON
                       (alone on standard output; the program's other notes go to standard error)
  --benchmark-out FILE the same, with the JSON written to FILE
  --profile            with --benchmark: also the median milliseconds of each step of the frame
                       (each step waits for the GPU on both sides, so frames run slower)
  --without EFFECT     leave the squid or the plant out of every frame, to measure what it covers
                       on screen or costs (scripts/coverage compares recordings with and without)

Changing the media (a window that holds, steps and jumps, and shows edits as they are saved; Linux only):
  --preview            Space pauses, Left/Right a beat, Page Up/Down a bar (with Shift: a section),
                       Home the start, digits and Enter a row, R reloads everything, Escape quits
  --content DIR        the media's sources to watch (default: the source tree's content/)

Building:
  --compile-shaders DIR translate the archive's shaders into DIR, where the program looks for them
                       beside itself (the build does this, into shader-cache/), and exit

  --help               this text
  --version            the program's version
)";
}
