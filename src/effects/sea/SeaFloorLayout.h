// Where the endless sea floor puts its pieces around the camera: the 5 × 5 ground tiles and the
// 25 cells of weeds. Both follow the camera's cell, found by truncating toward zero (not flooring),
// so the cells either side of an axis are one cell twice as wide. No GPU, no globals.
#pragma once

#include <Vesk/Array.h>
#include <Vesk/Matrix4.h>

#include <cstdint>

namespace Demo
{

// One weed as its instance stream holds it (stride 24).
struct Plante
{
    float position[3];
    float color[3];
};
static_assert(sizeof(Plante) == 24, "the weed instance stream has a stride of 24 bytes");

namespace SeaFloor
{
constexpr int kGrid = 5; // cells along each side
constexpr float kTileSize = 800;
constexpr float kTileScale = 32; // the tile model is 25 units wide
constexpr float kWeedCell = 500;
constexpr int kWeedsPerCell = 20;
constexpr int kWeedCount = kGrid * kGrid * kWeedsPerCell;
} // namespace SeaFloor

// The 25 tile transforms around the camera's cell, [5a + b] for column a and row b.
void LayTiles(float cameraX, float cameraY, Vesk::Matrix4t<float>* transforms);

// The 500 weeds around the camera's cell. Every cell scatters the same pattern (all start from one
// seed, which changes from cell to cell of the camera), so the field is the same wherever the
// camera is inside one 500-unit cell.
void ScatterWeedField(float cameraX, float cameraY, Vesk::Array<Plante>& weeds);

} // namespace Demo
