// One sea-floor tile: a gently rippled square of 25 × 25 units centred on the origin, Z up.
//
// The demo scales it by 32 and repeats it every 800 units, so the heights along opposite edges are
// equal (the relief is periodic over the tile) and neighbouring tiles join without a step.
// TexCoord (u, v) runs 0 to 1 across the tile (u along +X, v along +Y), so a tiling displacement map
// sampled at (u, v) also joins. One node, identity transform, standard vertex layout.
#include "core/Noise.h"
#include "models/Mesh.h"
#include "models/Models.h"

#include <cmath>

namespace media
{

PsgScene MakeSeaFloorTile()
{
    constexpr float kSize = 25;
    MeshData tile = Surface(32, 32,
                            [](float u, float v)
                            {
                                float relief = 0.22f * PeriodicFbm(u * 4, v * 4, 4, 3, 7001);
                                float ripples = 0.04f * std::sin(2 * kPi * (5 * u + 2 * v) +
                                                                 2.0f * PeriodicNoise(u * 3, v * 3, 3, 7002));
                                return Vec3{(u - 0.5f) * kSize, (v - 0.5f) * kSize, relief + ripples};
                            });
    PsgScene scene;
    scene.AddNode(ToPsgMesh(tile));
    return scene;
}

} // namespace media
