// A small fish, 40 units long, nose at +X, back towards +Z (the demo turns +X into each fish's
// swimming direction and scales by 0.1, so a fish is 4 units long in the water).
// One node, identity transform, standard vertex layout; TexCoord on the body is (around, along from
// tail to nose), so a shader can draw stripes across v.
#include "models/Mesh.h"
#include "models/Models.h"

#include <cmath>

namespace media
{

PsgScene MakeMinifish()
{
    MeshData fish = Surface(
        10, 10,
        [](float u, float v)
        {
            float x = -20 + 40 * v, around = u * 2 * kPi;
            float girth = std::pow(std::fmax(std::sin(kPi * (0.04f + 0.93f * v)), 0.0f), 0.8f);
            return Vec3{x, 4.5f * girth * std::cos(around), 8.5f * girth * std::sin(around) + 0.8f * v};
        });
    auto fin = [](Vec3 root, Vec3 along, Vec3 across, float length, float width)
    {
        return Surface(
            2, 2,
            [=](float u, float v)
            { return root + along * (length * v) + across * (width * (1 - 0.5f * v) * (u - 0.5f)); });
    };
    fish.Append(fin({-18, 0, 0}, {-1, 0, 0}, {0, 0, 1}, 11, 20));             // tail
    fish.Append(fin({2, 0, 7}, Normalized({-1, 0, 0.6f}), {1, 0, 0}, 7, 10)); // dorsal
    for (float side : {-1.0f, 1.0f})
    {
        fish.Append(
            fin({8, side * 4, -2}, Normalized({-1, side * 0.8f, -0.3f}), {1, 0, 0}, 6, 5)); // pectoral
        fish.Append(Ellipsoid({1.6f, 1.6f, 1.6f}, 6, 4), Mat4::Translation({13, side * 3.2f, 2.5f})); // eye
    }
    fish.WeldAcrossU(); // a hundred copies a frame; the programs read no u
    PsgScene scene;
    scene.AddNode(ToPsgMesh(fish));
    return scene;
}

} // namespace media
