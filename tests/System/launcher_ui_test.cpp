// The launcher dialog as a person uses it, on the virtual X server: the real GTK window, keys
// pressed through the X test extension, the outcome read from the program's output.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

struct Outcome
{
    std::string output;
    int status;
};

// Starts the dialog over the made-up monitors, waits for its window, focuses it and types
// `keys` (X key names) through the X test extension, as a keyboard would. A dialog that does not
// react is ended after 30 s, so a fault fails the test instead of hanging it.
Outcome TypeInDialog(const std::string& keys)
{
    FILE* dialog = popen("timeout 30 " LAUNCHER_UI_PROGRAM " --made-up", "r");
    if (!dialog)
        return {"cannot start " LAUNCHER_UI_PROGRAM, -1};
    int focused = std::system("timeout 30 xdotool search --sync --onlyvisible --name 'Saltmarsh Invitation' "
                              "windowfocus --sync");
    int typed = std::system(("xdotool key --clearmodifiers " + keys).c_str());
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, dialog))
        output += buffer;
    int status = pclose(dialog);
    EXPECT_EQ(focused, 0) << "the dialog's window did not appear";
    EXPECT_EQ(typed, 0);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(LauncherDialog, EnterStartsWithTheLastDisplaysDefaults)
{
    Outcome outcome = TypeInDialog("Return");
    // The second monitor's largest mode is 1680x1050 at 32 bits, 60 Hz; its nearest aspect 16:10.
    EXPECT_EQ(outcome.output, "descend width=1680 height=1050 refreshRate=60 screenAspect=1.6000000000000001 "
                              "fullscreen=1 vsync=1\n");
    EXPECT_EQ(outcome.status, 0);
}

TEST(LauncherDialog, KeyboardChoicesReachTheSettings)
{
    // Focus starts on DESCEND; Tab goes to SURFACE, then wraps to the display box. Up chooses
    // the first display, which moves mode and aspect to its defaults (1920x1080 at 60 Hz, 16:9);
    // four more Tabs reach Vertical Sync, Space unchecks it, and Enter starts.
    Outcome outcome = TypeInDialog("Tab Tab Up Tab Tab Tab Tab space Return");
    EXPECT_EQ(outcome.output, "descend width=1920 height=1080 refreshRate=60 screenAspect=1.7777777777777777 "
                              "fullscreen=1 vsync=0\n");
    EXPECT_EQ(outcome.status, 0);
}

TEST(LauncherDialog, EscapeQuitsWithStatusZero)
{
    Outcome outcome = TypeInDialog("Escape");
    EXPECT_EQ(outcome.output, "surface\n");
    EXPECT_EQ(outcome.status, 0);
}

} // namespace
