// Compiles the choreography's readable sources into the demo's binary track and camera files.
//
// Track source (content/sync/<Track>.txt), one key per line:   <row> <value> <kind>
//   kind: step, linear, smooth or ramp (how the value travels to the next key).
// Camera source (content/camera/path.txt): first "rows <count>", then one key per line:
//   <row> <x> <y> <z> <yaw> <pitch> <roll> <fov> <kind> [cut <x> <y> <z> <yaw> <pitch> <roll> <fov>]
//   kind: step, linear, smooth or spline. The seven values are where the camera leaves the key; after
//   "cut" come the values it arrives at, so the picture jumps at that row. A spline segment may
//   neither start nor end at a cut (it would bend towards the other shot).
// Rows must increase from line to line. '#' starts a comment. Errors name the file and line.
// Does not evaluate the curves: the demo does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace media
{

// The longest camera path the demo reads: a four-minute demo has about 5000 rows, and a path of
// more rows than this is a slip of the keyboard that would leave the camera without keys.
constexpr uint32_t kMaxCameraRows = 1u << 20;

// The ".track" file: key count, then 9-byte keys (row, value, kind byte).
std::vector<uint8_t> CompileTrack(const std::string& sourcePath);
// The camera path file: row count, key count, then 64-byte records (row, 7 outgoing values,
// 7 incoming values, kind).
std::vector<uint8_t> CompileCamera(const std::string& sourcePath);

} // namespace media
