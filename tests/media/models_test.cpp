// The models in the built archive, read back with the demo's scene reader, against what the effects
// that draw them rely on.
#include "built_media.h"

#include <Vesk/PsgScene.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace {

using Vec = std::array<float, 3>;

Vesk::Managed<Vesk::PsgScene> ReadModel(const std::string& path)
{
    Vesk::Managed<Vesk::Stream> stream = mediatest::OpenEntry(path);
    return Vesk::Managed<Vesk::PsgScene>(Vesk::ReadPsg(*stream));
}

std::string Name(const Vesk::PsgAttribute& attribute)
{
    Vesk::String name = attribute.name;
    return {name.Data(), static_cast<size_t>(name.Length())};
}

// The values of one float attribute, padded to three components.
std::vector<Vec> Attribute(const Vesk::PsgMesh& mesh, const std::string& semantic)
{
    std::vector<Vec> values;
    for (int k = 0; k < mesh.attributes.Count(); ++k) {
        if (Name(mesh.attributes[k]) != semantic) continue;
        const Vesk::PsgElement& element = mesh.elements[k];
        const Vesk::PsgBuffer& stream = *mesh.streams[element.stream];
        int components = std::min(element.formatCode - 8, 3);
        for (int v = 0; v < mesh.vertexCount; ++v) {
            Vec value{};
            std::memcpy(value.data(), stream.data + v * stream.stride + element.offset, sizeof(float) * components);
            values.push_back(value);
        }
    }
    return values;
}

std::vector<uint32_t> Indices(const Vesk::PsgMesh& mesh)
{
    std::vector<uint32_t> indices;
    for (int i = 0; i < mesh.indexCount; ++i) {
        uint32_t index = 0;
        std::memcpy(&index, mesh.indices->data + i * mesh.indices->stride, static_cast<size_t>(mesh.indices->stride));
        indices.push_back(index);
    }
    return indices;
}

const Vesk::PsgMesh& NodeMesh(const Vesk::PsgScene& scene, int node) { return *scene.meshes[scene.nodes[node].meshIndex]; }

struct Bounds {
    Vec lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    void Add(const Vec& p)
    {
        for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], p[i]), hi[i] = std::max(hi[i], p[i]);
    }
    float Extent(int axis) const { return hi[axis] - lo[axis]; }
};

Bounds PositionBounds(const Vesk::PsgScene& scene)
{
    Bounds bounds;
    for (int n = 0; n < scene.nodes.Count(); ++n)
        for (const Vec& p : Attribute(NodeMesh(scene, n), "Position")) bounds.Add(p);
    return bounds;
}

struct ModelContract {
    const char* path;
    int minimumNodes;
};

// Every model the demo loads, with the nodes its effect draws.
const ModelContract kModels[] = {
    {"Data/sphere/sphere.psg", 1}, {"Data/squid/squid.psg", 1},  {"Data/chocolate.psg", 1},  {"Data/plante.psg", 1},
    {"Data/crash/crash.psg", 3},   {"Data/squidland.psg", 3},    {"Data/sjefen.psg", 5},     {"Data/minifish.psg", 1},
    {"Data/plante/ding0.psg", 1},  {"Data/plante/ding1.psg", 1}, {"Data/plante/ding2.psg", 1}, {"Data/plante/ding4.psg", 1},
    {"Data/jelly/jelly.psg", 1},   {"Data/jelly/threads.psg", 1},
};

// The format codes the scene builder turns into vertex formats.
const std::set<int> kDrawableFormats = {1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 25, 26, 28, 29, 30, 32, 33, 34, 36, 37, 38, 40};

TEST(Models, EveryModelReadsBackAsTheSceneBuilderNeedsIt)
{
    for (const ModelContract& model : kModels) {
        SCOPED_TRACE(model.path);
        Vesk::Managed<Vesk::PsgScene> scene;
        try {
            scene = ReadModel(model.path);
        } catch (const Vesk::Exception& error) {
            FAIL() << mediatest::Message(error);
        }
        ASSERT_GE(scene->nodes.Count(), model.minimumNodes);
        for (int n = 0; n < scene->nodes.Count(); ++n) {
            const Vesk::PsgMesh& mesh = NodeMesh(*scene, n);
            EXPECT_EQ(mesh.primitiveType, 3);
            ASSERT_EQ(mesh.attributes.Count(), mesh.elements.Count());
            ASSERT_GT(mesh.vertexCount, 0);
            for (int k = 0; k < mesh.elements.Count(); ++k) {
                const Vesk::PsgElement& element = mesh.elements[k];
                EXPECT_TRUE(kDrawableFormats.count(element.formatCode)) << "format " << element.formatCode;
                ASSERT_LT(element.stream, mesh.streams.Count());
                EXPECT_LE(element.offset + 4 * ((element.formatCode - 1) % 4 + 1), mesh.streams[element.stream]->stride);
                EXPECT_FALSE(Name(mesh.attributes[k]).empty());
            }
            EXPECT_EQ(Attribute(mesh, "Position").size(), static_cast<size_t>(mesh.vertexCount));
            EXPECT_EQ(mesh.indexCount % 3, 0);
            for (uint32_t index : Indices(mesh)) ASSERT_LT(index, static_cast<uint32_t>(mesh.vertexCount));
        }
    }
}

TEST(Models, ThreadHangsFromVertex13WithoutDegenerateEdges)
{
    Vesk::Managed<Vesk::PsgScene> scene = ReadModel("Data/jelly/threads.psg");
    const Vesk::PsgMesh& mesh = *scene->meshes[0];
    // The jellyfish copies the first stream as its own vertices (position, normal) and replicates
    // the 16-bit indices 33 times.
    ASSERT_EQ(mesh.streams[0]->stride, 24);
    ASSERT_EQ(mesh.indices->stride, 2);
    ASSERT_GE(mesh.vertexCount, 14);
    ASSERT_LE(mesh.vertexCount, 1985);
    std::vector<Vec> positions = Attribute(mesh, "Position");
    EXPECT_EQ(positions[13], (Vec{0, 0, 0}));
    Bounds bounds = PositionBounds(*scene);
    EXPECT_LE(bounds.hi[2], 0.0f);
    EXPECT_LT(bounds.lo[2], -20.0f) << "the thread should hang down along -Z";
    std::vector<uint32_t> indices = Indices(mesh);
    for (size_t t = 0; t < indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            const Vec& a = positions[indices[t + e]];
            const Vec& b = positions[indices[t + (e + 1) % 3]];
            EXPECT_GT(std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]), 1e-3f) << "edge " << indices[t + e] << "-" << indices[t + (e + 1) % 3];
        }
}

TEST(Models, JellyBellSurroundsTheThreadAttachments)
{
    // Two of the attachment points at the rim, moved by the offset the jellyfish adds to all of them.
    const Vec attachments[] = {{37.0462f + 1.94938f, -6.27185f, 24.0113f}, {6.9426f + 1.94938f, -37.8893f, 24.0113f},
                               {-36.2172f + 1.94938f, -3.61518f, 24.0113f}, {1.26078f + 1.94938f, 27.4412f, 24.0113f}};
    Bounds bell = PositionBounds(*ReadModel("Data/jelly/jelly.psg"));
    for (const Vec& p : attachments)
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GT(p[axis], bell.lo[axis]) << "axis " << axis;
            EXPECT_LT(p[axis], bell.hi[axis]) << "axis " << axis;
        }
}

TEST(Models, SquidVerticesNameTheSegmentThatMovesThem)
{
    Vesk::Managed<Vesk::PsgScene> scene = ReadModel("Data/squid/squid.psg");
    const Vesk::PsgMesh& mesh = *scene->meshes[0];
    std::vector<Vec> coords = Attribute(mesh, "TexCoord");
    ASSERT_EQ(coords.size(), static_cast<size_t>(mesh.vertexCount));
    std::set<int> segments;
    for (const Vec& c : coords) {
        ASSERT_EQ(c[2], std::floor(c[2])) << "segment indices are whole numbers";
        ASSERT_GE(c[2], 0);
        ASSERT_LE(c[2], 1023);
        segments.insert(static_cast<int>(c[2]));
    }
    EXPECT_TRUE(segments.count(0) && segments.count(1023)) << "the body reaches from the head to the last segment";
    for (const Vec& p : Attribute(mesh, "Position")) ASSERT_EQ(p[2], 0.0f) << "positions lie in their segment's cross-section";
}

// Each vertex's normal against the faces around it, section by section: a flattened fin whose
// normals were those of a round tube lights its flat faces as if they faced sideways. Positions are
// in their segment's cross-section, so the body's length comes from the segment index (about 0.013
// units a segment, as the model assumes); vertices at one place of one segment are one point.
TEST(Models, SquidNormalsAgreeWithTheSurfaceAroundThem)
{
    constexpr float kSegmentLength = 0.013f;
    Vesk::Managed<Vesk::PsgScene> scene = ReadModel("Data/squid/squid.psg");
    const Vesk::PsgMesh& mesh = *scene->meshes[0];
    const std::vector<Vec> positions = Attribute(mesh, "Position"), normals = Attribute(mesh, "Normal"),
                           coords = Attribute(mesh, "TexCoord");
    const std::vector<uint32_t> indices = Indices(mesh);
    auto point = [&](uint32_t v) { return Vec{positions[v][0], positions[v][1], -coords[v][2] * kSegmentLength}; };
    std::map<std::array<long, 3>, int> pointOf;
    std::vector<int> weld(positions.size());
    for (size_t v = 0; v < positions.size(); ++v)
        weld[v] = pointOf.emplace(std::array<long, 3>{std::lround(positions[v][0] * 1e4f), std::lround(positions[v][1] * 1e4f),
                                                      std::lround(coords[v][2])},
                                  static_cast<int>(pointOf.size()))
                      .first->second;
    std::vector<int> members(pointOf.size());
    for (int w : weld) ++members[w];
    // Area-weighted face normals gathered at each point (windings vary: each face is turned to the
    // side its vertices' normals are on).
    std::vector<Vec> around(pointOf.size(), Vec{});
    std::vector<int> faces(pointOf.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec a = point(indices[i]), b = point(indices[i + 1]), c = point(indices[i + 2]);
        const Vec e{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, f{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        Vec face{e[1] * f[2] - e[2] * f[1], e[2] * f[0] - e[0] * f[2], e[0] * f[1] - e[1] * f[0]};
        float side = 0;
        for (int k = 0; k < 3; ++k)
            for (int axis = 0; axis < 3; ++axis) side += face[axis] * normals[indices[i + k]][axis];
        for (int k = 0; k < 3; ++k) {
            ++faces[weld[indices[i + k]]];
            for (int axis = 0; axis < 3; ++axis) around[weld[indices[i + k]]][axis] += side < 0 ? -face[axis] : face[axis];
        }
    }
    std::map<int, int> wrongBySegment; // segment index -> vertices whose normal disagrees
    int compared = 0;
    for (size_t v = 0; v < positions.size(); ++v) {
        const Vec& sum = around[weld[v]];
        const float length = std::hypot(sum[0], sum[1], sum[2]);
        // A tube's pointed end has no one normal; its open end has faces on one side only.
        if (members[weld[v]] > 2 || faces[weld[v]] < 6 || length < 1e-9f) continue;
        ++compared;
        const float agreement = (sum[0] * normals[v][0] + sum[1] * normals[v][1] + sum[2] * normals[v][2]) / length;
        if (agreement < 0.8f) ++wrongBySegment[static_cast<int>(coords[v][2])];
    }
    EXPECT_GT(compared, 1000);
    std::string wrong;
    for (const auto& [segment, count] : wrongBySegment) wrong += " " + std::to_string(segment) + "(" + std::to_string(count) + ")";
    EXPECT_TRUE(wrongBySegment.empty()) << "normals more than 37 degrees off the surface at segments (vertices):" << wrong;
}

TEST(Models, SeaFloorTileIs25UnitsAcrossAndJoinsItsNeighbours)
{
    Vesk::Managed<Vesk::PsgScene> scene = ReadModel("Data/chocolate.psg");
    Bounds bounds = PositionBounds(*scene);
    EXPECT_FLOAT_EQ(bounds.lo[0], -12.5f);
    EXPECT_FLOAT_EQ(bounds.hi[0], 12.5f);
    EXPECT_FLOAT_EQ(bounds.lo[1], -12.5f);
    EXPECT_FLOAT_EQ(bounds.hi[1], 12.5f);
    // Repeated every 25 units, the height on one edge must meet the height on the opposite edge.
    std::map<std::pair<int, int>, float> edgeHeight; // (axis, position along the edge) -> height on the low edge
    std::vector<Vec> positions = Attribute(*scene->meshes[0], "Position");
    for (const Vec& p : positions)
        for (int axis = 0; axis < 2; ++axis)
            if (p[axis] == -12.5f) edgeHeight[{axis, static_cast<int>(std::lround(p[1 - axis] * 100))}] = p[2];
    int matched = 0;
    for (const Vec& p : positions)
        for (int axis = 0; axis < 2; ++axis)
            if (p[axis] == 12.5f) {
                auto low = edgeHeight.find({axis, static_cast<int>(std::lround(p[1 - axis] * 100))});
                ASSERT_NE(low, edgeHeight.end());
                EXPECT_NEAR(low->second, p[2], 1e-4f);
                ++matched;
            }
    EXPECT_GT(matched, 10);
}

TEST(Models, DomeLiesBeyondTheSceneAndInsideItsFarPlane)
{
    for (const Vec& p : Attribute(*ReadModel("Data/sphere/sphere.psg")->meshes[0], "Position")) {
        float distance = std::hypot(p[0], p[1], p[2]);
        ASSERT_GT(distance, 10000.0f);
        ASSERT_LT(distance, 100000.0f);
    }
}

TEST(Models, ModelsRunAlongTheAxisTheirEffectExpects)
{
    struct Case {
        const char* path;
        int axis; // the longest axis
        float minLength, maxLength;
    };
    const Case cases[] = {
        {"Data/minifish.psg", 0, 30, 60},      // drawn at 0.1: a fish 3 to 6 units long, nose along +X
        {"Data/plante/ding0.psg", 0, 1.5f, 3.5f}, // one plant step of 2 units along +X
        {"Data/plante/ding1.psg", 0, 1.5f, 3.5f}, {"Data/plante/ding2.psg", 0, 1.5f, 3.5f},
        {"Data/plante/ding4.psg", 0, 1.5f, 3.5f}, {"Data/crash/crash.psg", 0, 80, 130}, // 200 long when drawn at 2
        {"Data/plante.psg", 2, 20, 80},           // a tuft standing up from the floor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Bounds bounds = PositionBounds(*ReadModel(c.path));
        EXPECT_GE(bounds.Extent(c.axis), c.minLength);
        EXPECT_LE(bounds.Extent(c.axis), c.maxLength);
        for (int other = 0; other < 3; ++other) EXPECT_LE(bounds.Extent(other), bounds.Extent(c.axis));
    }
}

TEST(Models, NormalsFaceOutOfTheSurface)
{
    // The edge filter shades by the normal (light from above, the environment map by the view
    // normal): a model whose normals point into it is lit from below.
    enum Facing { Outward, Inward, Up };
    struct Case {
        const char* path;
        int node;
        Facing facing;
    };
    const Case cases[] = {
        {"Data/minifish.psg", 0, Outward},  {"Data/sjefen.psg", 0, Outward},
        {"Data/squid/squid.psg", 0, Outward}, {"Data/jelly/jelly.psg", 0, Outward}, {"Data/crash/crash.psg", 0, Outward},
        {"Data/plante/ding2.psg", 0, Outward}, {"Data/sphere/sphere.psg", 0, Inward}, {"Data/chocolate.psg", 0, Up},
        {"Data/squidland.psg", 0, Up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " node " + std::to_string(c.node));
        Vesk::Managed<Vesk::PsgScene> scene = ReadModel(c.path);
        const Vesk::PsgMesh& mesh = NodeMesh(*scene, c.node);
        std::vector<Vec> positions = Attribute(mesh, "Position"), normals = Attribute(mesh, "Normal");
        ASSERT_EQ(positions.size(), normals.size());
        Vec centre{};
        for (const Vec& p : positions)
            for (int i = 0; i < 3; ++i) centre[i] += p[i] / static_cast<float>(positions.size());
        double agreement = 0;
        for (size_t v = 0; v < positions.size(); ++v) {
            Vec away{positions[v][0] - centre[0], positions[v][1] - centre[1], positions[v][2] - centre[2]};
            double length = std::hypot(away[0], away[1], away[2]) + 1e-9;
            agreement += c.facing == Up ? normals[v][2]
                                        : (normals[v][0] * away[0] + normals[v][1] * away[1] + normals[v][2] * away[2]) / length;
        }
        agreement /= static_cast<double>(positions.size());
        if (c.facing == Inward)
            EXPECT_LT(agreement, -0.5);
        else
            EXPECT_GT(agreement, c.facing == Up ? 0.5 : 0.3);
    }
}

} // namespace
