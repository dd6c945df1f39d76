// A progress bar on standard error for offline rendering: frames done, speed and time left.
#pragma once

#include <cstdio>

class Progress
{
public:
    Progress(int totalFrames, double startSeconds) : total(totalFrames), start(startSeconds) {}

    // Redraws at most a few times a second; `now` is the wall clock in seconds.
    void Update(int framesDone, double now);
    void Finish(int framesDone, double now);

private:
    void Print(int framesDone, double now, const char* end);

    int total;
    double start;
    double lastPrint = -1;
};
