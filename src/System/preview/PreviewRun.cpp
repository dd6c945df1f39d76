#include "System/preview/PreviewRun.h"

#include "director/Director.h"
#include "System/BassTimer.h"
#include "System/DemoSettings.h"
#include "System/Globals.h"
#include "System/preview/ContentFileSystem.h"
#include "System/preview/ContentReload.h"
#include "System/preview/GuardedFrame.h"
#include "System/preview/Landing.h"
#include "System/preview/PreviewControls.h"
#include "System/preview/SoundtrackRender.h"
#include "director/Timeline.h"
#include "director/TimelineSections.h"

#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/Window.h"
#include "os/Clock.h"
#include "os/KeyPresses.h"
#include "os/Messages.h"
#include "os/WindowTitle.h"

#include <Vesk/Camera.h>
#include <sync/Device.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace Preview
{
namespace
{
// Wall-clock time a preview frame gives to replaying towards a jump's row.
constexpr double kReplaySlice = 0.1;

#ifdef SALTMARSH_CONTENT_DIR
const char* const kBuiltContentDir = SALTMARSH_CONTENT_DIR;
#else
const char* const kBuiltContentDir = "content";
#endif

double Seconds()
{
    static const std::int64_t start = os::QueryPerformanceCounter();
    return double(os::QueryPerformanceCounter() - start) / double(os::QueryPerformanceFrequency());
}

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

class Session
{
public:
    Session(const std::string& contentDir, const Options& options, audio::Stream stream, ContentFileSystem& files)
        : stream(stream), timer(stream, kRowsPerSecond), reload(contentDir, files, director.GetCamera()),
          soundtrack(contentDir + "/music/deepwell.score"), fromRow(ClampRow(options.fromRow)), fps(options.fps)
    {
    }

    int Run();

private:
    bool TakeKeys();
    void JumpTo(double row);
    bool Replaying();
    void TogglePause();
    std::string LandingStatus() const;
    void ReadMusicClock();
    void TakeNewSoundtrack();
    void ShowTitle(double frameTime);

    audio::Stream stream;
    BassTimer timer;
    Director director;
    ContentReload reload;
    SoundtrackRender soundtrack;
    std::string soundtrackStatus;
    GuardedFrame frame;
    Controls controls;
    double fromRow;
    int fps; // of the recording whose pictures a jump lands on
    std::optional<Landing> landing;
    bool shownApproximate = false; // the jump's first picture, drawn before the replay
    bool playAfterLanding = false;
    double landingStarted = 0;
    std::string landedStatus;
};

int Session::Run()
{
    os::StartKeyPresses();
    audio::Start();
    audio::ChannelPlay(stream, false);
    if (fromRow > 0)
        JumpTo(fromRow);
    double previous = Seconds();
    for (;;)
    {
        const double frameStart = Seconds();
        if (!TakeKeys())
            break;
        reload.Poll();
        TakeNewSoundtrack();
        if (Replaying())
        {
            ShowTitle(frameStart - previous);
            previous = frameStart;
            if (!os::PumpMessages())
                break;
            continue; // the window keeps the approximate picture meanwhile
        }
        const bool landingNow = landing && shownApproximate; // the replay is done
        if (landingNow)
        {
            landing->Land();
            if (playAfterLanding)
                timer.Play();
        }
        else
        {
            ReadMusicClock();
            // Held, the picture stays as it is: nothing that steps with the frame time moves on.
            g_frameDelta = timer.IsPlaying() ? float(frameStart - previous) : 0.0f;
        }
        g_syncDevice->Update(float(g_row));
        g_device->Clear(0, 0, 0, 0, 1.0f);
        // Held, the camera stays where the frame before left it, so the picture stays as it is too
        // (a jump's landed picture among them); a frame moves it on for the next only in play.
        const Vesk::Camera camera = Vesk::sharedCamera;
        frame.Run([this] { director.Draw(); });
        if (!timer.IsPlaying())
            Vesk::sharedCamera = camera;
        g_device->Present(g_settings.vsync);
        audio::Update(0);
        if (landingNow)
        {
            char note[120];
            std::snprintf(note, sizeof note, "landed as recorded at %d fps (%d frames replayed in %.1f s)", fps,
                          landing->Total(), Seconds() - landingStarted);
            landedStatus = note;
            landing.reset();
        }
        shownApproximate = landing.has_value();
        ShowTitle(frameStart - previous);
        previous = frameStart;
        if (!os::PumpMessages())
            break;
    }
    audio::StreamFree(stream);
    return 0;
}

// False when the maker quits.
bool Session::TakeKeys()
{
    // Keys pressed faster than the frames come add up: each jump starts where the one before it went.
    double row = landing ? landing->Row() : g_row; // while replaying, g_row is a replayed frame's
    for (const os::KeyPress& press : os::TakeKeyPresses())
    {
        const Command command = controls.Handle(press, row);
        switch (command.kind)
        {
        case Command::TogglePause:
            TogglePause();
            break;
        case Command::Jump:
            JumpTo(command.row);
            row = command.row;
            break;
        case Command::ReloadAll:
            reload.ReloadAll();
            soundtrack.Start();
            break;
        case Command::Quit:
            return false;
        case Command::None:
            break;
        }
    }
    return true;
}

// The jump shows its approximate picture at once (the sections start as when played, what lives on
// from earlier frames does not), then replays from the top and lands on the recorded picture. The
// music holds meanwhile.
void Session::JumpTo(double row)
{
    if (!landing)
        playAfterLanding = timer.IsPlaying();
    timer.Pause();
    timer.SetRow(float(row));
    director.GetTimeline().Rearm(row);
    // The first frame after the jump already looks from where the path has the camera there.
    director.PlaceCamera(row);
    landing.emplace(director, stream, fps, row);
    shownApproximate = false;
    landingStarted = Seconds();
    landedStatus.clear();
}

// True while a jump replays towards its row; the approximate picture has been shown by then. A
// replayed frame that throws (an edit that does not fit a mesh) ends the landing where it is.
bool Session::Replaying()
{
    if (!landing || !shownApproximate)
        return false;
    bool done = false;
    if (frame.Run([this, &done] { done = landing->Advance(kReplaySlice); }))
        return !done;
    landing.reset();
    if (playAfterLanding)
        timer.Play();
    return false;
}

// While a jump replays, Space says whether the music plays on once it has landed.
void Session::TogglePause()
{
    if (landing)
        playAfterLanding = !playAfterLanding;
    else if (timer.IsPlaying())
        timer.Pause();
    else
        timer.Play();
}

std::string Session::LandingStatus() const
{
    if (!landing)
        return landedStatus;
    char note[120];
    std::snprintf(note, sizeof note, "approximate: replaying to row %.1f at %d fps, %d/%d frames", landing->Row(),
                  fps, std::max(landing->Replayed(), 0), landing->Total());
    return note;
}

// The music rendered again takes over where the old one was, playing or held as it was.
void Session::TakeNewSoundtrack()
{
    std::string failure;
    const audio::Stream fresh = soundtrack.Take(failure);
    if (!failure.empty())
    {
        soundtrackStatus = "FAILED: " + failure;
        std::fprintf(stderr, "preview: %s\n", soundtrackStatus.c_str());
    }
    if (!fresh)
        return;
    soundtrackStatus.clear();
    const float row = timer.GetRow();
    const bool playing = timer.IsPlaying();
    timer.Pause();
    audio::StreamFree(stream);
    stream = fresh;
    timer = BassTimer(stream, kRowsPerSecond);
    timer.SetRow(row);
    if (playing)
        timer.Play();
    std::fprintf(stderr, "preview: soundtrack rendered again\n");
}

// As the demo reads it: the row in single precision, the time in full. The preview does not end
// with the music: at the last row it holds.
void Session::ReadMusicClock()
{
    g_row = double(timer.GetRow());
    if (g_row > Demo::Timeline::kEndRow)
    {
        timer.Pause();
        JumpTo(Demo::Timeline::kEndRow);
        g_row = double(timer.GetRow());
    }
    g_time = audio::ChannelBytes2Seconds(stream, audio::ChannelGetPosition(stream, audio::kPosByte));
}

void Session::ShowTitle(double frameTime)
{
    char line[160];
    // While a jump replays, the clock is the replayed frames': the title stays at the row jumped to.
    const double row = landing ? landing->Row() : g_row;
    const double time = landing ? row / kRowsPerSecond : g_time;
    const bool playing = landing ? playAfterLanding : timer.IsPlaying();
    std::snprintf(line, sizeof line, "Saltmarsh preview | row %.1f | %.2f s | %s | %.1f ms%s", row, time,
                  Demo::SectionName(row), frameTime * 1000, playing ? "" : " | paused");
    std::string title = line;
    if (!LandingStatus().empty())
        title += " | " + LandingStatus();
    if (!controls.Typed().empty())
        title += " | go to row " + controls.Typed();
    if (soundtrack.Running())
        title += " | rendering the soundtrack";
    if (!soundtrackStatus.empty())
        title += " | " + soundtrackStatus;
    if (!frame.Failure().empty())
        title += " | " + FirstLine(frame.Failure());
    if (!reload.Status().empty())
        title += " | " + FirstLine(reload.Status());
    os::SetWindowTitle(g_window->handle, title);
}
} // namespace
} // namespace Preview

int RunPreview(const Options& options, audio::Stream stream)
{
    // Shaders are read from the content folder where it has them, so an edit shows without a build.
    const std::string contentDir =
        options.contentDir.empty() ? Preview::kBuiltContentDir : options.contentDir;
    auto* files = new Preview::ContentFileSystem(contentDir, g_proxy->fileSystem.Get());
    g_proxy->fileSystem = Vesk::Managed<Vesk::FileSystem>(files);
    const int status = Preview::Session(contentDir, options, stream, *files).Run();
    audio::Free();
    return status;
}
