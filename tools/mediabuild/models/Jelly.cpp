// The jellyfish bell and its thread.
//
// Bell (jelly.psg): a dome about 90 units across whose open underside lies in the plane z = 24.01,
// where the demo hangs its 33 threads; the rim circles every attachment point. Its axis is +Z (the
// demo tilts +Z towards the direction of travel), the top at about z = 66. Four frilled oral arms
// hang from inside the bell down to z = -16. Fifteen bells are drawn three times each every frame, so
// the mesh is kept coarse (about 1800 triangles). One node, identity transform, standard
// vertex layout; TexCoord v runs 0 at the top of the bell to 1 at the rim (a pulsing shader can
// squeeze the rim by v), u around.
//
// Thread (threads.psg): a thin triangular tube hanging from the origin along -Z, 16 rings 6 units
// apart. Vertex 13 is the tip at the origin, the point pinned to the bell; every vertex is distinct
// from its neighbours, so no triangle edge has zero length. Vertex (stride 24): "Position" float3 at
// 0, "Normal" float3 at 12 (the demo copies the positions and rebuilds the normals each frame); 16-bit
// indices; one node, identity transform.
#include "models/JellyAttachments.h"
#include "models/Mesh.h"
#include "models/Models.h"

#include <cmath>
#include <cstring>

namespace media
{
namespace
{

struct BellShape
{
    Vec3 centre;
    float rimRadius;
    float rimZ;
};

BellShape FitBell()
{
    auto points = JellyAttachmentPoints();
    Vec3 centre{};
    for (Vec3 p : points)
        centre += p * (1.0f / 33);
    float radius = 0;
    for (Vec3 p : points)
        radius = std::fmax(radius, std::hypot(p.x - centre.x, p.y - centre.y));
    return {{centre.x, centre.y, points[0].z}, radius + 4, points[0].z};
}

} // namespace

PsgScene MakeJellyBell()
{
    BellShape bell = FitBell();
    MeshData mesh = Surface(
        32, 12,
        [&bell](float u, float v)
        {
            float around = u * 2 * kPi;
            // A scalloped rim: sixteen lobes that grow towards the edge.
            float r = bell.rimRadius * std::sin(0.5f * kPi * v) * (1 + 0.05f * v * v * std::cos(16 * around));
            float z = bell.rimZ + 42 * std::cos(0.5f * kPi * v) - 3 * v * v;
            return Vec3{bell.centre.x + r * std::cos(around), bell.centre.y + r * std::sin(around), z};
        },
        true);
    // The underside, a shallow vault over the plane of the threads.
    mesh.Append(Surface(32, 3,
                        [&bell](float u, float v)
                        {
                            float around = u * 2 * kPi, r = bell.rimRadius * v;
                            return Vec3{bell.centre.x + r * std::cos(around),
                                        bell.centre.y + r * std::sin(around), bell.rimZ + 8 * (1 - v * v)};
                        }));
    for (int arm = 0; arm < 4; ++arm)
    {
        float angle = (static_cast<float>(arm) + 0.5f) * 0.5f * kPi;
        Vec3 dir{std::cos(angle), std::sin(angle), 0};
        mesh.Append(Tube(
            [&bell, dir](float t) {
                return bell.centre + dir * (6 + 6 * t + 3 * std::sin(9 * t)) +
                       Vec3{0, 0, 30 * (1 - t) - 40 * t};
            },
            [](float t) { return (3.5f - 2.5f * t) * (1 + 0.35f * std::sin(t * 40)); }, 5, 20));
    }
    PsgScene scene;
    scene.AddNode(ToPsgMesh(mesh));
    return scene;
}

PsgScene MakeJellyThread()
{
    constexpr int kRings = 16, kAround = 3, kPinned = 13;
    constexpr float kSpacing = 6, kRadius = 0.5f;
    // Rings first, then the tip moved into slot 13, so index arithmetic below uses a remap.
    std::vector<Vec3> ringPoints;
    for (int ring = 0; ring < kRings; ++ring)
        for (int i = 0; i < kAround; ++i)
        {
            float a = static_cast<float>(i) / kAround * 2 * kPi + static_cast<float>(ring) * 0.4f;
            float r = kRadius * (1 - 0.5f * static_cast<float>(ring) / kRings);
            ringPoints.push_back(
                {r * std::cos(a), r * std::sin(a), -3 - kSpacing * static_cast<float>(ring)});
        }
    // Slot of ring point k once the tip sits at slot 13.
    auto slot = [](int k) { return static_cast<uint32_t>(k < kPinned ? k : k + 1); };
    std::vector<Vec3> positions(ringPoints.size() + 1);
    for (size_t k = 0; k < ringPoints.size(); ++k)
        positions[slot(static_cast<int>(k))] = ringPoints[k];
    positions[kPinned] = {0, 0, 0};

    std::vector<uint32_t> indices;
    for (int i = 0; i < kAround; ++i)
        indices.insert(indices.end(), {kPinned, slot(i), slot((i + 1) % kAround)});
    for (int ring = 0; ring + 1 < kRings; ++ring)
        for (int i = 0; i < kAround; ++i)
        {
            uint32_t a = slot(ring * kAround + i), b = slot(ring * kAround + (i + 1) % kAround);
            uint32_t c = slot((ring + 1) * kAround + i), d = slot((ring + 1) * kAround + (i + 1) % kAround);
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    // Close the far end.
    indices.insert(indices.end(), {slot((kRings - 1) * kAround), slot((kRings - 1) * kAround + 1),
                                   slot((kRings - 1) * kAround + 2)});

    PsgMesh mesh;
    mesh.elements = {{"Position", kPsgFloat3, 0}, {"Normal", kPsgFloat3, 12}};
    mesh.stride = 24;
    mesh.vertexCount = static_cast<int>(positions.size());
    mesh.vertexBytes.resize(positions.size() * 24);
    uint8_t* p = mesh.vertexBytes.data();
    for (Vec3 position : positions)
    {
        Vec3 n = Normalized(Vec3{position.x, position.y, 0.0001f});
        const float values[6] = {position.x, position.y, position.z, n.x, n.y, n.z};
        std::memcpy(p, values, sizeof values);
        p += sizeof values;
    }
    mesh.indices = indices;
    PsgScene scene;
    scene.AddNode(std::move(mesh));
    return scene;
}

} // namespace media
