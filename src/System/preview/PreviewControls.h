// What the preview's keys do, decided without a window: pause and resume, jumps by beats (8 rows),
// bars (32 rows) and sections, to the start, or to a row typed as digits and Enter; reload; quit.
// Every jump lands on a row in [0, the timeline's end]. Beat and bar jumps go to the previous or
// next line of their grid, so a row between two beats goes first to the beat it is in.
#pragma once

#include "os/KeyPresses.h"

#include <string>

namespace Preview
{

struct Command
{
    enum Kind
    {
        None,
        TogglePause,
        Jump,      // to row
        ReloadAll, // what only reloads on request, and everything else again
        Quit,
    };

    Kind kind = None;
    double row = 0;
};

class Controls
{
public:
    // row: where the demo is now.
    Command Handle(const os::KeyPress& press, double row);

    // The digits typed so far and not yet confirmed with Enter, for the title line.
    const std::string& Typed() const { return typed; }

private:
    std::string typed;
};

// The row clamped to [0, end of the timeline].
double ClampRow(double row);

} // namespace Preview
