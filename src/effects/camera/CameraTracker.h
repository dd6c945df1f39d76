// The recorded camera path: one optional key per row, each with seven camera values (position x, y,
// z; yaw, pitch, roll and field of view in degrees), interpolated for any row.
//
// The path is read once from "Data/camera.sync" in the archive. A missing or broken file is not
// fatal: the user is told, and the camera stays at the origin (or on what was read before the
// fault: a record holding a value that is not finite is a fault). The file is outside data, so a
// record row outside the path is skipped, and rows asked for outside the path are clamped to it;
// nothing is read or written outside the key array.
#pragma once

#include <Vesk/Array.h>

#include <array>
#include <cstdint>

namespace Vesk
{
class Stream;
}

namespace Demo
{

class CameraTracker
{
public:
    using Values = std::array<float, 7>;

    enum Interpolation : std::int32_t
    {
        NoKey = 0,
        Step = 1,
        Linear = 2,
        Smooth = 3,
        Spline = 4,
    };

    struct Key
    {
        Values outgoing{}; // used when this key starts a segment, and after the last key
        Values incoming{}; // used when this key ends a segment, and before the first key
        std::int32_t interpolation = NoKey;
    };
    static_assert(sizeof(Key) == 60, "a key is stored as it is laid out in the file");

    static constexpr int kDefaultRows = 10000;
    // A four-minute demo has about 5000 rows; a header asking for more than this is not a camera path.
    static constexpr int kMaxRows = 1 << 20;

    // Loads "Data/camera.sync" through the resource proxy.
    CameraTracker();
    // Loads from a stream; a broken stream throws, leaving what was read.
    explicit CameraTracker(Vesk::Stream& file);

    Values Evaluate(double row) const;

    int RowCount() const { return keys.Count(); }

private:
    void Reset(int rowCount);
    void Load(Vesk::Stream& file);
    int PreviousKey(int row) const;
    int NextKey(int row) const;
    Values Interpolate(int from, int to, double row) const;

    Vesk::Array<Key> keys;
};

} // namespace Demo
