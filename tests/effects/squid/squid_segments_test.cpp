// The squid's segment table: where each body segment sits and which way it faces, at chosen rows.
#include "effects/squid/SquidSegments.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Matrix = Vesk::Matrix4t<float>;

// The point a segment matrix places its model at, taken from elements 12 to 14 of the matrix.
Vesk::Vector3t<float> Origin(const Matrix& m)
{
    return {m.m[12], m.m[13], m.m[14]};
}
// The direction the segment's local z axis points, taken from elements 8 to 10; the tests compare
// it with the direction of travel.
Vesk::Vector3t<float> AxisZ(const Matrix& m)
{
    return {m.m[8], m.m[9], m.m[10]};
}

// Checks all 16 elements against one tolerance; the tests pass 0 to demand exact equality.
void ExpectNear(const Matrix& expected, const Matrix& actual, float tolerance, const char* what)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(expected.m[k], actual.m[k], tolerance) << what << ", element " << k;
}

TEST(SquidSegments, EarlyInTheSwimEverySegmentBehindTheStartSitsAtTheStart)
{
    const Vesk::Vector3t<double> start = Demo::SquidPath(0);
    // Row 3: segments from 308 on have L <= 0 (307 * 0.009765625 < 3 <= 308 * 0.009765625).
    for (int segment : {308, 500, 1023})
    {
        // The comparison is exact: a segment whose path row is at or before the start sits at the
        // rounded-to-float P(0).
        const Vesk::Vector3t<float> at = Origin(Demo::SquidSegmentMatrix(segment, 3.0, 1.0));
        EXPECT_EQ(float(start.x), at.x) << "segment " << segment;
        EXPECT_EQ(float(start.y), at.y) << "segment " << segment;
        EXPECT_EQ(float(start.z), at.z) << "segment " << segment;
    }
    // Below row 50 every segment looks back to the start: the head faces from P(0) to P(3).
    const Vesk::Vector3t<double> head = Demo::SquidPath(3.0);
    // A dot product of 1 between this unit vector and the segment's z axis means they point the
    // same way.
    const Vesk::Vector3t<float> travel =
        Vesk::Vector3t<float>(float(head.x - start.x), float(head.y - start.y), float(head.z - start.z))
            .Normalized();
    const Vesk::Vector3t<float> facing = AxisZ(Demo::SquidSegmentMatrix(0, 3.0, 1.0));
    EXPECT_NEAR(1.0f, facing.Dot(travel), 1e-5f);
}

TEST(SquidSegments, WhereHeadAndTailPointsCoincideOnlyTheSpinTurnsTheSegment)
{
    const double time = 7.5;
    const Vesk::Vector3t<double> start = Demo::SquidPath(0);
    // With nothing ahead or behind to face along, the matrix is the start translation times a spin
    // about z of 0.1 * time radians, 0.75 at time 7.5.
    const Matrix expected = Matrix::Translation(float(start.x), float(start.y), float(start.z)) *
                            Matrix::Rotation(0, 0, 1, float(0.1 * time));
    ExpectNear(expected, Demo::SquidSegmentMatrix(1023, 0.0, time), 0, "row 0");
    ExpectNear(expected, Demo::SquidSegmentMatrix(600, 2.0, time), 0, "segment 600 at row 2");
}

TEST(SquidSegments, TheLastSegmentTrailsTheHeadByTenRows)
{
    // 9.990234375 is 1023 * 10 / 1024, a power-of-two fraction, so the product is exact in double.
    EXPECT_EQ(9.990234375, 1023 * Demo::kSquidSegmentRows);
    const double row = 2500.0, time = 117.0;
    // A segment's matrix depends only on row minus segment * kSquidSegmentRows, so segment 0 at an
    // earlier row reproduces segment 1023 exactly.
    const Matrix head = Demo::SquidSegmentMatrix(0, row - 9.990234375, time);
    const Matrix tail = Demo::SquidSegmentMatrix(1023, row, time);
    ExpectNear(head, tail, 0, "the head 9.990234375 rows earlier");
    // Guards against a trivial match: the head must actually have moved in those rows.
    EXPECT_NE(Origin(head), Origin(Demo::SquidSegmentMatrix(0, row, time)));
}

TEST(SquidSegments, SegmentsFaceAlongThePathAndStayRigid)
{
    const double row = 2300.0, time = 108.0;
    for (int segment : {0, 400, 1023})
    {
        const Matrix m = Demo::SquidSegmentMatrix(segment, row, time);
        // The path row this segment sits at; the expected facing runs from 50 rows before it.
        const double behind = row - segment * Demo::kSquidSegmentRows;
        const Vesk::Vector3t<double> p = Demo::SquidPath(behind), q = Demo::SquidPath(behind - 50);
        const Vesk::Vector3t<float> travel =
            Vesk::Vector3t<float>(float(p.x - q.x), float(p.y - q.y), float(p.z - q.z)).Normalized();
        EXPECT_NEAR(1.0f, AxisZ(m).Dot(travel), 1e-5f) << "segment " << segment;
        // A unit-length x axis orthogonal to y shows the rotation carries no scale or shear.
        const Vesk::Vector3t<float> x{m.m[0], m.m[1], m.m[2]}, y{m.m[4], m.m[5], m.m[6]};
        EXPECT_NEAR(1.0f, x.Length(), 1e-5f) << "segment " << segment;
        EXPECT_NEAR(0.0f, x.Dot(y), 1e-5f) << "segment " << segment;
    }
}

TEST(SquidSegments, TheTableHoldsOneMatrixRowPerTexture)
{
    // Static, so the 64 KB table stays off the stack.
    static float rows[4][4 * Demo::kSquidSegments];
    float* const out[4] = {rows[0], rows[1], rows[2], rows[3]};
    Demo::WriteSquidSegments(2400.0, 112.5, out);
    for (int segment : {0, 517, 1023})
    {
        const Matrix m = Demo::SquidSegmentMatrix(segment, 2400.0, 112.5);
        // Row r of a segment's matrix goes to table r at floats 4 * segment to 4 * segment + 3.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(m(r, c), rows[r][4 * segment + c]) << "segment " << segment << " row " << r;
    }
}
} // namespace
