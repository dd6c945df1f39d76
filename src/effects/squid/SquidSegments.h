// Where the squid's body is: the path its head swims and the 1024 segment matrices that bend the
// mesh along it. Segment i sits where the head was i/102.4 rows ago, faces along the path and
// spins slowly about it. Kept apart from the drawing so the table can be checked without a GPU.
#pragma once

#include <Vesk/Matrix4.h>
#include <Vesk/Vector3.h>

namespace Demo
{

constexpr int kSquidSegments = 1024;
// Rows between neighbouring segments (1/102.4).
constexpr double kSquidSegmentRows = 0.009765625;
// How far back along the path a segment looks for its direction of travel.
constexpr double kSquidHeadingRows = 50;

// The head's position x rows into the swim (x >= 0).
Vesk::Vector3t<double> SquidPath(double x);

// Segment i's matrix at the given row and music time (seconds).
Vesk::Matrix4t<float> SquidSegmentMatrix(int segment, double row, double time);

// All segments, row r of matrix i into texel i of rows[r] (four floats each), as the vertex
// program reads them.
void WriteSquidSegments(double row, double time, float* const rows[4]);

} // namespace Demo
