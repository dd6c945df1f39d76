/*
 * Maps each key press to a Command and keeps only the typed digits between calls. Beat and bar
 * jumps snap to an 8-row or 32-row grid, shifted page keys go to section starts, and every jump is
 * clamped to the timeline.
 */
#include "System/preview/PreviewControls.h"

#include "director/Timeline.h"
#include "director/TimelineSections.h"

#include <algorithm>
#include <cmath>

namespace Preview
{
namespace
{
constexpr double kBeat = 8;
constexpr double kBar = 32;
constexpr std::size_t kMaxTypedDigits = 6;
// The row read back from the music after a seek can miss the grid line by a rounding: a row this
// close to a line counts as on it.
constexpr double kOnLine = 1e-3;

double PreviousLine(double row, double step)
{
    // Example with step 8: row 16 gives ceil(2 - 0.000125) - 1 = 1, so 8. Row 20 gives 3 - 1 = 2,
    // so 16.
    return (std::ceil(row / step - kOnLine / step) - 1) * step;
}

double NextLine(double row, double step)
{
    return (std::floor(row / step + kOnLine / step) + 1) * step;
}

double PreviousSectionStart(double row)
{
    double start = 0;
    // Keeps the last listed start that lies clearly below the row, or 0 when there is none.
    for (const Demo::TimelineSection& section : Demo::kTimelineSections)
        if (section.start < row - kOnLine)
            start = section.start;
    return start;
}

double NextSectionStart(double row)
{
    for (const Demo::TimelineSection& section : Demo::kTimelineSections)
        if (section.start > row + kOnLine)
            return section.start;
    // With no section starting after the row, the jump goes to the timeline's end.
    return Demo::Timeline::kEndRow;
}

Command JumpTo(double row)
{
    return {Command::Jump, ClampRow(row)};
}
} // namespace

double ClampRow(double row)
{
    return std::clamp(row, 0.0, Demo::Timeline::kEndRow);
}

Command Controls::Handle(const os::KeyPress& press, double row)
{
    using os::Key;
    switch (press.key)
    {
    case Key::Space:
        return {Command::TogglePause};
    case Key::Left:
        return JumpTo(PreviousLine(row, kBeat));
    case Key::Right:
        return JumpTo(NextLine(row, kBeat));
    case Key::PageUp:
        return JumpTo(press.shift ? PreviousSectionStart(row) : PreviousLine(row, kBar));
    case Key::PageDown:
        return JumpTo(press.shift ? NextSectionStart(row) : NextLine(row, kBar));
    case Key::Home:
        return JumpTo(0);
    case Key::Digit:
        // Further digits are dropped, so stod reads at most 999999, and JumpTo clamps that to the
        // timeline.
        if (typed.size() < kMaxTypedDigits)
            typed += char('0' + press.digit);
        return {};
    case Key::Backspace:
        if (!typed.empty())
            typed.pop_back();
        return {};
    case Key::Enter:
    {
        if (typed.empty())
            return {};
        const double target = std::stod(typed);
        typed.clear();
        return JumpTo(target);
    }
    case Key::R:
        return {Command::ReloadAll};
    case Key::Escape:
        return {Command::Quit};
    default:
        return {};
    }
}

} // namespace Preview
