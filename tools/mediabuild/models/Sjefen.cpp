// Sjefen, the giant of the deep: an angler fish about 500 units long, its mouth towards +Y, Z up
// (the demo draws it at (0, -4000, 400) scaled by 0.8, facing a camera that travels along -Y).
// Five nodes, identity transforms; the demo wobbles nodes 0 to 3 and draws node 4 still:
//   node 0: the body, node 1: the tail and fins, node 2: the eyes, node 3: the lower jaw and teeth,
//   node 4: the lure (its rod and glowing bulb).
// Standard vertex layout; TexCoord on the body is (around, along from tail to mouth).
#include "core/Noise.h"
#include "models/Mesh.h"
#include "models/Models.h"

#include <cmath>

namespace media
{
namespace
{

MeshData Body()
{
    // A blunt, heavy body: widest just behind the head, tapering to the tail at -Y.
    MeshData body = Surface(
        32, 24,
        [](float u, float v)
        {
            float y = -250 + 500 * v, around = u * 2 * kPi;
            float girth = std::pow(std::fmax(std::sin(kPi * (0.02f + 0.96f * v)), 0.0f), 0.7f);
            float width = 130 * girth, height = 150 * girth;
            return Vec3{width * std::cos(around), y, height * std::sin(around) + 20 * v};
        },
        true);
    body.Displace([](Vec3 p) { return 6 * Noise3(p.x / 40, p.y / 40, p.z / 40, 6101); });
    return body;
}

MeshData Fin(Vec3 root, Vec3 along, Vec3 across, float length, float width)
{
    // A thin fin: a flattened surface whose width narrows towards the tip, ribbed along its length.
    return Surface(8, 6,
                   [=](float u, float v)
                   {
                       float w = width * (1 - 0.6f * v) * (u - 0.5f);
                       float ribs = 4 * std::sin(u * 6 * kPi);
                       return root + along * (length * v) + across * w + Cross(along, across) * ribs;
                   });
}

MeshData TailAndFins()
{
    MeshData fins;
    fins.Append(Fin({0, -240, 20}, Normalized({0, -1, 0.35f}), {0, 0, 1}, 160, 180));
    fins.Append(Fin({0, -240, 20}, Normalized({0, -1, -0.35f}), {0, 0, 1}, 150, 160));
    fins.Append(Fin({0, -40, 145}, Normalized({0, -1, 0.5f}), {0, 1, 0}, 140, 120));
    for (float side : {-1.0f, 1.0f})
        fins.Append(Fin({side * 120, 60, -40}, Normalized({side, -0.5f, -0.4f}), {0, 1, 0}, 110, 90));
    return fins;
}

MeshData Eyes()
{
    MeshData eyes;
    for (float side : {-1.0f, 1.0f})
        eyes.Append(Ellipsoid({28, 28, 28}, 16, 10), Mat4::Translation({side * 95, 170, 70}));
    return eyes;
}

MeshData JawAndTeeth()
{
    // The lower jaw juts forward under the mouth; needle teeth stand on its rim.
    MeshData jaw = Surface(20, 8,
                           [](float u, float v)
                           {
                               float a = kPi * u;
                               return Vec3{120 * std::cos(a), 230 + 60 * std::sin(a) - 40 * v,
                                           -60 + 30 * v - 50 * std::sin(a) * v};
                           });
    for (int i = 0; i < 14; ++i)
    {
        float a = kPi * (0.05f + 0.9f * static_cast<float>(i) / 13);
        Vec3 base{118 * std::cos(a), 228 + 58 * std::sin(a), -40};
        float length = 30 + 15 * std::fabs(std::sin(static_cast<float>(i) * 1.7f));
        jaw.Append(Tube(
            [=](float t) {
                return base + Vec3{0, 6 * t, length * t};
            },
            [](float t) { return 5 * (1 - t); }, 6, 3));
    }
    return jaw;
}

MeshData Lure()
{
    MeshData lure = Tube(
        [](float t) {
            return Vec3{0, 120 + 160 * t, 150 + 120 * std::sin(kPi * 0.8f * t)};
        },
        [](float t) { return 6 - 3 * t; }, 8, 12);
    lure.Append(Ellipsoid({22, 22, 26}, 14, 10), Mat4::Translation({0, 285, 220}));
    return lure;
}

} // namespace

PsgScene MakeSjefen()
{
    PsgScene scene;
    for (const MeshData& part : {Body(), TailAndFins(), Eyes(), JawAndTeeth(), Lure()})
        scene.AddNode(ToPsgMesh(part));
    return scene;
}

} // namespace media
