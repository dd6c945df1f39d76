// The squid, built in segment space for a body that a table of 1024 segment matrices bends along
// its path at draw time.
//
// Segment frames: segment 0 leads (the pointed tip of the mantle with its fins), segment 1023 trails
// (the tips of the arms); in every segment's frame +Z points along the direction of travel and X, Y
// span the cross-section. A vertex's position is given in the frame of the one segment that moves it,
// so every "Position" has z = 0: the body's length comes from the path (4 to 30 world units, 13 on
// average, as the path speeds up and slows down) and its thickness from these cross-sections
// (mantle radius 1.8 world units).
//
// Vertex (stride 48): "Position" float3 at 0 (in the segment's frame), "Normal" float3 at 12 (in the
// segment's frame; z leans towards the head where the body widens), "Tangent" float3 at 24 (around
// the body, for the normal map), "TexCoord" float3 at 36: u around the body (0 to 1), v along it
// (0 at the head, 1 at the arm tips), and the segment index 0 … 1023 as a float. A vertex shader
// fetches row r of its segment's matrix as texel (index) of "Transform0" … "Transform3". One node,
// identity transform.
#include "models/Mesh.h"
#include "models/Models.h"

#include "core/Vec.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace media
{
namespace
{

constexpr int kSegments = 1024;
constexpr float kMantle = 1.8f;
// World length of one segment's step, roughly (the path covers 13 units in the 10 rows the body spans, on
// average).
constexpr float kSegmentLength = 0.013f;

struct SquidVertex
{
    Vec3 position, normal, tangent;
    float u, v, segment;
};

struct SquidMesh
{
    std::vector<SquidVertex> vertices;
    std::vector<uint32_t> indices;
};

// A tube through the segments [first, last], sampled every `step` segments, whose cross-section
// centre is centre(s) and radius radius(s) (s = segment index); flatten scales the section's Y.
void AddTube(SquidMesh& mesh, int first, int last, int step, int around,
             const std::function<Vec3(float)>& centre, const std::function<float(float)>& radius,
             float flatten = 1)
{
    uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    int rings = 0;
    for (int s = first;; s = std::min(s + step, last))
    {
        float fs = static_cast<float>(s);
        float r = radius(fs);
        float slope = (radius(fs + 1) - radius(fs - 1)) / (2 * kSegmentLength); // widening towards the tail
        for (int i = 0; i <= around; ++i)
        {
            float a = static_cast<float>(i) / static_cast<float>(around) * 2 * kPi;
            Vec3 radial{std::cos(a), std::sin(a) * flatten, 0};
            Vec3 c = centre(fs);
            // A flattened section is an ellipse: its normal leans towards the flat side by 1/flatten
            // (the gradient of x^2 + (y/flatten)^2), so a fin's faces light as faces, not as a tube.
            Vec3 n = Normalized(Vec3{flatten * std::cos(a), std::sin(a), flatten * slope});
            mesh.vertices.push_back(
                {c + radial * r, n, Normalized(Vec3{-std::sin(a), flatten * std::cos(a), 0}),
                 static_cast<float>(i) / static_cast<float>(around), fs / (kSegments - 1), fs});
        }
        ++rings;
        if (s == last)
            break;
    }
    AddGridTriangles(mesh.indices, base, around, rings - 1);
}

float Smooth(float edge0, float edge1, float x)
{
    float t = std::fmin(std::fmax((x - edge0) / (edge1 - edge0), 0.0f), 1.0f);
    return t * t * (3 - 2 * t);
}

float MantleRadius(float s)
{
    if (s <= 0)
        return 0;
    return kMantle * (std::sqrt(Smooth(0, 220, s)) * (1 - 0.25f * Smooth(300, 560, s)));
}

PsgMesh ToPsg(const SquidMesh& squid)
{
    PsgMesh mesh;
    mesh.elements = {{"Position", kPsgFloat3, 0},
                     {"Normal", kPsgFloat3, 12},
                     {"Tangent", kPsgFloat3, 24},
                     {"TexCoord", kPsgFloat3, 36}};
    mesh.stride = 48;
    mesh.vertexCount = static_cast<int>(squid.vertices.size());
    mesh.vertexBytes.resize(squid.vertices.size() * 48);
    uint8_t* p = mesh.vertexBytes.data();
    for (const SquidVertex& v : squid.vertices)
    {
        const float values[12] = {v.position.x, v.position.y, v.position.z, v.normal.x,
                                  v.normal.y,   v.normal.z,   v.tangent.x,  v.tangent.y,
                                  v.tangent.z,  v.u,          v.v,          v.segment};
        std::memcpy(p, values, sizeof values);
        p += sizeof values;
    }
    mesh.indices = squid.indices;
    return mesh;
}

} // namespace

PsgScene MakeSquid()
{
    SquidMesh squid;
    auto axis = [](float) { return Vec3{}; };
    // The mantle: pointed at the head, full in the middle, narrowing to the neck.
    AddTube(squid, 0, 600, 4, 16, axis, MantleRadius);
    // The fins: a flat diamond on either side of the mantle's front third.
    AddTube(
        squid, 10, 260, 10, 8, axis, [](float s) { return kMantle * 2.4f * std::sin(kPi * (s - 10) / 250); },
        0.08f);
    // The head with two bulging eyes.
    AddTube(squid, 560, 700, 4, 16, axis,
            [](float s) { return kMantle * (0.7f + 0.15f * std::sin(kPi * (s - 560) / 140)); });
    for (float side : {-1.0f, 1.0f})
        AddTube(
            squid, 600, 660, 4, 10,
            [side](float) {
                return Vec3{side * kMantle * 0.75f, 0, 0};
            },
            [](float s)
            { return kMantle * 0.32f * std::sqrt(std::fmax(std::sin(kPi * (s - 600) / 60), 0.0f)); });
    // Eight arms fan out from the head and taper to points; two longer tentacles end in clubs.
    for (int arm = 0; arm < 10; ++arm)
    {
        float angle = static_cast<float>(arm) / 10 * 2 * kPi;
        bool tentacle = arm % 5 == 0;
        int last = tentacle ? 1023 : 900;
        AddTube(
            squid, 680, last, 6, 6,
            [angle, last](float s)
            {
                float t = (s - 680) / static_cast<float>(last - 680);
                float spread = kMantle * (0.45f + 0.5f * std::sin(kPi * 0.7f * t));
                return Vec3{std::cos(angle) * spread, std::sin(angle) * spread, 0};
            },
            [tentacle, last](float s)
            {
                float t = (s - 680) / static_cast<float>(last - 680);
                float club = tentacle ? 0.5f * std::exp(-std::pow((t - 0.9f) / 0.06f, 2.0f)) : 0;
                return kMantle * ((tentacle ? 0.12f : 0.22f) * (1 - t) + club + 0.01f);
            });
    }
    PsgScene scene;
    scene.AddNode(ToPsg(squid));
    return scene;
}

} // namespace media
