// The high-resolution counter: monotonic, 64-bit, with a constant frequency.
#pragma once

#include <cstdint>

namespace os
{

std::int64_t QueryPerformanceCounter();
std::int64_t QueryPerformanceFrequency(); // counts per second

} // namespace os
