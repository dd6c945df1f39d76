// The launcher's choices on made-up monitors: what is offered, what is preselected, what the
// lists read, and what "DESCEND" writes.

#include "System/LauncherModel.h"

#include <gtest/gtest.h>

using Demo::Display;
using Demo::LauncherModel;
using Mode = Demo::Display::Settings;

namespace
{

Display MonitorWith(std::vector<Mode> modes)
{
    // The name is never checked; only the mode list matters.
    return Display{"made-up", std::move(modes)};
}

TEST(FindBest, PicksTheFirstOfTheLargestAmongMatchingModes)
{
    const Display display = MonitorWith({
        {1024, 768, 32, 60},  // 0
        {1920, 1080, 32, 60}, // 1
        {1920, 1080, 32, 60}, // 2: equal to 1, so 1 stays best
        {1920, 1080, 16, 75}, // 3: shallower, loses despite the higher rate
        {1920, 1080, 32, 50}, // 4
        {800, 600, 32, 144},  // 5
    });
    struct Case
    {
        int width, height, bits, frequency;
        int expected;
    } cases[] = {
        {0, 0, 0, 0, 1},   {1920, 0, 0, 0, 1},   {0, 0, 16, 0, 3},         {0, 0, 0, 50, 4},
        {0, 0, 0, 144, 5}, {1024, 768, 0, 0, 0}, {1920, 1080, 32, 75, -1}, {640, 0, 0, 0, -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(display.FindBest(c.width, c.height, c.bits, c.frequency), c.expected)
            << c.width << "x" << c.height << " " << c.bits << "bpp " << c.frequency << "hz";
    }
    // With no modes there is nothing to pick, so the result is -1.
    EXPECT_EQ(MonitorWith({}).FindBest(0, 0, 0, 0), -1);
}

TEST(LauncherModel, PreselectsTheLargestModeAndTheNearestAspect)
{
    struct Case
    {
        Mode largest;
        const char* aspect;
    } cases[] = {
        {{1920, 1080, 32, 60}, "16:9"}, {{1280, 1024, 32, 60}, "5:4"}, {{1680, 1050, 32, 60}, "16:10"},
        {{1600, 1200, 32, 60}, "4:3"},  {{2560, 1080, 32, 60}, "2:1"}, {{1080, 1920, 32, 60}, "9:16"},
    };
    for (const Case& c : cases)
    {
        // The largest mode sits in the middle, so selecting index 1 shows that size decides and
        // not position.
        LauncherModel model({MonitorWith({{800, 600, 32, 60}, c.largest, {1024, 768, 32, 60}})});
        SCOPED_TRACE(std::to_string(c.largest.width) + "x" + std::to_string(c.largest.height));
        EXPECT_EQ(model.SelectedMode(), 1);
        EXPECT_EQ(model.AspectTexts()[size_t(model.SelectedAspect())], c.aspect);
    }
}

TEST(LauncherModel, OffersOnlyWideAndDeepEnoughModesInReportedOrder)
{
    // 639 pixels wide, 16 bits and 320x200 are left out: at least 640 wide and more than 16 bits
    // are needed, and the rest stay in reported order.
    LauncherModel model({MonitorWith({
        {1280, 720, 32, 60},
        {639, 480, 32, 60},
        {640, 480, 16, 60},
        {640, 480, 24, 60},
        {320, 200, 32, 70},
        {1920, 1200, 32, 60},
    })});
    EXPECT_EQ(model.ModeTexts(0), (std::vector<std::string>{"1280x720: 32bpp @ 60hz", "640x480: 24bpp @ 60hz",
                                                            "1920x1200: 32bpp @ 60hz"}));
    // The default is an index into the offered list: 1920x1200 is its third entry.
    EXPECT_EQ(model.DefaultMode(0), 2);
    EXPECT_EQ(model.AspectTexts()[size_t(model.DefaultAspect(0))], "16:10");
}

TEST(LauncherModel, ListsDisplaysAndAspectRatiosAsTheBoxesShowThem)
{
    LauncherModel model({MonitorWith({{1280, 720, 32, 60}}), MonitorWith({{1280, 720, 32, 60}}),
                         MonitorWith({{1280, 720, 32, 60}})});
    EXPECT_EQ(model.DisplayLabels(), (std::vector<std::string>{"Display 1", "Display 2", "Display 3"}));
    // Index 2 is 16:9, 3 is 16:10 and 5 is 3:2; the selection tests below count on this order.
    EXPECT_EQ(model.AspectTexts(), (std::vector<std::string>{"4:3", "5:4", "16:9", "16:10", "2:1", "3:2",
                                                             "3:4", "4:5", "9:16", "10:16", "1:2", "2:3"}));
}

TEST(LauncherModel, StartsOnTheLastDisplayAndResetsChoicesWhenTheDisplayChanges)
{
    LauncherModel model({
        MonitorWith({{1024, 768, 32, 60}, {1600, 1200, 32, 60}}),
        MonitorWith({{1920, 1080, 32, 60}, {1280, 720, 32, 60}}),
    });
    // The last display starts selected, with its largest mode 1920x1080 and the nearest aspect
    // 16:9.
    EXPECT_EQ(model.SelectedDisplay(), 1);
    EXPECT_EQ(model.SelectedMode(), 0);
    EXPECT_EQ(model.SelectedAspect(), 2); // 16:9
    EXPECT_TRUE(model.fullscreen);
    EXPECT_TRUE(model.vsync);

    model.SelectMode(1);
    model.SelectAspect(5);
    // Changing display drops the earlier mode and aspect choices and applies the new display's
    // defaults.
    model.SelectDisplay(0);
    EXPECT_EQ(model.SelectedMode(), 1) << "the other display's largest mode";
    EXPECT_EQ(model.SelectedAspect(), 0) << "4:3 for 1600x1200";

    model.SelectMode(7); // no such mode: ignored
    // 12 is one past the last aspect and display 2 does not exist, so both calls leave the
    // selection as it was.
    model.SelectAspect(12);
    model.SelectDisplay(2);
    EXPECT_EQ(model.SelectedDisplay(), 0);
    EXPECT_EQ(model.SelectedMode(), 1);
    EXPECT_EQ(model.SelectedAspect(), 0);
}

void ExpectSettings(const DemoSettings& actual, const DemoSettings& expected)
{
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.refreshRate, expected.refreshRate);
    EXPECT_EQ(actual.screenAspect, expected.screenAspect);
    EXPECT_EQ(actual.fullscreen, expected.fullscreen);
    EXPECT_EQ(actual.vsync, expected.vsync);
}

TEST(LauncherModel, DescendWritesTheChosenModeAspectAndSwitches)
{
    DemoSettings settings;
    // The initial aspect is the single-precision 1.6 widened to double, hence the long literal.
    ExpectSettings(settings, {1280, 720, 100, 1.600000023841858, false, false});

    LauncherModel model({MonitorWith({{1280, 1024, 24, 75}, {1280, 720, 32, 60}})});
    model.WriteSettings(settings);
    // The 24-bit mode is written at 75 Hz with 5:4, which is 1.25, and fullscreen and vsync both
    // on by default.
    ExpectSettings(settings, {1280, 1024, 75, 1.25, true, true});

    model.SelectMode(1);
    model.SelectAspect(3);
    model.fullscreen = false;
    model.vsync = false;
    model.WriteSettings(settings);
    // 16:10 divided in double gives exactly 1.6, unlike the initial single-precision value.
    ExpectSettings(settings, {1280, 720, 60, 1.6, false, false});
}

// Displays the usual rules leave without a default still start with a mode selected.
TEST(LauncherModel, NeverStartsWithoutAMode)
{
    struct Case
    {
        const char* what;
        std::vector<Display> displays;
        const char* modeText;
        const char* aspect;
    } cases[] = {
        {"largest mode too shallow: the largest offered one",
         {MonitorWith({{1280, 1024, 32, 60}, {2560, 1440, 16, 60}})},
         "1280x1024: 32bpp @ 60hz",
         "5:4"},
        {"nothing worth offering: its largest mode anyway",
         {MonitorWith({{320, 240, 32, 60}, {600, 400, 32, 60}})},
         "600x400: 32bpp @ 60hz",
         "3:2"},
        {"no modes reported: the settings' initial mode",
         {MonitorWith({})},
         "1280x720: 32bpp @ 100hz",
         "16:9"},
        {"no displays at all: one display with the initial mode", {}, "1280x720: 32bpp @ 100hz", "16:9"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LauncherModel model(c.displays);
        // Even with no displays given, the model makes one, so index 0 is always valid.
        ASSERT_GE(model.DisplayCount(), 1);
        int d = model.SelectedDisplay();
        ASSERT_GE(model.SelectedMode(), 0);
        // With no reported modes, the list shows the settings' initial 1280x720 at 100 Hz.
        EXPECT_EQ(model.ModeTexts(d)[size_t(model.SelectedMode())], c.modeText);
        EXPECT_EQ(model.AspectTexts()[size_t(model.SelectedAspect())], c.aspect);
    }
}

} // namespace
