// The thread simulation: which springs a mesh gives, the stretch they rest at, and how the thread
// moves (the sink, the pinned vertex, the springs holding it together). Meshes it cannot simulate
// are refused when it is made.
#include "effects/jellyfish/Springs.h"

#include <Vesk/Exception.h>
#include <Vesk/SharedRandom.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using V3 = Vesk::Vector3t<float>;

struct MeshData
{
    Vesk::Array<ThreadVertex> vertices;
    Vesk::Array<unsigned short> indices;
};

// 16 vertices on a zigzag down from the origin (vertex 13 sits elsewhere: wherever the test puts
// it), with the given triangles.
MeshData Mesh(const std::vector<unsigned short>& triangles, std::vector<std::pair<int, V3>> moved = {})
{
    MeshData mesh;
    for (int i = 0; i < 16; ++i)
        mesh.vertices.Add({V3(0.5f * float(i % 2), 0.3f * float(i % 3), -2.0f * float(i)), V3()});
    for (const auto& [index, position] : moved)
        mesh.vertices[index].position = position;
    for (unsigned short index : triangles)
        mesh.indices.Add(index);
    return mesh;
}

// The value the shared generator hands out next, found without drawing it: a value and the next
// one depend only on the low 31 bits of the state.
float PeekSignedUnit()
{
    const int32_t drawn = Vesk::SharedRandom::Next();
    return Vesk::SharedRandom::UnitOf(Vesk::SharedRandom::ValueOf(Vesk::SharedRandom::Step(drawn)));
}

std::string MessageOf(const MeshData& mesh)
{
    try
    {
        Springs springs(mesh.vertices, mesh.indices, 0, 0, 0);
    }
    catch (const Vesk::Exception& e)
    {
        return e.message.CStr();
    }
    return "";
}

TEST(Springs, EveryUndirectedEdgeIsOneSpringInOrderOfFirstAppearance)
{
    // Two triangles sharing the diagonal 1-2, once in each direction.
    MeshData quad = Mesh({0, 1, 2, 2, 1, 3});
    Springs springs(quad.vertices, quad.indices, 0, 0, 0);
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 2}};
    ASSERT_EQ(springs.edges.Count(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(springs.edges[i].a, expected[i].first) << "edge " << i;
        EXPECT_EQ(springs.edges[i].b, expected[i].second) << "edge " << i;
    }
}

TEST(Springs, StretchesAlongZThenMovesToTheAttachmentAndRestsThere)
{
    MeshData mesh = Mesh({0, 1, 2}, {{0, V3(0, 0, 0)}, {1, V3(0, 0, -10)}, {2, V3(3, 0, 0)}});
    const float r = PeekSignedUnit();
    Springs springs(mesh.vertices, mesh.indices, 5, 6, 7);
    const float k = float((long double)r * 0.3f + 1.3f);
    ASSERT_GE(k, 1.0f);
    ASSERT_LT(k, 1.6f);

    EXPECT_EQ(springs.vertices[0].position, V3(5, 6, 7));
    EXPECT_EQ(springs.vertices[1].position, V3(5, 6, -10 * k + 7));
    EXPECT_EQ(springs.vertices[2].position, V3(8, 6, 7));
    EXPECT_EQ(springs.attachment, V3(5, 6, 7));
    // Rest lengths are those of the stretched thread, not of the mesh.
    EXPECT_FLOAT_EQ(springs.edges[0].rest, 10 * k);
    EXPECT_FLOAT_EQ(springs.edges[2].rest, 3);
    for (const V3& v : springs.velocities)
        EXPECT_EQ(v, V3(0, 0, 0));
}

TEST(Springs, AVertexNoSpringHoldsSinksTowardsItsTerminalSpeed)
{
    MeshData mesh = Mesh({0, 1, 2});
    Springs springs(mesh.vertices, mesh.indices, 0, 0, 0);
    for (int i = 0; i < 3000; ++i)
        springs.Step();
    // -0.001 per step, damped by 0.995: v = -0.001 * 0.995 / (1 - 0.995).
    EXPECT_NEAR(springs.velocities[7].z, -0.199f, 0.001f);
}

TEST(Springs, VertexThirteenEndsEveryStepAtItsAnchor)
{
    MeshData mesh = Mesh({13, 0, 1, 0, 1, 2});
    Springs springs(mesh.vertices, mesh.indices, 0, 0, 0);
    for (int i = 0; i < 50; ++i)
    {
        springs.anchor = V3(3.0f * float(i), -1.5f * float(i), 0.25f * float(i));
        springs.Step();
        ASSERT_EQ(springs.vertices[Springs::kPinnedVertex].position, springs.anchor) << "step " << i;
    }
}

TEST(Springs, TheSpringsHoldTheThreadTogetherWhileAFreeVertexFallsAway)
{
    MeshData mesh = Mesh({13, 0, 1, 0, 1, 2, 1, 2, 3}, {{13, V3(0, 0, 2)}});
    Springs springs(mesh.vertices, mesh.indices, 0, 0, 0);
    springs.anchor = springs.vertices[13].position;
    for (int i = 0; i < 1000; ++i)
        springs.Step();
    for (int held : {0, 1, 2, 3})
        EXPECT_LT((springs.vertices[held].position - springs.anchor).Length(), 40.0f) << "vertex " << held;
    EXPECT_GT((springs.vertices[9].position - springs.anchor).Length(), 150.0f);
}

TEST(Springs, RefusesAMeshItCouldNotSimulate)
{
    struct Case
    {
        const char* what;
        MeshData mesh;
        const char* says;
    };
    MeshData tooSmall = Mesh({0, 1, 2});
    tooSmall.vertices.count = 13;
    const Case cases[] = {
        {"an edge whose ends coincide", Mesh({0, 1, 4}, {{4, V3(0, 0, 0)}}),
         "vertices 4 and 0 of an edge coincide"},
        {"fewer than 14 vertices", tooSmall, "at least 14 vertices"},
        {"an index past the vertices", Mesh({0, 1, 16}), "index 16 is past its 16 vertices"},
        {"indices left over after the triangles", Mesh({0, 1, 2, 3, 4}),
         "its 5 indices do not make whole triangles"},
    };
    for (const Case& c : cases)
    {
        const std::string message = MessageOf(c.mesh);
        EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
    }
}
} // namespace
