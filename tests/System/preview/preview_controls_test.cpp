/*
 * Checks that Preview::Controls turns a key press at a music row into a command, that digits
 * confirmed with Enter jump to the typed row, that section names follow the row, and that each
 * section start in kTimelineSections is a row where the decisions of Demo::Timeline change. Every
 * case builds a fresh Controls, so typed digits never carry from one case into the next.
 */
#include "System/preview/PreviewControls.h"
#include "director/Timeline.h"
#include "director/TimelineSections.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using os::Key;
using Preview::Command;

// One key press at one row and the command it must give; target is checked only when kind is Jump.
struct Case
{
    double row;
    os::KeyPress press;
    Command::Kind kind;
    double target;
};

// Keys that are not digits carry digit value 0 in the third field, the one Digit fills.
os::KeyPress Press(Key key, bool shift = false)
{
    return {key, shift, 0};
}
os::KeyPress Digit(int digit)
{
    return {Key::Digit, false, digit};
}

TEST(PreviewControls, KeysJumpOnTheirGridAndStayInTheDemo)
{
    // The table pins the grids. Arrows step to the next multiple of 8 (100 to 104, 104 to 112, 100
    // to 96), and pages step to multiples of 32 (100 to 128 or 96). Shifted pages step to section
    // starts (544, 2080, or back to 32). Every jump stays within 0 and 5036. A row read just short
    // of the grid, such as 103.9996, is taken as on it, so Right gives 112, not 104.
    const Case cases[] = {
        {100, Press(Key::Space), Command::TogglePause, 0},
        {100, Press(Key::Right), Command::Jump, 104},
        {104, Press(Key::Right), Command::Jump, 112},
        {103.9996, Press(Key::Right), Command::Jump, 112}, // read back from the music just short of 104
        {100, Press(Key::Left), Command::Jump, 96},
        {96, Press(Key::Left), Command::Jump, 88},
        {96.0004, Press(Key::Left), Command::Jump, 88},
        {3, Press(Key::Left), Command::Jump, 0},
        {0, Press(Key::Left), Command::Jump, 0},
        {5036, Press(Key::Right), Command::Jump, 5036},
        {100, Press(Key::PageDown), Command::Jump, 128},
        {100, Press(Key::PageUp), Command::Jump, 96},
        {96, Press(Key::PageUp), Command::Jump, 64},
        {5030, Press(Key::PageDown), Command::Jump, 5036},
        {100, Press(Key::PageDown, true), Command::Jump, 544},
        {544, Press(Key::PageDown, true), Command::Jump, 2080},
        {3700, Press(Key::PageDown, true), Command::Jump, 5036},
        {600, Press(Key::PageUp, true), Command::Jump, 544},
        {544, Press(Key::PageUp, true), Command::Jump, 32},
        {10, Press(Key::PageUp, true), Command::Jump, 0},
        {3000, Press(Key::Home), Command::Jump, 0},
        {100, Press(Key::R), Command::ReloadAll, 0},
        {100, Press(Key::Escape), Command::Quit, 0},
        {100, Press(Key::Other), Command::None, 0},
        {100, Press(Key::Enter), Command::None, 0}, // nothing typed
    };
    for (const Case& c : cases)
    {
        Preview::Controls controls;
        const Command command = controls.Handle(c.press, c.row);
        EXPECT_EQ(command.kind, c.kind) << "key " << int(c.press.key) << " at row " << c.row;
        if (c.kind == Command::Jump)
        {
            EXPECT_DOUBLE_EQ(command.row, c.target) << "key " << int(c.press.key) << " at row " << c.row;
        }
    }
}

TEST(PreviewControls, TypedRowJumpsOnEnter)
{
    struct Typing
    {
        std::vector<os::KeyPress> presses;
        double target;
    };
    // Backspace drops the last digit, so 1, 5, back, 0 gives 10, and 9999 is held to the end at
    // 5036; the row passed in, 700, plays no part in the target.
    const Typing cases[] = {
        {{Digit(1), Digit(2), Digit(0), Digit(0)}, 1200},
        {{Digit(1), Digit(5), Press(Key::Backspace), Digit(0)}, 10},
        {{Digit(9), Digit(9), Digit(9), Digit(9)}, 5036},
        {{Digit(0)}, 0},
    };
    for (const Typing& c : cases)
    {
        Preview::Controls controls;
        for (const os::KeyPress& press : c.presses)
            EXPECT_EQ(controls.Handle(press, 700).kind, Command::None);
        EXPECT_FALSE(controls.Typed().empty());
        const Command command = controls.Handle(Press(Key::Enter), 700);
        EXPECT_EQ(command.kind, Command::Jump);
        EXPECT_DOUBLE_EQ(command.row, c.target);
        EXPECT_TRUE(controls.Typed().empty());
    }
}

TEST(PreviewControls, SectionNamesFollowTheRow)
{
    EXPECT_STREQ(Demo::SectionName(0), "darkness");
    EXPECT_STREQ(Demo::SectionName(543.9), "wreck");
    EXPECT_STREQ(Demo::SectionName(544), "title and credits");
    EXPECT_STREQ(Demo::SectionName(5036), "jellyfish and scroller");
}

// The section starts are where the timeline changes what it draws.
TEST(PreviewControls, SectionStartsAreTheTimelinesOwn)
{
    // Every track reads 0, so the decisions depend on the row alone.
    Demo::Timeline timeline([](const char*, double) { return 0.0f; });
    auto kinds = [&](double row)
    {
        Demo::TimelineInput in;
        in.row = row;
        std::size_t n = 0;
        const auto& steps = timeline.Decide(in, n);
        std::vector<int> result;
        // Clock steps are left out, so only the other step kinds are compared.
        for (std::size_t i = 0; i < n; ++i)
            if (steps[i].kind != Demo::TimelineStep::SetFishClock &&
                steps[i].kind != Demo::TimelineStep::SetParticleClock)
                result.push_back(steps[i].kind);
        return result;
    };
    // A start of 0 has no row before it and is skipped; half a row before each other start must
    // decide differently from the start itself.
    for (const Demo::TimelineSection& section : Demo::kTimelineSections)
        if (section.start > 0)
        {
            EXPECT_NE(kinds(section.start - 0.5), kinds(section.start)) << section.name;
        }
}
} // namespace
