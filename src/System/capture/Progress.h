// A progress bar on standard error for offline rendering: frames done, speed and time left.
#pragma once

#include <cstdio>

class Progress
{
public:
    // `label` heads the line and says what the frames are for (a replay that draws nothing says so).
    Progress(int totalFrames, double startSeconds, const char* label = "frames")
        : total(totalFrames), start(startSeconds), label(label)
    {
    }

    // Redraws at most a few times a second; `now` is the wall clock in seconds.
    void Update(int framesDone, double now);
    void Finish(int framesDone, double now);
    // Ends the bar's line, if one is open, so that a message printed next starts a line of its own.
    void Break();

private:
    void Print(int framesDone, double now, const char* end);

    int total;
    double start;
    const char* label;
    double lastPrint = -1;
    bool lineOpen = false;
};
