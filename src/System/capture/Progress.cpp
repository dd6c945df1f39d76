/*
 * Draws one line on standard error that each print rewrites from its start, throttled by Update
 * and closed with a newline by Finish or Break.
 */
#include "System/capture/Progress.h"

#include <algorithm>

void Progress::Update(int framesDone, double now)
{
    if (now - lastPrint < 0.25)
        return;
    lastPrint = now;
    Print(framesDone, now, "");
}

void Progress::Finish(int framesDone, double now) { Print(framesDone, now, "\n"); }

void Progress::Break()
{
    if (lineOpen)
        std::fputc('\n', stderr);
    lineOpen = false;
}

void Progress::Print(int done, double now, const char* end)
{
    constexpr int kWidth = 30;
    // For 150 of 600 frames after 10 seconds: fraction 0.25, 7 of 30 marks filled, 15 fps, and 450
    // / 15 = 30 seconds, shown as 0:30 left.
    const double fraction = total > 0 ? std::min(1.0, double(done) / total) : 1.0;
    const int filled = int(fraction * kWidth);
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i)
        bar[i] = i < filled ? '#' : '-';
    bar[kWidth] = 0;

    const double elapsed = now - start;
    const double fps = elapsed > 0 ? done / elapsed : 0;
    const int left = fps > 0 ? int((total - done) / fps) : 0;
    std::fprintf(stderr, "\r[%s] %d/%d %s  %5.1f fps  %d:%02d left %s", bar, done, total, label, fps, left / 60,
                 left % 60, end);
    std::fflush(stderr);
    // Break uses this to add a newline only when a bar line was left open.
    lineOpen = *end != '\n';
}
