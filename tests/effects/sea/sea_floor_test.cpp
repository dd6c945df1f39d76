// The endless sea floor's layout around the camera: which tiles are laid and where the weeds grow.
#include "effects/sea/SeaFloorLayout.h"

#include <Vesk/SharedRandom.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
using Demo::Plante;
using Matrix = Vesk::Matrix4t<float>;

std::array<Matrix, 25> Tiles(float x, float y)
{
    std::array<Matrix, 25> tiles;
    Demo::LayTiles(x, y, tiles.data());
    return tiles;
}

Vesk::Array<Plante> Weeds(float x, float y)
{
    Vesk::Array<Plante> weeds;
    for (int i = 0; i < Demo::SeaFloor::kWeedCount; ++i)
        weeds.Add(Plante{});
    Demo::ScatterWeedField(x, y, weeds);
    return weeds;
}

bool SameWeeds(const Vesk::Array<Plante>& a, const Vesk::Array<Plante>& b)
{
    return a.Count() == b.Count() &&
           std::memcmp(a.data, b.data, sizeof(Plante) * std::size_t(a.Count())) == 0;
}

TEST(SeaFloor, TilesSurroundTheTruncatedCameraCell)
{
    // The first column's x for a camera at x: the grid runs from (cell - 2) to (cell + 2), the cell
    // truncated toward zero, so everything strictly between -800 and 800 is cell 0.
    const struct
    {
        float cameraX;
        float firstColumnX;
    } cases[] = {{-799, -1600}, {0, -1600}, {799, -1600},  {800, -800},
                 {-800, -2400}, {1600, 0},  {-1600, -3200}};
    for (const auto& c : cases)
    {
        const auto tiles = Tiles(c.cameraX, 0);
        EXPECT_EQ(tiles[0](0, 3), c.firstColumnX) << "camera x " << c.cameraX;
        EXPECT_EQ(tiles[24](0, 3), c.firstColumnX + 4 * 800) << "camera x " << c.cameraX;
    }
}

TEST(SeaFloor, TileGridRunsColumnsOuterRowsInnerAndScalesTheTileTo800)
{
    const auto tiles = Tiles(100, 900); // columns from -1600, rows from -800
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b)
        {
            const Matrix& t = tiles[5 * a + b];
            // The tile model's corner (12.5, 12.5) lands on the corner of an 800-unit cell.
            const Vesk::Vector4t<float> corner = t.Transform({12.5f, 12.5f, 0, 1});
            EXPECT_EQ(corner.x, -1600 + 800 * a + 400) << a << "," << b;
            EXPECT_EQ(corner.y, -800 + 800 * b + 400) << a << "," << b;
            EXPECT_EQ(corner.z, 0);
            EXPECT_EQ(t(2, 2), 32);
        }
    EXPECT_EQ(Tiles(-799, 799)[7](0, 3), Tiles(799, -799)[7](0, 3)) << "one grid around the middle cell";
}

// A camera at NaN or far beyond any int cell lays the same grid as ever: five columns 800 apart,
// around cell 0 for NaN and around the farthest cell for the rest.
TEST(SeaFloor, ACameraAtNaNOrOutOfRangeLaysAnOrdinaryGrid)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float cameraX;
        int side; // where the grid lies: -1 left of the axis, 0 around it, 1 right of it
    } cases[] = {{std::nanf(""), 0}, {inf, 1}, {-inf, -1}, {1e38f, 1}, {-1e38f, -1}, {3e12f, 1}};
    for (const auto& c : cases)
    {
        const auto tiles = Tiles(c.cameraX, c.cameraX);
        for (int a = 0; a < 5; ++a)
        {
            EXPECT_EQ(tiles[5 * a](0, 3), tiles[0](0, 3) + 800.0f * float(a)) << "camera " << c.cameraX;
            EXPECT_EQ(tiles[a](1, 3), tiles[0](1, 3) + 800.0f * float(a)) << "camera " << c.cameraX;
        }
        const float middle = tiles[12](0, 3);
        EXPECT_TRUE(c.side > 0   ? middle > 0
                    : c.side < 0 ? middle < 0
                                 : middle == 0)
            << "camera " << c.cameraX;
    }
    EXPECT_EQ(Tiles(std::nanf(""), 0)[0](0, 3), Tiles(0, 0)[0](0, 3));
    EXPECT_EQ(Tiles(inf, 0)[0](0, 3), Tiles(1e30f, 0)[0](0, 3))
        << "beyond the farthest cell is the farthest cell";
    EXPECT_TRUE(SameWeeds(Weeds(std::nanf(""), std::nanf("")), Weeds(0, 0)));
    for (const Plante& weed : Weeds(-inf, 1e38f))
        EXPECT_TRUE(std::isfinite(weed.position[0]) && std::isfinite(weed.position[1]));
}

TEST(SeaFloor, WeedFieldStaysWhileTheCameraStaysInItsCell)
{
    EXPECT_TRUE(SameWeeds(Weeds(510, 1020), Weeds(990, 1490))) << "one 500-unit cell";
    EXPECT_TRUE(SameWeeds(Weeds(-499, 1020), Weeds(499, 1020))) << "cell 0 spans both sides of the axis";
    EXPECT_FALSE(SameWeeds(Weeds(999, 1020), Weeds(1001, 1020))) << "across a cell edge";
    EXPECT_FALSE(SameWeeds(Weeds(1020, 999), Weeds(1020, 1001))) << "across a cell edge in y";
}

TEST(SeaFloor, EveryCellScattersTheSamePatternAroundItsCorner)
{
    const Vesk::Array<Plante> weeds = Weeds(1200, -2600); // cell (2, -5): corners from (0, -3500)
    ASSERT_EQ(weeds.Count(), 500);
    for (int cell = 0; cell < 25; ++cell)
    {
        const float dx = float(cell / 5) * 500, dy = float(cell % 5) * 500; // from the first corner
        for (int i = 0; i < 20; ++i)
        {
            const Plante& first = weeds[i];
            const Plante& w = weeds[20 * cell + i];
            EXPECT_NEAR(w.position[0], first.position[0] + dx, 1e-3) << cell << "/" << i;
            EXPECT_NEAR(w.position[1], first.position[1] + dy, 1e-3) << cell << "/" << i;
            EXPECT_LE(std::abs(first.position[0] - 0), 500);
            EXPECT_LE(std::abs(first.position[1] + 3500), 500);
            EXPECT_EQ(w.position[2], 0);
            EXPECT_EQ(std::memcmp(w.color, first.color, sizeof w.color), 0);
            for (float channel : w.color)
            {
                EXPECT_GE(channel, 0.5f);
                EXPECT_LT(channel, 1.0f);
            }
        }
    }
}

TEST(SeaFloor, AWeedTakesFiveValuesOfTheCellSeed)
{
    // Camera cell (3, 2): seed 6; the first weed grows around corner (500, 0).
    int32_t state = 6;
    float u[5];
    for (float& value : u)
    {
        state = Vesk::SharedRandom::Step(state);
        value = Vesk::SharedRandom::UnitOf(Vesk::SharedRandom::ValueOf(state));
    }
    const Plante first = Weeds(1700, 1100)[0];
    EXPECT_FLOAT_EQ(first.position[0], 500 + 500 * u[1]);
    EXPECT_FLOAT_EQ(first.position[1], 0 + 500 * u[0]);
    EXPECT_FLOAT_EQ(first.color[0], 0.5f + 0.5f * (0.5f + 0.5f * u[4]));
    EXPECT_FLOAT_EQ(first.color[1], 0.5f + 0.5f * (0.5f + 0.5f * u[3]));
    EXPECT_FLOAT_EQ(first.color[2], 0.5f + 0.5f * (0.5f + 0.5f * u[2]));
}
} // namespace
