/*
 * Checks window creation through options built by one helper. The client area matches the asked
 * size in framed and borderless styles, odd sizes included. A fullscreen window in a 1920x1080
 * mode covers that size. With no display, construction throws a Vesk::Exception whose message says
 * so.
 */
#include "os/Window.h"

#include <Vesk/Exception.h>

#include <gtest/gtest.h>

#include "scoped_no_display.h"

#include <string>

namespace
{

os::WindowOptions Options(int width, int height, os::WindowStyle style)
{
    os::WindowOptions options;
    options.title = "Saltmarsh Invitation";
    options.className = "SMSH";
    options.width = width;
    options.height = height;
    options.style = style;
    return options;
}

TEST(Window, ClientAreaHasTheAskedSizeInEveryStyle)
{
    struct Case
    {
        const char* name;
        int width, height;
        os::WindowStyle style;
    } cases[] = {
        {"borderless 1280x720", 1280, 720, os::WindowStyle::BorderlessPopup},
        {"framed 640x480", 640, 480, os::WindowStyle::Framed},
        {"borderless odd 333x177", 333, 177, os::WindowStyle::BorderlessPopup},
    };
    for (const Case& c : cases)
    {
        // Each window is destroyed at the end of its loop pass, before the next case opens
        // another.
        os::Window window(Options(c.width, c.height, c.style));
        EXPECT_NE(window.Handle(), nullptr) << c.name;
        EXPECT_EQ(window.ClientWidth(), c.width) << c.name;
        EXPECT_EQ(window.ClientHeight(), c.height) << c.name;
        EXPECT_EQ(window.ClassName(), "SMSH") << c.name;
    }
}

TEST(Window, FullscreenTakesTheWholeDisplayInTheAskedMode)
{
    os::WindowOptions options = Options(1920, 1080, os::WindowStyle::BorderlessPopup);
    options.fullscreen = true;
    options.displayIndex = 0;
    options.mode = {1920, 1080, 32, 0};
    os::Window window(options);
    EXPECT_EQ(window.ClientWidth(), 1920);
    EXPECT_EQ(window.ClientHeight(), 1080);
}

TEST(Window, WithoutADisplayCreationThrowsAndSaysSo)
{
    ScopedNoDisplay noDisplay;
    try
    {
        os::Window window(Options(1280, 720, os::WindowStyle::BorderlessPopup));
        // Reached only if the constructor returned; the catch then checks the message text, not
        // just the exception type.
        FAIL() << "a window was created without a display";
    }
    catch (const Vesk::Exception& e)
    {
        EXPECT_NE(std::string(e.message.CStr()).find("No display"), std::string::npos) << e.message.CStr();
    }
}

} // namespace
