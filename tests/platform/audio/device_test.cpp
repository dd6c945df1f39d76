// Playback through a real SDL audio device. SDL's "disk" driver stands in for a sound card: it takes
// buffers at the pace of the sample rate and writes them to a file, so the test can hear what the
// device was given.
#include "audio_session.h"
#include "recipes.h"

#include "audio/Mp3Decoder.h"
#include "os/Clock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace
{

std::vector<std::int16_t> AsSamples(const std::vector<unsigned char>& bytes)
{
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

audio::Pcm Decoded(const Mp3Recipe& recipe)
{
    return *audio::DecodeMp3(ReadBytes(Mp3File(recipe)));
}

// Where in the device's output the stream's frame `frame` begins, as a sample index.
std::ptrdiff_t FindFrame(const std::vector<std::int16_t>& output, const audio::Pcm& pcm, std::uint64_t frame)
{
    auto first = pcm.samples.begin() + std::ptrdiff_t(frame * 2);
    auto found = std::search(output.begin(), output.end(), first, first + 64);
    return found == output.end() ? -1 : found - output.begin();
}

class DiskDevice : public ::testing::Test
{
protected:
    // One output file per test, so that tests running side by side do not share one.
    DiskDevice() : DiskDevice(std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".raw") {}
    explicit DiskDevice(const std::string& file) : path(file)
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    }
    ~DiskDevice() override
    {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::remove(path.c_str());
    }

    static std::uint64_t FramePosition(audio::Stream stream)
    {
        return audio::ChannelGetPosition(stream, audio::kPosByte) / 4;
    }

    // Waits (without a deadline that could fail the test: ctest's timeout is the guard) until the
    // position reaches a frame.
    static void WaitFor(audio::Stream stream, std::uint64_t frame)
    {
        while (FramePosition(stream) < frame)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    std::string path;
};

TEST_F(DiskDevice, TheDeviceIsGivenTheStreamFromTheAskedSampleOn)
{
    const std::uint64_t start = 20000;
    {
        AudioSession session;
        ASSERT_TRUE(session.ok);
        audio::Stream stream = audio::StreamCreateFile(false, Mp3File(kTone44).c_str(), 0, 0, audio::kStreamPrescan);
        ASSERT_TRUE(audio::ChannelSetPosition(stream, start * 4, audio::kPosByte));
        EXPECT_EQ(FramePosition(stream), start) << "before the device has taken anything";
        audio::ChannelPlay(stream, false);
        EXPECT_EQ(audio::ChannelIsActive(stream), audio::kActivePlaying);
        WaitFor(stream, start + 8192);
    } // Free closes the device and its file.

    audio::Pcm pcm = Decoded(kTone44);
    std::vector<std::int16_t> output = AsSamples(ReadBytes(path));
    std::ptrdiff_t at = FindFrame(output, pcm, start);
    ASSERT_GE(at, 0) << "the asked frame never reached the device";
    EXPECT_TRUE(std::all_of(output.begin(), output.begin() + at, [](std::int16_t s) { return s == 0; }))
        << "only silence went before it";
    std::size_t compared = std::min<std::size_t>(8192 * 2, output.size() - std::size_t(at));
    EXPECT_TRUE(std::equal(output.begin() + at, output.begin() + at + std::ptrdiff_t(compared),
                           pcm.samples.begin() + std::ptrdiff_t(start * 2)))
        << "the device got the stream's samples in order from there";
}

TEST_F(DiskDevice, PauseHoldsThePositionAndPlayGoesOnFromIt)
{
    AudioSession session;
    audio::Stream stream = audio::StreamCreateFile(false, Mp3File(kTone48).c_str(), 0, 0, audio::kStreamPrescan);
    audio::ChannelPlay(stream, false);
    WaitFor(stream, 4800);
    audio::ChannelPause(stream);
    EXPECT_EQ(audio::ChannelIsActive(stream), audio::kActivePaused);
    std::uint64_t paused = FramePosition(stream);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(FramePosition(stream), paused);
    audio::ChannelPlay(stream, false);
    WaitFor(stream, paused + 1);
    EXPECT_EQ(audio::ChannelIsActive(stream), audio::kActivePlaying);
}

TEST_F(DiskDevice, AtTheEndTheStreamStopsAndStaysThere)
{
    const Mp3Recipe& shortest = kRecipes[3];
    AudioSession session;
    audio::Stream stream = audio::StreamCreateFile(false, Mp3File(shortest).c_str(), 0, 0, audio::kStreamPrescan);
    audio::ChannelPlay(stream, false);
    while (audio::ChannelIsActive(stream) == audio::kActivePlaying)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(audio::ChannelIsActive(stream), audio::kActiveStopped);
    EXPECT_EQ(FramePosition(stream), std::uint64_t(shortest.frames));
    audio::ChannelPlay(stream, false);
    EXPECT_EQ(FramePosition(stream), std::uint64_t(shortest.frames)) << "play without restart stays at the end";
    EXPECT_EQ(audio::ChannelIsActive(stream), audio::kActiveStopped);
}

// How far the reported position is from what the device has been given, measured from outside: the
// device writes into a pipe, a reader notes when each buffer arrives. Prints the figures; asserts only
// what holds on any machine load.
class DiskDevicePipe : public DiskDevice
{
protected:
    DiskDevicePipe() : DiskDevice("device-pipe")
    {
        unlink(path.c_str());
        mkfifo(path.c_str(), 0600);
    }
};

struct Arrival
{
    std::int64_t time;
    std::size_t bytes; // received so far
};

TEST_F(DiskDevicePipe, ReportedPositionAgainstWhatTheDeviceHasTaken)
{
    std::vector<unsigned char> received;
    std::vector<Arrival> arrivals;
    std::thread reader([&] {
        int fd = open(path.c_str(), O_RDONLY);
        unsigned char chunk[65536];
        for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;)
        {
            received.insert(received.end(), chunk, chunk + n);
            arrivals.push_back({os::QueryPerformanceCounter(), received.size()});
        }
        close(fd);
    });
    const std::uint64_t start = 10000;
    std::vector<std::pair<std::int64_t, std::uint64_t>> reports;
    {
        AudioSession session;
        audio::Stream stream = audio::StreamCreateFile(false, Mp3File(kTone44).c_str(), 0, 0, audio::kStreamPrescan);
        audio::ChannelSetPosition(stream, start * 4, audio::kPosByte);
        audio::ChannelPlay(stream, false);
        while (reports.size() < 300)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            reports.push_back({os::QueryPerformanceCounter(), FramePosition(stream)});
        }
    }
    reader.join();

    for (std::size_t i = 1; i < reports.size(); ++i)
        ASSERT_GE(reports[i].second, reports[i - 1].second) << "the position never steps back";
    std::ptrdiff_t at = FindFrame(AsSamples(received), Decoded(kTone44), start);
    ASSERT_GE(at, 0);
    // SDL writes the disk driver's output through a stdio buffer of exactly one device buffer, so the
    // buffers come out in pairs: the first held back since the previous callback, the second at once.
    // The second of a pair marks from outside when the device took that buffer and began to play it.
    // Reads close together (or one read of both) form a burst; a burst of two buffers or more ends
    // with the buffer the device took when it was written.
    std::vector<Arrival> anchors;
    const std::int64_t close = os::QueryPerformanceFrequency() / 500;
    for (std::size_t first = 0, last = 0; first < arrivals.size(); first = ++last)
    {
        while (last + 1 < arrivals.size() && arrivals[last + 1].time - arrivals[last].time < close)
            ++last;
        std::size_t before = first > 0 ? arrivals[first - 1].bytes : 0;
        if (arrivals[last].bytes - before >= 2 * 4096)
            anchors.push_back({arrivals[first].time, arrivals[last].bytes - 4096});
    }
    auto heard = [&](std::int64_t time, double& frame) {
        auto after = std::upper_bound(anchors.begin(), anchors.end(), time,
                                      [](std::int64_t t, const Arrival& a) { return t < a.time; });
        if (after == anchors.begin())
            return false;
        const Arrival& anchor = *(after - 1);
        double elapsed = double(time - anchor.time) / double(os::QueryPerformanceFrequency()) * kTone44.rate;
        frame = double(start) + (double(anchor.bytes) - double(at) * 2) / 4 + elapsed;
        return elapsed < 2 * 1024;
    };
    std::vector<double> errorMs;
    for (auto [time, reported] : reports)
    {
        double frame = 0;
        if (reported > start && heard(time, frame) && frame > double(start))
            errorMs.push_back((double(reported) - frame) * 1000.0 / kTone44.rate);
    }
    if (errorMs.empty())
        GTEST_SKIP() << "the machine was too busy to see the device's buffers arrive in pairs";
    std::sort(errorMs.begin(), errorMs.end(), [](double x, double y) { return std::abs(x) < std::abs(y); });
    std::printf("reported minus played as seen from outside (ms; one device buffer = %.1f ms): median %+.2f, "
                "95%% within %.2f, worst %+.2f over %zu reads\n",
                1024 * 1000.0 / kTone44.rate, errorMs[errorMs.size() / 2],
                std::abs(errorMs[errorMs.size() * 95 / 100]), errorMs.back(), errorMs.size());
    RecordProperty("median_error_ms", std::to_string(errorMs[errorMs.size() / 2]));
}

} // namespace
