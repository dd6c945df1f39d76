// The plant's segment models, one per branch depth. A segment starts at its frame's origin and runs
// about 2 units along +X (the plant places one instance per segment with the segment's frame, which
// already carries the branch's thinning scale), Z up in the segment's frame. One node each, identity
// transform, standard vertex layout; TexCoord v runs 0 to 1 along +X and u around, so a shader can
// grow a segment from its root by v.
//   depth 0 (ding2): a thick trunk piece with bark knobs; depth 1 (ding1): a stem with a bud;
//   depth 2 (ding0): a thin twig with a pair of leaves; depth 3 (ding4): a leaf, the branch's tip.
#include "core/Noise.h"
#include "models/Mesh.h"
#include "models/Models.h"

#include <cmath>

namespace media
{
namespace
{

// Slightly longer than the 2-unit step so that consecutive segments overlap without gaps.
constexpr float kReach = 2.3f;

// The plant draws some 5000 segments a frame, each a few pixels across from where the camera
// circles it: every vertex of a segment model is paid thousands of times, so they are kept coarse.
MeshData Stem(float rootRadius, float tipRadius, int around, int along)
{
    return Tube(
        [](float t) {
            return Vec3{kReach * t, 0, 0};
        },
        [=](float t) { return rootRadius + (tipRadius - rootRadius) * t; }, around, along);
}

MeshData Leaf(float length, float width, int across, int along)
{
    // A cupped leaf in the XY plane: pointed at both ends, curling up at its edges.
    return Surface(
        across, along,
        [=](float u, float v)
        {
            float w = width * std::sin(kPi * v) * (u - 0.5f);
            return Vec3{length * v, w, 0.6f * w * w / width + 0.15f * length * std::sin(kPi * v)};
        },
        true); // normals up, towards the light
}

} // namespace

PsgScene MakePlantSegment(int depth)
{
    MeshData segment;
    switch (depth)
    {
    case 0:
    {
        segment = Stem(0.6f, 0.55f, 6, 2);
        segment.Displace([](Vec3 p) { return 0.12f * Noise3(p.x * 2, p.y * 3, p.z * 3, 7301); });
        break;
    }
    case 1:
    {
        segment = Stem(0.4f, 0.36f, 5, 1);
        segment.Append(Ellipsoid({0.3f, 0.3f, 0.45f}, 4, 2), Mat4::Translation({1.2f, 0, 0.5f}));
        break;
    }
    case 2:
    {
        segment = Stem(0.25f, 0.22f, 3, 1);
        segment.Append(Leaf(1.6f, 0.7f, 2, 2),
                       Mat4::Translation({1.0f, 0, 0}) * Mat4::Rotation({0, 0, 1}, 0.6f));
        segment.Append(Leaf(1.6f, 0.7f, 2, 2),
                       Mat4::Translation({1.0f, 0, 0}) * Mat4::Rotation({0, 0, 1}, -0.6f));
        break;
    }
    default:
        segment = Leaf(2.6f, 1.3f, 2, 3);
        break;
    }
    segment.WeldAcrossU(); // drawn thousands of times a frame; the program reads only v
    PsgScene scene;
    scene.AddNode(ToPsgMesh(segment));
    return scene;
}

} // namespace media
