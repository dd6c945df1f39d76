// The quit message and the Escape key, with events injected into SDL's queue as the X11 backend
// would queue them.
#include "os/Keyboard.h"
#include "os/Messages.h"
#include "os/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{

class Events : public ::testing::Test
{
protected:
    Events() : window(Options()) {}

    static os::WindowOptions Options()
    {
        os::WindowOptions options;
        options.title = "events";
        options.width = 320;
        options.height = 200;
        return options;
    }

    // Drains what the window system queued on its own (exposure, focus) without losing a quit.
    void DrainStartupEvents()
    {
        for (int i = 0; i < 10; ++i)
            os::PumpMessages();
        os::IsEscapePressed();
    }

    void PushEscapeDown()
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(reinterpret_cast<SDL_Window*>(window.Handle()));
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        event.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&event);
    }

    os::Window window;
};

TEST_F(Events, PumpReturnsTrueWhileNoQuitIsQueuedAndNeverBlocks)
{
    DrainStartupEvents();
    EXPECT_TRUE(os::PumpMessages());
    EXPECT_TRUE(os::PumpMessages());
}

TEST_F(Events, ClosingTheWindowOrQuittingEndsThePump)
{
    DrainStartupEvents();
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(reinterpret_cast<SDL_Window*>(window.Handle()));
    SDL_PushEvent(&close);
    EXPECT_FALSE(os::PumpMessages()) << "window close";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(os::PumpMessages()) << "SDL quit";

    os::PostQuitMessage();
    EXPECT_FALSE(os::PumpMessages()) << "posted quit";
    EXPECT_TRUE(os::PumpMessages()) << "the quit message is delivered once";
}

TEST_F(Events, EscapePressIsLatchedUntilTheNextQuery)
{
    DrainStartupEvents();
    EXPECT_FALSE(os::IsEscapePressed());

    PushEscapeDown();
    // The pump takes the key event off the queue before the key is asked about, as the frame loop does.
    EXPECT_TRUE(os::PumpMessages());
    EXPECT_TRUE(os::IsEscapePressed());
    EXPECT_FALSE(os::IsEscapePressed()) << "the press is reported once when the key is no longer down";
}

TEST_F(Events, OtherKeysDoNotCountAsEscape)
{
    DrainStartupEvents();
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_PushEvent(&event);
    EXPECT_FALSE(os::IsEscapePressed());
}

// Polls as a frame loop would until the key reads as wanted; the deadline only keeps a broken
// X server from hanging the test.
bool EscapeReadsWithin(bool wanted)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline)
    {
        os::PumpMessages();
        if (os::IsEscapePressed() == wanted)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// A real key from the X server (xdotool's fake input), to cover "down now" as well as the latch.
TEST_F(Events, RealEscapeKeyHeldReleasedAndTapped)
{
    if (std::system("command -v xdotool > /dev/null") != 0)
        GTEST_SKIP() << "xdotool is not installed";
    DrainStartupEvents();
    ASSERT_EQ(std::system("xdotool search --name '^events$' windowfocus --sync keydown Escape"), 0);
    ASSERT_TRUE(EscapeReadsWithin(true));
    EXPECT_TRUE(os::IsEscapePressed()) << "held down: every query reads it";
    EXPECT_TRUE(os::IsEscapePressed()) << "held down: every query reads it";

    ASSERT_EQ(std::system("xdotool keyup Escape"), 0);
    ASSERT_TRUE(EscapeReadsWithin(false));
    EXPECT_FALSE(os::IsEscapePressed()) << "released";

    // Pressed and released between two queries: the next query still sees it, once.
    ASSERT_EQ(std::system("xdotool key Escape"), 0);
    ASSERT_TRUE(EscapeReadsWithin(true));
    EXPECT_FALSE(os::IsEscapePressed());
}

} // namespace
