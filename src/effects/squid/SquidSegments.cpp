/*
 * Computes the squid's swim path, each segment's matrix from two points on that path, and the
 * packing of all matrices into four float rows.
 */
#include "effects/squid/SquidSegments.h"

#include <Vesk/Trig.h>

#include <algorithm>
#include <cmath>

namespace Demo
{

Vesk::Vector3t<double> SquidPath(double x)
{
    const double a = 0.3 * x;
    const double b = 0.1 * a;
    const double c = a + Vesk::Sin(b);
    // Each axis is a sum of bounded sines around a centre: x stays within 400±120, y within -55±44
    // and z within 100±20.
    return {60 * (Vesk::Sin(0.1 * c) + Vesk::Sin(0.05 * c + 0.3)) + 400,
            22 * (Vesk::Cos(0.1 * (a + Vesk::Cos(b + 2))) + Vesk::Cos(0.1 * (a + Vesk::Cos(b + 5)) + 34)) -
                55,
            20 * Vesk::Sin(0.1 * (a + Vesk::Sin(b + 1)) + 0.4) + 100};
}

Vesk::Matrix4t<float> SquidSegmentMatrix(int segment, double row, double time)
{
    using Matrix = Vesk::Matrix4t<float>;
    // Example: row 100 and segment 512 give behind 100 − 5 = 95 and x0 = 45. A segment not yet
    // reached (segment 1023 before row 10) is clamped to the path's start with x0 also 0, so its
    // travel is zero.
    const double behind = row - segment * kSquidSegmentRows;
    const double x1 = std::max(behind, 0.0);
    const double x0 = std::max(behind - kSquidHeadingRows, 0.0);
    const Vesk::Vector3t<double> p = SquidPath(x1);
    const Vesk::Vector3t<double> q = SquidPath(x0);

    Matrix m = Matrix::Translation(float(p.x), float(p.y), float(p.z));
    // A difference too small for single precision has no direction either: the segment keeps the
    // unturned frame, as it does where the two points coincide.
    const Vesk::Vector3t<float> travel(float(p.x - q.x), float(p.y - q.y), float(p.z - q.z));
    if (travel.Length() > 0)
        m = m * Matrix::RotationBetween({0, 0, 1}, travel.Normalized());
    return m * Matrix::Rotation(0, 0, 1, float(0.1 * (time + x0)));
}

void WriteSquidSegments(double row, double time, float* const rows[4])
{
    for (int i = 0; i < kSquidSegments; ++i)
    {
        const Vesk::Matrix4t<float> m = SquidSegmentMatrix(i, row, time);
        for (int r = 0; r < 4; ++r)
        {
            // Texel i of rows[r] starts at float 4*i and takes matrix elements r, r+4, r+8 and
            // r+12.
            float* texel = rows[r] + 4 * i;
            texel[0] = m.m[r];
            texel[1] = m.m[4 + r];
            texel[2] = m.m[8 + r];
            texel[3] = m.m[12 + r];
        }
    }
}

} // namespace Demo
