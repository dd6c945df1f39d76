// The wreck: a small steamer lying heeled over on the sea bed. Three nodes, all with identity
// transforms, because the demo draws the meshes of nodes 0, 1 and 2 with one world matrix of its own:
//   node 0: the hull, node 1: the deck with its wheelhouse and funnel, node 2: the broken mast, the
//   boom and the railings.
//
// Axes: the model is Y-up (the demo turns it upright with a quarter turn about +X and scales it by 2):
// the keel runs along X with the bow at +X, beam along Z, the sea bed at y = 0 (the hull is buried a
// little below it). About 100 units long, so 200 in the world. Standard vertex layout; TexCoord on
// the hull is (along the length, around the section).
#include "core/Noise.h"
#include "models/Mesh.h"
#include "models/Models.h"

#include <cmath>

namespace media
{
namespace
{

constexpr float kLength = 100, kBeam = 13, kDeckY = 10, kDepth = 13;

// Half beam at s in [-1, 1] along the keel: a sharp bow at +1, a full, rounded stern at -1.
float HalfBeam(float s)
{
    float bow = s > 0 ? std::pow(std::fmax(1 - s * s, 0.0f), 0.6f)
                      : std::pow(std::fmax(1 - std::pow(s, 6.0f), 0.0f), 0.5f);
    return kBeam * std::fmax(bow, 0.02f);
}

MeshData Hull()
{
    MeshData hull = Surface(
        40, 16,
        [](float u, float v)
        {
            float s = 2 * u - 1, x = s * kLength / 2;
            float section = kPi * v;    // from the port deck edge down round the keel to starboard
            float sheer = 1.5f * s * s; // the deck line rises towards both ends
            return Vec3{x, kDeckY + sheer - kDepth * (0.55f + 0.45f * (1 - s * s)) * std::sin(section),
                        HalfBeam(s) * std::cos(section)};
        },
        true);
    // Dents and rust bulges.
    hull.Displace([](Vec3 p) { return 0.5f * Noise3(p.x * 0.15f, p.y * 0.15f, p.z * 0.15f, 4101); });
    return hull;
}

MeshData DeckAndHouse()
{
    MeshData deck = Surface(
        30, 6,
        [](float u, float v)
        {
            float s = 2 * u - 1;
            return Vec3{s * kLength / 2 * 0.98f, kDeckY + 1.5f * s * s - 0.4f,
                        HalfBeam(s) * 0.96f * (2 * v - 1)};
        },
        true);
    MeshData house = Box({9, 5, 6});
    deck.Append(house, Mat4::Translation({-12, kDeckY + 4.5f, 0}));
    MeshData roof = Box({10, 0.6f, 7});
    deck.Append(roof, Mat4::Translation({-12, kDeckY + 9.8f, 0}));
    MeshData funnel = Tube(
        [](float t) {
            return Vec3{-26 - 3 * t, kDeckY + 16 * t, 0};
        },
        [](float) { return 2.6f; }, 12, 4);
    deck.Append(funnel);
    MeshData hatch = Box({5, 1, 4});
    deck.Append(hatch, Mat4::Translation({18, kDeckY + 0.5f, 0}));
    return deck;
}

MeshData RiggingAndRails()
{
    MeshData rig;
    // The foremast broke a third of the way up; the upper part lies across the deck.
    rig.Append(Tube(
        [](float t) {
            return Vec3{10, kDeckY + 14 * t, 0};
        },
        [](float t) { return 1.0f - 0.2f * t; }, 8, 3));
    rig.Append(Tube(
        [](float t) {
            return Vec3{11 + 26 * t, kDeckY + 14 - 12 * t, 3 + 8 * t};
        },
        [](float) { return 0.75f; }, 8, 4));
    rig.Append(Tube(
        [](float t) {
            return Vec3{-40 + 25 * t, kDeckY + 12 + 2 * t, -4 + 2 * t};
        },
        [](float) { return 0.5f; }, 6, 3));
    // Railings on both sides: posts and a top rail following the deck edge.
    for (float side : {-1.0f, 1.0f})
    {
        auto edge = [side](float s) {
            return Vec3{s * kLength / 2 * 0.9f, kDeckY + 1.5f * s * s + 2.5f, side * HalfBeam(s) * 0.9f};
        };
        rig.Append(
            Tube([&](float t) { return edge(-0.85f + 1.6f * t); }, [](float) { return 0.25f; }, 5, 24));
        for (int post = 0; post <= 12; ++post)
        {
            Vec3 top = edge(-0.85f + 1.6f * static_cast<float>(post) / 12);
            rig.Append(Tube(
                [top](float t) {
                    return top - Vec3{0, 2.5f * (1 - t), 0};
                },
                [](float) { return 0.2f; }, 4, 1));
        }
    }
    return rig;
}

} // namespace

PsgScene MakeWreck()
{
    // Heeled 24 degrees onto its starboard side, nose down a little, its keel at the sea bed: the
    // dunes of the floor bury the lower hull.
    Mat4 lying =
        Mat4::Translation({0, 4, 0}) * Mat4::Rotation({0, 0, 1}, -0.05f) * Mat4::Rotation({1, 0, 0}, 0.42f);
    PsgScene scene;
    for (MeshData part : {Hull(), DeckAndHouse(), RiggingAndRails()})
    {
        MeshData placed;
        placed.Append(part, lying);
        scene.AddNode(ToPsgMesh(placed));
    }
    return scene;
}

} // namespace media
