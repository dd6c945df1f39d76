// Where the timeline's sections start and what a demo maker calls them, for finding one's way
// around the demo (the preview's title line and its section jumps). The timeline decides what each
// section draws; these starts are the rows at which its choice changes.
#pragma once

#include <array>

namespace Demo
{

struct TimelineSection
{
    double start;
    const char* name;
};

inline constexpr std::array<TimelineSection, 6> kTimelineSections = {{
    {0, "darkness"},
    {32, "wreck"},
    {544, "title and credits"},
    {2080, "squid and greetings"},
    {2888, "plants"},
    {3616, "jellyfish and scroller"},
}};

// The name of the section that contains the row (the first one for rows before it).
inline const char* SectionName(double row)
{
    const char* name = kTimelineSections[0].name;
    for (const TimelineSection& section : kTimelineSections)
        if (row >= section.start)
            name = section.name;
    return name;
}

} // namespace Demo
