/*
 * Loads a recorded camera path into one key slot per row and evaluates it for any row. Both
 * constructors first make kDefaultRows empty rows. Load then replaces them with the file's own row
 * count and stores each record at its row. Any Vesk::Exception is printed and shown in a message
 * box, and whatever was read before it is kept. Evaluate clamps the row and finds the keyed rows
 * on either side with PreviousKey and NextKey. Interpolate then blends them by the earlier key's
 * kind.
 */
#include "effects/camera/CameraTracker.h"

#include "DX10Wrapper/Globals.h"
#include "DX10Wrapper/Proxy.h"
#include "os/MessageBox.h"

#include <Vesk/Exception.h>
#include <Vesk/Stream.h>
#include <Vesk/Trig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Demo
{
namespace
{
constexpr double kPi = 3.141592653589793;

// Reads the integer in the machine's byte order; a short read throws, and the constructors catch
// it.
std::int32_t ReadInt32(Vesk::Stream& file)
{
    std::int32_t value = 0;
    if (file.Read(&value, sizeof value, 1) != int(sizeof value))
        throw Vesk::Exception("Camera path ends early");
    return value;
}

// Only the fourteen floats are checked; the interpolation field is not, and an unknown kind is
// later treated as a step.
bool IsFinite(const CameraTracker::Key& key)
{
    for (int c = 0; c < 7; ++c)
        if (!std::isfinite(key.outgoing[c]) || !std::isfinite(key.incoming[c]))
            return false;
    return true;
}

void WarnNoCameraData()
{
    os::ShowMessageBox(nullptr, "No camera data found, starting from scratch", "XboxCamera",
                       os::MessageIcon::None);
}
} // namespace

CameraTracker::CameraTracker()
{
    // Resetting first means a missing file leaves kDefaultRows empty rows, and Evaluate then
    // returns all zeros for every row.
    Reset(kDefaultRows);
    try
    {
        Vesk::Managed<Vesk::Stream> file(g_proxy->OpenFile("Data/camera.sync"));
        Load(*file);
    }
    catch (const Vesk::Exception& e)
    {
        std::fprintf(stderr, "%s\n", e.message.CStr());
        WarnNoCameraData();
    }
}

CameraTracker::CameraTracker(Vesk::Stream& file)
{
    Reset(kDefaultRows);
    try
    {
        Load(file);
    }
    catch (const Vesk::Exception& e)
    {
        std::fprintf(stderr, "%s\n", e.message.CStr());
        WarnNoCameraData();
    }
}

void CameraTracker::Reset(int rowCount)
{
    // The count is set directly after reserving; only each key's interpolation is reset, which is
    // enough because Evaluate never reads the values of a NoKey row.
    keys.Reserve(rowCount);
    keys.count = rowCount;
    for (Key& key : keys)
        key.interpolation = NoKey;
}

void CameraTracker::Load(Vesk::Stream& file)
{
    // The header is the row count, then the record count; each record is a row number followed by
    // a 60-byte Key.
    const std::int32_t rowCount = ReadInt32(file);
    const std::int32_t keyCount = ReadInt32(file);
    // Checked before Reset so a bad header cannot size the array; a negative record count simply
    // reads no records.
    if (rowCount < 0 || rowCount > kMaxRows)
        throw Vesk::Exception("Camera path has an impossible row count");
    Reset(rowCount);
    for (std::int32_t i = 0; i < keyCount; ++i)
    {
        const std::int32_t row = ReadInt32(file);
        Key key;
        if (file.Read(&key, sizeof key, 1) != int(sizeof key))
            throw Vesk::Exception("Camera path ends early");
        // One such value makes every frame of the segments on either side of the key black.
        if (!IsFinite(key))
            throw Vesk::Exception("Camera path record " + Vesk::String(i) + " (row " + Vesk::String(row) +
                                  ") holds a value that is not finite");
        // A record whose row is outside the path is read past and dropped; a later record for the
        // same row replaces an earlier one.
        if (row >= 0 && row < rowCount)
            keys[row] = key;
    }
}

int CameraTracker::PreviousKey(int row) const
{
    // Includes `row` itself, capped at the last row. With keys at rows 10 and 20, row 15 gives 10
    // and row 10 gives 10.
    for (int i = std::min(row, keys.Count() - 1); i >= 0; --i)
        if (keys[i].interpolation != NoKey)
            return i;
    return -1;
}

int CameraTracker::NextKey(int row) const
{
    // Searches strictly after `row`: with keys at 10 and 20, rows 10 and 15 both give 20; Count()
    // means no key after.
    for (int i = std::max(row + 1, 0); i < keys.Count(); ++i)
        if (keys[i].interpolation != NoKey)
            return i;
    return keys.Count();
}

CameraTracker::Values CameraTracker::Evaluate(double row) const
{
    const int n = keys.Count();
    // Rows outside the path are clamped to it: before the first row behaves as row -1, past the last
    // as the last row.
    int k = -1;
    // Rows -0.5 and 0 both give k = 0; row -3 gives k = -1, so only NextKey can find a key. With
    // 10000 rows, row 12000 gives 9999.
    if (row >= 0)
        k = row < n ? int(row) : n - 1;
    else if (row > -1)
        k = 0;

    const int i = PreviousKey(k);
    const int j = NextKey(k);
    // Before the first key the first key's incoming values hold, with no keys at all the zeros
    // hold, and after the last key its outgoing values hold.
    if (i < 0)
        return j == n ? Values{} : keys[j].incoming;
    if (j == n)
        return keys[i].outgoing;
    return Interpolate(i, j, row);
}

CameraTracker::Values CameraTracker::Interpolate(int i, int j, double row) const
{
    const Values& a = keys[i].outgoing;
    const Values& b = keys[j].incoming;
    // The fractional row is used, not k: keys at 10 and 20 and row 12.5 give t = 0.25.
    const double t = (row - i) / (j - i);
    Values result{};
    switch (keys[i].interpolation)
    {
    case Linear:
        for (int c = 0; c < 7; ++c)
            result[c] = float(a[c] + t * (b[c] - a[c]));
        return result;
    case Smooth:
    {
        // Cosine ease with zero slope at both ends: t = 0, 0.5, 1 gives s = 0, 0.5, 1.
        const double s = 1 - (0.5 * Vesk::Cos(kPi * t) + 0.5);
        for (int c = 0; c < 7; ++c)
            result[c] = float(a[c] + s * (b[c] - a[c]));
        return result;
    }
    case Spline:
    {
        // Catmull-Rom through a and b, with p0 and p3 from the neighbouring keys, or i and j
        // themselves at the path's ends. At t = 0 it gives a and at t = 1 it gives b.
        const int before = PreviousKey(i - 1);
        const int after = NextKey(j);
        const Values& p0 = keys[before >= 0 ? before : i].outgoing;
        const Values& p3 = keys[after < keys.Count() ? after : j].incoming;
        const double t2 = t * t, t3 = t2 * t;
        for (int c = 0; c < 7; ++c)
            result[c] = float(0.5 * (2 * a[c] + (b[c] - p0[c]) * t + (2 * p0[c] - 5 * a[c] + 4 * b[c] - p3[c]) * t2 +
                                     (-p0[c] + 3 * a[c] - 3 * b[c] + p3[c]) * t3));
        return result;
    }
    // A step holds the earlier key's outgoing values until the next key.
    default: // step, and kinds this program does not know
        return a;
    }
}

} // namespace Demo
