// Evaluation of a track at a fractional row. Rows are compared as unsigned 32-bit integers, the
// segment parameter is rounded to single precision, and each kind's factor is rounded as it would be
// when stored in a float, so that every platform yields the same values.
#include <sync/Track.h>

#include <cmath>
#include <numbers>

namespace
{

// The key row at or below a fractional row. Rows handed in are never negative; anything outside the
// unsigned 32-bit range (or not a number) is pinned to its ends instead of overflowing.
uint32_t IntegerRow(float row)
{
    double whole = std::floor(static_cast<double>(row));
    if (!(whole >= 0.0))
        return 0;
    if (whole >= 4294967295.0)
        return UINT32_MAX;
    return static_cast<uint32_t>(whole);
}

bool Interpolates(int32_t type)
{
    return type == sync::Linear || type == sync::Smooth || type == sync::Ramp;
}

float SegmentFactor(int32_t type, float t)
{
    switch (type)
    {
    case sync::Linear:
        return t;
    case sync::Smooth:
        return static_cast<float>((1.0 - std::cos(static_cast<double>(t) * std::numbers::pi)) * 0.5);
    default: // ramp, as a product: the same on every C library
        return static_cast<float>(static_cast<double>(t) * t);
    }
}

} // namespace

float sync::Track::GetValue(float row) const
{
    if (keys.empty())
        return 0.0f;

    auto next = keys.upper_bound(IntegerRow(row));
    if (next == keys.begin())
        return next->second.value;
    auto start = std::prev(next);
    // A step holds its value as it is: no arithmetic, so an infinite key stays infinite instead of
    // becoming inf + (-inf) * 0, not a number.
    if (next == keys.end() || !Interpolates(start->second.type))
        return start->second.value;

    double startRow = static_cast<double>(start->first);
    double span = static_cast<double>(next->first - start->first);
    float t = static_cast<float>((static_cast<double>(row) - startRow) / span);
    float d = next->second.value - start->second.value;
    return static_cast<float>(start->second.value + d * SegmentFactor(start->second.type, t));
}
