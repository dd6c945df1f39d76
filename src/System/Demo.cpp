#include "System/Demo.h"

#include "director/Director.h"
#include "director/Tracks.h"
#include "System/BassTimer.h"
#include "System/BenchmarkReport.h"
#include "System/DemoSettings.h"
#include "System/FrameGrabber.h"
#include "System/FrameStats.h"
#include "System/Globals.h"
#include "System/LauncherDialog.h"
#include "System/RecordedClock.h"
#include "System/Letterbox.h"
#include "System/RenderTarget2D.h"
#include "System/StepProfile.h"
#include "System/capture/FrameSink.h"
#include "System/capture/Interruption.h"
#include "System/capture/Progress.h"
#include "System/preview/PreviewRun.h"

#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/ShadersAhead.h"
#include "DX10Wrapper/Window.h"
#include "audio/Audio.h"
#include "d3d10/D3D10DeviceStats.h"
#include "d3d10/D3D10Replay.h"
#include "os/Clock.h"
#include "os/Displays.h"
#include "os/Keyboard.h"
#include "os/Messages.h"
#include "os/Window.h"

#include <Vesk/Exception.h>
#include <sync/PlayerDevice.h>
#include <sync/SyncValue.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

namespace
{
constexpr float kExitThreshold = 10.0f;
const char* const kMusicFile = "deepwell.mp3";
const char* const kArchiveFile = "deepwell.ffs";
const char* const kMusicFailed = "failed to open music";

double GetSeconds()
{
    static const std::int64_t start = os::QueryPerformanceCounter();
    static const double period = 1.0 / double(os::QueryPerformanceFrequency());
    return double(os::QueryPerformanceCounter() - start) * period;
}

bool IsOffline(const Options& options)
{
    return options.mode != Options::Mode::Play && options.mode != Options::Mode::Preview;
}

// Chooses the display settings: the launcher's, or the command line's when it is skipped.
bool ChooseSettings(const Options& options)
{
    if (!IsOffline(options) && options.launcher && !RunLauncherDialog())
        return false;
    if (options.width > 0)
    {
        g_settings.width = options.width;
        g_settings.height = options.height;
    }
    if (options.fullscreen)
        g_settings.fullscreen = *options.fullscreen;
    if (options.vsync)
        g_settings.vsync = true;
    if (IsOffline(options))
        g_settings.fullscreen = false;
    return true;
}

audio::Stream OpenMusic(const Options& options)
{
    if (IsOffline(options))
        audio::UseFixedStepClock(options.fps);
    if (!audio::Init(audio::kDefaultDevice, 44100, 0, g_window->handle))
        throw Vesk::Exception("failed to init bass");
    const audio::Stream stream = audio::StreamCreateFile(false, kMusicFile, 0, 0, audio::kStreamPrescan);
    if (!stream)
        throw Vesk::Exception(kMusicFailed);
    return stream;
}

void CreateMainTarget()
{
    const Letterbox box = ComputeLetterbox(g_settings.width, g_settings.height, g_settings.fullscreen,
                                           g_settings.screenAspect);
    g_settings.screenAspect = box.screenAspect;
    g_renderWidth = box.renderWidth;
    g_renderHeight = box.renderHeight;
    for (int i = 0; i < 4; ++i)
        g_viewportRect[i] = box.viewportRect[i];
    g_mainTarget = new RenderTarget2D(g_device->GetDevice(), DXGI_FORMAT_R16G16B16A16_FLOAT, g_renderWidth,
                                      g_renderHeight, true, true, DXGI_FORMAT_D32_FLOAT);
}

// Where the music is: the row as a single-precision value, the time in full.
void ReadMusicClock(audio::Stream stream)
{
    g_row = RowAt(stream, audio::ChannelGetPosition(stream, audio::kPosByte));
    g_time = audio::ChannelBytes2Seconds(stream, audio::ChannelGetPosition(stream, audio::kPosByte));
}

const char* SignalName(int signal)
{
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

std::unique_ptr<FrameSink> OpenSink(const Options& options, double fromSeconds)
{
    if (options.mode == Options::Mode::Capture)
    {
        VideoSettings video;
        video.path = options.outputPath;
        video.musicPath = kMusicFile;
        video.musicStart = fromSeconds;
        video.width = g_settings.width;
        video.height = g_settings.height;
        video.fps = options.fps;
        return OpenVideo(video);
    }
    if (options.mode == Options::Mode::Frames)
        return OpenPngFrames(options.outputPath, FirstFrame(options));
    return nullptr;
}

class Run
{
public:
    Run(const Options& options, audio::Stream stream, BenchmarkReport* report)
        : options(options), stream(stream), report(report)
    {
    }

    int Play();

private:
    void StartRecording(double startSeconds);
    void CatchUp(Director& director);
    void StartAt(Director& director, double startSeconds);
    void Loop(Director& director);
    bool Frame(Director& director);
    void MeasurePreviousFrame(double now);
    bool UserQuits();
    bool ReachedEnd();
    void Record(double frameStart);
    void Present();
    void KeepProfile();
    int Finish();

    const Options& options;
    audio::Stream stream;
    BenchmarkReport* report;
    std::unique_ptr<FrameSink> sink;
    std::unique_ptr<FrameGrabber> grabber;
    std::unique_ptr<Progress> progress;
    std::unique_ptr<StepProfile> profile;
    FrameStats stats;
    int frames = 0;
    int totalFrames = 0;
    double previous = 0;
    double firstFrameAt = -1;
    UINT64 callsAtFrameStart = 0;
    int firstFrame = 0; // offline: the number of the first frame drawn (frame n is at n / fps seconds)
    int lastFrame = 0;
};

int Run::Play()
{
    // Offline, the first frame is the first of a whole run's frames at or after --from.
    const double startSeconds =
        IsOffline(options) ? double(FirstFrame(options)) / options.fps : options.fromRow / kRowsPerSecond;
    if (InterruptingSignal() != 0)
        return Finish();
    auto director = std::make_unique<Director>();
    DX10Wrapper::StopCompilingShadersAhead(); // every effect has loaded what it compiles
    // The music decoded while the effects loaded. Nothing is written before the media have loaded:
    // a run that cannot start leaves the output as it was.
    if (!audio::StreamReady(stream))
        throw Vesk::Exception(kMusicFailed);
    if (InterruptingSignal() != 0)
        return Finish();
    if (IsOffline(options))
        StartRecording(startSeconds);
    if (!options.without.empty())
        director->LeaveOut(options.without);
    audio::Start();
    audio::ChannelPlay(stream, false);
    if (IsOffline(options) && firstFrame > 0 && !options.fresh)
        CatchUp(*director);
    else if (startSeconds > 0)
        StartAt(*director, startSeconds);
    if (InterruptingSignal() != 0)
        return Finish();
    if (options.profile)
    {
        profile = std::make_unique<StepProfile>([] { FinishGLWork(g_device->GetDevice()); });
        director->SetProfile(profile.get());
    }
    previous = GetSeconds();
    if (os::IsEscapePressed())
        return Finish();
    try
    {
        Loop(*director);
    }
    catch (const Vesk::Exception&)
    {
        if (progress)
            progress->Break();
        throw;
    }
    return Finish();
}

void Run::StartRecording(double startSeconds)
{
    firstFrame = FirstFrame(options);
    lastFrame = LastFrame(options);
    sink = OpenSink(options, startSeconds);
    if (sink)
        grabber = std::make_unique<FrameGrabber>(*g_device, g_settings.width, g_settings.height);
    totalFrames = std::max(0, lastFrame - firstFrame + 1);
    progress = std::make_unique<Progress>(totalFrames, GetSeconds());
}

// Runs every frame before the first recorded one on the same fixed clock, without drawing it:
// triggers, emissions and their random draws, the particles' steps, the fish, the springs and the
// camera are then where a run from the start has them, and so is every frame recorded after.
void Run::CatchUp(Director& director)
{
    Progress catchingUp(firstFrame, GetSeconds(), "frames caught up, not drawn");
    SkipRasterizing(g_device->GetDevice(), true);
    int done = 0;
    for (; done < firstFrame && InterruptingSignal() == 0; ++done)
    {
        ReadMusicClock(stream);
        g_frameDelta = 1.0f / float(options.fps);
        if (!g_syncDevice->Update(float(g_row)) || !director.Draw())
            break;
        audio::Update(0);
        audio::StepFrame();
        catchingUp.Update(done + 1, GetSeconds());
    }
    SkipRasterizing(g_device->GetDevice(), false);
    catchingUp.Finish(done, GetSeconds());
    progress = std::make_unique<Progress>(totalFrames, GetSeconds());
}

// Plays from part-way: seeks the music, and places the camera where the frame before this one would have left it, so that
// the first frame is drawn as it is in a run from the start.
void Run::StartAt(Director& director, double startSeconds)
{
    const double previousFrame = std::max(0.0, startSeconds - 1.0 / options.fps);
    director.PlaceCamera(RowAt(stream, audio::ChannelSeconds2Bytes(stream, previousFrame)));
    audio::ChannelSetPosition(stream, audio::ChannelSeconds2Bytes(stream, startSeconds), audio::kPosByte);
}

void Run::Loop(Director& director)
{
    for (;;)
    {
        const bool ended = !Frame(director) || ReachedEnd();
        if (UserQuits() || InterruptingSignal() != 0)
            break;
        if (ended)
        {
            if (!options.loop)
                break;
            director.Rewind();
            audio::ChannelSetPosition(stream, 0, audio::kPosByte);
        }
    }
}

// One frame; false when the timeline has passed its end.
bool Run::Frame(Director& director)
{
    const double frameStart = GetSeconds();
    if (IsOffline(options))
        MeasurePreviousFrame(frameStart);
    ReadMusicClock(stream);
    if (IsOffline(options) && firstFrame + frames > lastFrame)
        return false;
    g_frameDelta = IsOffline(options) ? 1.0f / float(options.fps) : float(frameStart - previous);
    previous = frameStart;
    if (!g_syncDevice->Update(float(g_row)))
        return false;
    g_device->Clear(0, 0, 0, 0, 1.0f);
    if (!director.Draw())
        return false;
    Record(frameStart);
    Present();
    if (firstFrameAt < 0)
        firstFrameAt = GetSeconds();
    KeepProfile();
    audio::Update(0);
    if (IsOffline(options))
        audio::StepFrame();
    return true;
}

// A frame's time runs from its start to the next frame's, so the GPU work that its present
// flushes is counted with it.
void Run::MeasurePreviousFrame(double now)
{
    const UINT64 calls = GetGLCallCount(g_device->GetDevice());
    if (frames > 0)
        stats.Add(g_row, now - previous, long(calls - callsAtFrameStart));
    callsAtFrameStart = calls;
}

// The window closed or Escape was pressed.
bool Run::UserQuits()
{
    return !os::PumpMessages() || os::IsEscapePressed();
}

// The music's "Exit" track passed 10.
bool Run::ReachedEnd()
{
    return GetSyncValue(Tracks::Exit, g_row) > kExitThreshold;
}

void Run::Record(double frameStart)
{
    ++frames;
    if (sink)
    {
        ProfiledStep write(profile.get(), "frame write");
        const auto& pixels = grabber->Grab();
        sink->Write(pixels.data(), grabber->Width(), grabber->Height());
    }
    if (progress)
        progress->Update(frames, frameStart);
}

void Run::Present()
{
    ProfiledStep present(profile.get(), "present");
    g_device->Present(g_settings.vsync);
}

// The first frame is left out of the steps as it is of the frame times: it makes what later
// frames reuse.
void Run::KeepProfile()
{
    if (!profile)
        return;
    const StepProfile::StepTimes steps = profile->TakeFrame();
    if (frames > 1)
        stats.AddSteps(g_row, steps);
}

int Run::Finish()
{
    if (progress)
        progress->Finish(frames, GetSeconds());
    const int signal = InterruptingSignal();
    if (signal != 0 && frames == 0)
        std::fprintf(stderr, "Interrupted by %s before the first frame\n", SignalName(signal));
    else if (signal != 0)
        std::fprintf(stderr, "Interrupted by %s at frame %d (row %.2f)\n", SignalName(signal),
                     firstFrame + frames, g_row);
    if (sink)
    {
        sink->Finish();
        std::fprintf(stderr, "Wrote %d frames to %s\n", frames, options.outputPath.c_str());
    }
    // An interrupted benchmark has measured only part of the timeline: it reports nothing.
    if (report && signal == 0)
        report->Write(stats.Json(g_settings.width, g_settings.height, firstFrameAt));
    audio::StreamFree(stream);
    audio::Free();
    return signal != 0 ? 128 + signal : 0;
}
} // namespace

int RunDemo(const Options& options)
{
    GetSeconds(); // the clock starts here, so the first frame's time counts from start-up
    if (IsOffline(options))
        CatchInterruptions(); // before anything loads: a signal during start-up ends the run too
    if (IsOffline(options) && !os::HasDisplay())
        os::UseOffscreenVideo();
    if (!ChooseSettings(options))
        return 0;
    std::optional<BenchmarkReport> report;
    if (options.mode == Options::Mode::Benchmark)
        report.emplace(options.outputPath);
    // The shaders translate on the other processors while the window opens and the effects load.
    // The preview compiles the content folder's sources instead of the archive's.
    const DX10Wrapper::ShadersAhead shadersAhead(kArchiveFile, options.mode != Options::Mode::Preview);
    // The music takes longer to decode than the window and the effects take to load: it starts first.
    audio::DecodeFileAhead(kMusicFile);

    // A borderless popup, as the demo has always opened; --windowed asks for a frame.
    const bool framed = options.fullscreen.has_value() && !*options.fullscreen && !IsOffline(options);
    g_window = new DX10Wrapper::Window(g_settings.width, g_settings.height, framed);
    g_device = new DX10Wrapper::GraphicsDevice(g_window, g_settings.fullscreen, g_settings.refreshRate);
    g_proxy = new DX10Wrapper::Proxy(g_device);
    const audio::Stream stream = OpenMusic(options);
    BassTimer timer(stream, kRowsPerSecond);
    g_syncDevice = sync::CreatePlayerDevice("sync/smsh", &timer);
    if (!g_syncDevice)
        throw Vesk::Exception("Couln't connect to lodestar", "System/Demo", 108);
    sync::SetSyncDevice(g_syncDevice);
    CreateMainTarget();
    g_includeProxy = g_proxy;
    if (options.mode == Options::Mode::Preview)
        return RunPreview(options, stream);
    return Run(options, stream, report ? &*report : nullptr).Play();
}
