#include "effects/sea/SeaFloorRelief.h"

#include "effects/sea/SeaFloorLayout.h"

#include <cmath>

namespace Demo
{
namespace
{
int Wrap(int i, int size)
{
    const int r = i % size;
    return r < 0 ? r + size : r;
}

float Texel(Vesk::Bitmap& heights, int x, int y)
{
    return float(heights.At(Wrap(x, heights.width), heights.height - 1 - Wrap(y, heights.height)).r) / 255.0f;
}
} // namespace

float SampleHeight(Vesk::Bitmap& heights, float u, float v)
{
    // Texel centres sit at half-texel coordinates.
    const float x = u * float(heights.width) - 0.5f, y = v * float(heights.height) - 0.5f;
    const float x0 = std::floor(x), y0 = std::floor(y);
    const float fx = x - x0, fy = y - y0;
    const int i = int(x0), j = int(y0);
    const float bottom = Texel(heights, i, j) * (1 - fx) + Texel(heights, i + 1, j) * fx;
    const float top = Texel(heights, i, j + 1) * (1 - fx) + Texel(heights, i + 1, j + 1) * fx;
    return bottom * (1 - fy) + top * fy;
}

Vesk::Array<Relief> MeasureRelief(const Vesk::Array<Vesk::Vector3t<float>>& tilePositions,
                                  Vesk::Bitmap& heights)
{
    // A tile spans one repeat of the map, and its corner offsets are whole repeats: only the
    // position inside the tile decides where it reads.
    constexpr float kMapPerTileUnit = SeaFloor::kTileScale / SeaFloor::kTileSize;
    constexpr float d = SeaFloor::kReliefStep;
    Vesk::Array<Relief> relief;
    relief.Reserve(tilePositions.Count());
    for (const Vesk::Vector3t<float>& p : tilePositions)
    {
        const float u = p.x * kMapPerTileUnit, v = p.y * kMapPerTileUnit;
        relief.Add(Relief{SampleHeight(heights, u, v),
                          (SampleHeight(heights, u + d, v) - SampleHeight(heights, u - d, v)) / (2 * d),
                          (SampleHeight(heights, u, v + d) - SampleHeight(heights, u, v - d)) / (2 * d)});
    }
    return relief;
}

} // namespace Demo
