// The counter is CLOCK_MONOTONIC in nanoseconds: it never steps back when the wall clock is set.
#include "os/Clock.h"

#include <time.h>

namespace os
{

std::int64_t QueryPerformanceCounter()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::int64_t QueryPerformanceFrequency()
{
    return 1'000'000'000;
}

} // namespace os
