#include "effects/sea/SeaFloorLayout.h"

#include <Vesk/SharedRandom.h>

#include <cmath>

namespace Demo
{
namespace
{
// A camera farther out than this many cells (or at infinity) stands in the farthest one, and one
// at NaN in cell 0: an int cannot hold every cell a float names, and the grid around the cell must
// not pass int's limits. Up to this cell every tile corner is a float held exactly.
constexpr int kFarthestCell = 1 << 19;

// Truncates toward zero.
int CellOf(float coordinate, float cellSize)
{
    const float cell = coordinate / cellSize;
    if (std::abs(cell) <= float(kFarthestCell))
        return int(cell);
    return cell > 0 ? kFarthestCell : cell < 0 ? -kFarthestCell : 0;
}

float Unit(int32_t& state)
{
    state = Vesk::SharedRandom::Step(state);
    return Vesk::SharedRandom::UnitOf(Vesk::SharedRandom::ValueOf(state));
}

float Tint(float unit)
{
    return 0.5f + 0.5f * (0.5f + 0.5f * unit);
}

// Twenty weeds within 500 units of the corner (x, y), written from weeds[ring] on round the ring.
void ScatterAroundCorner(float x, float y, int32_t seed, Vesk::Array<Plante>& weeds, int& ring)
{
    int32_t state = seed;
    for (int i = 0; i < SeaFloor::kWeedsPerCell; ++i)
    {
        float u[5];
        for (float& value : u)
            value = Unit(state);
        weeds[ring] = Plante{{x + SeaFloor::kWeedCell * u[1], y + SeaFloor::kWeedCell * u[0], 0},
                             {Tint(u[4]), Tint(u[3]), Tint(u[2])}};
        if (++ring == weeds.Count())
            ring = 0;
    }
}
} // namespace

void LayTiles(float cameraX, float cameraY, Vesk::Matrix4t<float>* transforms)
{
    using Matrix = Vesk::Matrix4t<float>;
    const int cx = CellOf(cameraX, SeaFloor::kTileSize) - 2, cy = CellOf(cameraY, SeaFloor::kTileSize) - 2;
    const Matrix scale = Matrix::Scaling(SeaFloor::kTileScale, SeaFloor::kTileScale, SeaFloor::kTileScale);
    for (int a = 0; a < SeaFloor::kGrid; ++a)
        for (int b = 0; b < SeaFloor::kGrid; ++b)
            transforms[SeaFloor::kGrid * a + b] =
                Matrix::Translation(float(cx + a) * SeaFloor::kTileSize, float(cy + b) * SeaFloor::kTileSize,
                                    0) *
                scale;
}

void ScatterWeedField(float cameraX, float cameraY, Vesk::Array<Plante>& weeds)
{
    const int gx = CellOf(cameraX, SeaFloor::kWeedCell), gy = CellOf(cameraY, SeaFloor::kWeedCell);
    // The product wraps like the 32-bit integer it is meant to be.
    const auto seed = int32_t(uint32_t(gx) * uint32_t(gy));
    int ring = 0;
    for (int a = 0; a < SeaFloor::kGrid; ++a)
        for (int b = 0; b < SeaFloor::kGrid; ++b)
            ScatterAroundCorner(float(gx - 2 + a) * SeaFloor::kWeedCell,
                                float(gy - 2 + b) * SeaFloor::kWeedCell, seed, weeds, ring);
}

} // namespace Demo
