// The jellyfish without a GPU: where its threads hang, how its thread mesh is read, replicated and
// shaded, its path and heading, and the fixed-step clock its threads run on.
#include "effects/jellyfish/JellyMotion.h"
#include "effects/jellyfish/ThreadMesh.h"
#include "../message_of.h"

#include <Vesk/Exception.h>
#include <Vesk/PsgScene.h>
#include <Vesk/SharedRandom.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
using V3 = Vesk::Vector3t<float>;
using M4 = Vesk::Matrix4t<float>;

// A small thread: 16 vertices down a zigzag, vertex 13 at the origin, triangles along it.
struct ThreadFixture
{
    Vesk::Array<ThreadVertex> vertices;
    Vesk::Array<unsigned short> indices;

    ThreadFixture()
    {
        // x alternates 0 and 0.5, y cycles 0, 0.3, 0.6, and z falls by 2 per vertex from -3, so
        // vertex 0 sits at z -3 and vertex 15 at -33; every normal starts at zero.
        for (int i = 0; i < 16; ++i)
            vertices.Add({V3(0.5f * float(i % 2), 0.3f * float(i % 3), -3.0f - 2.0f * float(i)), V3()});
        // Vertex 13 is the one the springs pin to the anchor, so the thread hangs from its own
        // origin.
        vertices[13].position = V3(0, 0, 0);
        // A strip where triangle i is (i, i+1, i+2) for i from 0 to 13: 14 triangles, 42 indices.
        for (unsigned short i = 0; i + 2 < 16; ++i)
            for (unsigned short k :
                 {i, static_cast<unsigned short>(i + 1), static_cast<unsigned short>(i + 2)})
                indices.Add(k);
    }
};

Vesk::Array<V3> Points(int count)
{
    Vesk::Array<V3> points;
    // Each point shares z 33.9825 with the built-in points checked below, while x and y move by
    // one per index.
    for (int i = 0; i < count; ++i)
        points.Add(V3(float(i), -float(i), 33.9825f));
    return points;
}

TEST(ThreadAttachments, TheBuiltInTextHolds33Points)
{
    const Vesk::Array<V3> points = ParseAttachmentPoints(kThreadAttachmentText);
    // One triple per thread: the later tests attach 33 threads.
    ASSERT_EQ(points.Count(), 33);
    EXPECT_EQ(points[0], V3(-0.024559f, -14.6169f, 33.9825f));
    EXPECT_EQ(points[1], V3(-12.1322f, -15.9166f, 33.9825f));
    EXPECT_EQ(points[17], V3(37.0462f, -6.27185f, 33.9825f));
    EXPECT_EQ(points[32], V3(6.9426f, -37.8893f, 33.9825f));
}

TEST(ThreadAttachments, TextsThatAreNotTriplesOfNumbersAreRefused)
{
    std::string text = kThreadAttachmentText;
    // Cutting at the last space drops the final number, leaving 98 of the 99 numbers, which is not
    // a multiple of three.
    const std::string ninetyEight = text.substr(0, text.rfind(' '));
    EXPECT_EQ(MessageOf([&] { ParseAttachmentPoints(ninetyEight.c_str()); }),
              "Thread attachment text holds 98 numbers, not a multiple of three");
    // Each single space separates items, so a double space yields an empty item, and its float
    // conversion fails.
    EXPECT_EQ(MessageOf([] { ParseAttachmentPoints("1 2  3 4 5"); }),
              "Invalid format: Unable to convert string to float")
        << "two spaces make an empty item";
    // An empty message means nothing was thrown: the space at the end yields no empty item, and
    // three numbers make one point.
    EXPECT_EQ(MessageOf([] { ParseAttachmentPoints("1 2 3 "); }), "") << "a trailing space adds no item";
}

// A scene of one thread-like mesh: stride 24 with the position at `positionOffset`.
Vesk::PsgScene* SceneOf(int positionFormat, int indexStride)
{
    auto* mesh = new Vesk::PsgMesh();
    mesh->attributes.Add({"Normal", 3, {}});
    mesh->attributes.Add({"Position", 3, {}});
    // The Normal element sits at offset 0 and Position at offset 12; format 4 * 2 + 3 is the one
    // ReadThreadMesh accepts for Position, and 4 * 2 + 2 is refused.
    mesh->elements.Add({4 * 2 + 3, 0, 0});
    mesh->elements.Add({positionFormat, 0, 12});
    mesh->vertexCount = 3;
    // One interleaved stream of six floats per vertex: stride 24 bytes, 72 bytes for three
    // vertices.
    Vesk::Managed<Vesk::PsgBuffer> stream(new Vesk::PsgBuffer(24, 72));
    for (int i = 0; i < 3; ++i)
    {
        // The Normal slot is filled with 9s; vertex i's position is (i, 10 + i, 20 + i).
        const float values[6] = {9, 9, 9, float(i), float(10 + i), float(20 + i)};
        std::memcpy(stream->data + 24 * i, values, sizeof values);
    }
    mesh->streams.Add(stream);
    const unsigned short indices[3] = {2, 0, 1};
    mesh->indexCount = 3;
    mesh->indices.Reset(new Vesk::PsgBuffer(indexStride, 3 * indexStride));
    // With a stride of 4, only the first 6 of the 12 bytes are copied; that scene is refused for
    // its stride anyway.
    std::memcpy(mesh->indices->data, indices, std::min<int>(sizeof indices, 3 * indexStride));
    auto* scene = new Vesk::PsgScene();
    // The scene takes the mesh; the caller owns the scene.
    scene->meshes.Add(Vesk::Managed<Vesk::PsgMesh>(mesh));
    return scene;
}

TEST(ThreadMesh, ReadsPositionsAndSixteenBitIndicesOfTheFirstMesh)
{
    Vesk::Managed<Vesk::PsgScene> scene(SceneOf(4 * 2 + 3, 2));
    Vesk::Array<ThreadVertex> vertices;
    Vesk::Array<unsigned short> indices;
    ReadThreadMesh(*scene, vertices, indices);
    ASSERT_EQ(vertices.Count(), 3);
    // Read from byte 12 of vertex 2's record.
    EXPECT_EQ(vertices[2].position, V3(2, 12, 22));
    // The 9s in the Normal slot are not read: normals come out zero whatever the stream holds.
    EXPECT_EQ(vertices[2].normal, V3(0, 0, 0));
    ASSERT_EQ(indices.Count(), 3);
    // Indices keep their stored order.
    EXPECT_EQ(indices[0], 2);

    Vesk::Managed<Vesk::PsgScene> flat(SceneOf(4 * 2 + 2, 2));
    EXPECT_EQ(MessageOf([&] { ReadThreadMesh(*flat, vertices, indices); }),
              "Unusable jellyfish thread mesh: it has no three-float \"Position\"");
    // A 4-byte index stride is refused even though these values would fit in 16 bits.
    Vesk::Managed<Vesk::PsgScene> wide(SceneOf(4 * 2 + 3, 4));
    EXPECT_EQ(MessageOf([&] { ReadThreadMesh(*wide, vertices, indices); }),
              "Unusable jellyfish thread mesh: it has no 16-bit indices");
    Vesk::Array<ThreadVertex> bell;
    // ReadMeshPositions puts the name it was given into its message.
    EXPECT_EQ(MessageOf([&] { ReadMeshPositions(*flat, "bell", bell); }),
              "Unusable jellyfish bell: it has no three-float \"Position\"");
}

TEST(ThreadMesh, CopyJHoldsTheIndicesPlusJTimesTheVertexCount)
{
    Vesk::Array<unsigned short> indices;
    for (unsigned short i : {0, 1, 2, 2, 1, 3})
        indices.Add(i);
    // Three copies of a six-index list for four vertices: copy j adds 4 * j, so the second copy
    // reads 4, 5, 6, 6, 5, 7.
    ReplicateThreadIndices(indices, 4, 3);
    const std::vector<unsigned short> expected = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11};
    ASSERT_EQ(indices.Count(), int(expected.size()));
    for (int i = 0; i < indices.Count(); ++i)
        EXPECT_EQ(indices[i], expected[i]) << "entry " << i;
}

TEST(ThreadMesh, ThirtyThreeCopiesMustFitSixteenBitIndices)
{
    Vesk::Array<unsigned short> indices;
    indices.Add(1984);
    // The last of 33 copies adds 32 * 1985 = 63520, and 1984 + 63520 = 65504 still fits 16 bits.
    ReplicateThreadIndices(indices, 1985, 33);
    EXPECT_EQ(indices[32], 65504) << "the largest index of 1985 vertices";
    // 33 * 1986 = 65538 vertices is more than the 65536 that 16-bit indices can reach.
    EXPECT_EQ(MessageOf([&] { ReplicateThreadIndices(indices, 1986, 33); }),
              "Jellyfish thread mesh too large: 33 copies of 1986 vertices do not fit 16-bit indices");
}

TEST(ThreadMesh, NormalsAreSumsOfTheUnitNormalsAround)
{
    // A flat quad in the xy plane, its two triangles wound alike.
    ThreadVertex v[4] = {
        {V3(0, 0, 0), V3(5, 5, 5)}, {V3(2, 0, 0), V3()}, {V3(0, 2, 0), V3()}, {V3(2, 2, 0), V3()}};
    const unsigned short indices[6] = {0, 1, 2, 1, 3, 2};
    // Both triangles have the cross product (0, 0, 4), or (0, 0, 1) as a unit normal; vertices 1
    // and 2 lie in both triangles and get that twice.
    RebuildThreadNormals(v, 4, indices, 6);
    // The (5, 5, 5) that vertex 0 began with is gone, so the old normals are cleared before the
    // sums.
    EXPECT_EQ(v[0].normal, V3(0, 0, 1));
    EXPECT_EQ(v[1].normal, V3(0, 0, 2)) << "not renormalised";
    EXPECT_EQ(v[2].normal, V3(0, 0, 2));
    EXPECT_EQ(v[3].normal, V3(0, 0, 1));
}

struct SwimCase
{
    double t;
    V3 expected;
};

TEST(JellyMotion, SwimsInACircleWhileItRises)
{
    JellyMotion motion;
    const float params[4] = {0.5f, -0.25f, 0.1f, 0.3f};
    std::copy(params, params + 4, motion.params);
    // x = 200 sin(-0.01 t - 0.1) - 100, y = 200 cos(-0.01 t - 0.1) + 200, z = 40 + 10 t + 750.
    const SwimCase cases[] = {
        {0, V3(-119.96668f, 399.00083f, 790)},
        {10, V3(-139.73386f, 396.01332f, 890)},
        {-5, V3(-109.99583f, 399.75003f, 740)},
    };
    // At t = 0: x = 200 sin(-0.1) - 100 = -119.967 and z = 790; a tolerance of 1e-3 absorbs float
    // rounding.
    for (const SwimCase& c : cases)
    {
        const V3 p = motion.SwimPosition(c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3) << "t = " << c.t;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3) << "t = " << c.t;
        EXPECT_NEAR(p.z, c.expected.z, 1e-3) << "t = " << c.t;
    }
}

TEST(JellyMotion, DrawsSevenSharedValuesAndOneMorePerThread)
{
    using R = Vesk::SharedRandom;
    // The test draws this value itself, so the mirror below starts exactly where the JellyMotion
    // constructor starts drawing.
    int32_t state = R::Next(); // the next values follow from this one's low 31 bits
    // Steps a private copy of the state and converts it as the generator does, so the generator
    // itself is left untouched.
    auto next = [&state] { return R::UnitOf(R::ValueOf(state = R::Step(state))); };
    JellyMotion motion;
    // The constructor's three draws come before the four parameters, seven in all.
    for (int i = 0; i < 3; ++i)
        next();
    for (float p : motion.params)
        EXPECT_EQ(p, next());

    ThreadFixture thread;
    motion.AttachThreads(thread.vertices, thread.indices, Points(5));
    // AttachThreads draws one value per thread: five for five points.
    for (int i = 0; i < 5; ++i)
        next();
    // The generator's real next value matches the mirror only if exactly seven plus five values
    // were drawn.
    EXPECT_EQ(R::NextSignedUnit(), next());
}

TEST(JellyMotion, ThreadsShareOneVertexArrayAndOneIndexList)
{
    JellyMotion motion;
    ThreadFixture thread;
    motion.AttachThreads(thread.vertices, thread.indices, Points(33));
    EXPECT_EQ(motion.threads.Count(), 33);
    EXPECT_EQ(motion.threadVertexCount, 16);
    // One array of 33 * 16 = 528 vertices; thread t owns entries 16 t to 16 t + 15.
    EXPECT_EQ(motion.threadVertices.Count(), 33 * 16);
    // 33 * 42 = 1386 indices.
    EXPECT_EQ(motion.threadIndices.Count(), 33 * thread.indices.Count());
    // The attachment is not the point itself: point (4, -4, 33.9825) comes back offset, 10 lower
    // on z besides the small shifts.
    EXPECT_EQ(motion.threads[4]->attachment, V3(4 + 1.94938f, -4 + 0.00003f, 33.9825f + 0.028816f - 10));
}

TEST(JellyMotion, ThreadsStepOnlyWhenTheClockOwesASixteenthOfASecond)
{
    JellyMotion motion;
    ThreadFixture thread;
    motion.AttachThreads(thread.vertices, thread.indices, Points(3));
    // Wall 0.01 against sim 0 gives one step of 0.016, which leaves sim ahead at 0.016.
    motion.Update(1, 0.01f); // the first update always steps
    EXPECT_EQ(motion.clock.simTime, 0.016);
    // After each update the pinned vertices sit at the anchors, which follow the bell.
    for (int i = 0; i < 3; ++i)
    {
        // The attachment is given in the bell's frame and is carried into the world as a point
        // with w = 1.
        const Vesk::Vector4t<float> a =
            motion.world.Transform({motion.threads[i]->attachment.x, motion.threads[i]->attachment.y,
                                    motion.threads[i]->attachment.z, 1});
        // Vertex 13 of thread i sits at i * 16 + 13 in the shared array.
        EXPECT_EQ(motion.threadVertices[i * 16 + 13].position, V3(a.x, a.y, a.z)) << "thread " << i;
    }

    // Vertex 20 is vertex 4 of thread 1, a free vertex that moves only when a step runs.
    const V3 before = motion.threadVertices[20].position;
    // Wall 0.015 is still behind sim 0.016.
    motion.Update(1.1f, 0.005f);
    EXPECT_EQ(motion.threadVertices[20].position, before) << "a short frame runs no step";

    // Wall 0.065: sim goes 0.016, 0.032, 0.048, 0.064 and 0.080, stopping once it is ahead.
    motion.Update(1.2f, 0.05f);
    EXPECT_NEAR(motion.clock.simTime, 5 * 0.016, 1e-12) << "a long frame runs four steps";
    EXPECT_NE(motion.threadVertices[20].position, before);
}

TEST(FixedStepClock, StepsWhileTheSimulationIsNotAheadOfTheWallClock)
{
    FixedStepClock clock;
    const struct
    {
        float delta;
        int steps;
    } frames[] = {{0.01f, 1}, {0.005f, 0}, {0.05f, 4}, {0, 0}, {1.0f / 30, 2}};
    for (const auto& frame : frames)
        EXPECT_EQ(clock.Advance(frame.delta), frame.steps) << "after wall time " << clock.wallTime;
}

bool AllFinite(const M4& m)
{
    return std::all_of(std::begin(m.m), std::end(m.m), [](float v) { return std::isfinite(v); });
}

bool AllFinite(const Vesk::Array<ThreadVertex>& vertices)
{
    // Only positions are checked, not normals.
    for (const ThreadVertex& v : vertices)
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.position.z))
            return false;
    return true;
}

// A broken "JellyTime" (text tracks hold floats up to 3.4e38, binary ones any bit pattern) holds the
// jellyfish where it was for that frame, and it swims on when the track comes back.
TEST(JellyMotion, APathTimeOutOfReachHoldsTheJellyfishAndTheTrackRecovers)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float cases[] = {std::nanf(""), inf, -inf, 1e38f, -1e38f, 1e37f};
    for (float broken : cases)
    {
        JellyMotion motion;
        const float params[4] = {0.5f, -0.25f, 0.1f, 0.3f};
        std::copy(params, params + 4, motion.params);
        ThreadFixture thread;
        motion.AttachThreads(thread.vertices, thread.indices, Points(3));
        // After ten frames of 0.02, wall is 0.2 and sim stops at 0.208, so the frame at wall 0.22
        // would owe one step.
        for (int frame = 0; frame < 10; ++frame)
            motion.Update(0.1f * float(frame), 0.02f);
        const V3 heading = motion.heading;
        const M4 world = motion.world;
        const V3 tip = motion.threadVertices[20].position;

        motion.Update(broken, 0.02f);
        EXPECT_EQ(motion.heading, heading) << "JellyTime " << broken;
        // Compared bit for bit, so even the sign of a zero must match.
        EXPECT_EQ(std::memcmp(motion.world.m, world.m, sizeof world.m), 0) << "JellyTime " << broken;
        // An unmoved tip shows that the broken frame ran none of the steps the clock owed.
        EXPECT_EQ(motion.threadVertices[20].position, tip) << "JellyTime " << broken;

        float time = 0;
        for (int frame = 0; frame < 3; ++frame)
            motion.Update(time = 1.0f + 0.1f * float(frame), 0.02f);
        EXPECT_TRUE(std::isfinite(motion.heading.Length())) << "JellyTime " << broken;
        EXPECT_NEAR(motion.heading.Length(), 1.0f, 1e-5f) << "JellyTime " << broken;
        EXPECT_TRUE(AllFinite(motion.world)) << "JellyTime " << broken;
        EXPECT_TRUE(AllFinite(motion.threadVertices)) << "JellyTime " << broken;
        // The translation sits in elements 12 to 14 and must equal the path position exactly.
        EXPECT_EQ(V3(motion.world.m[12], motion.world.m[13], motion.world.m[14]), motion.SwimPosition(time))
            << "JellyTime " << broken;
    }
}

TEST(JellyMotion, RisingStraightUpKeepsTheBellUprightExactly)
{
    JellyMotion motion; // all parameters 0: the path runs straight up the z axis
    std::fill(motion.params, motion.params + 4, 0.0f);
    // At time 20 the zeroed path has reached (0, 0, 950).
    motion.Update(20, 0.01f);
    EXPECT_EQ(motion.heading, V3(0, 0, 1));
    // The expected matrix is built with the same calls, so each element is compared exactly.
    const M4 expected = M4::Translation(0, 0, 950) * M4::Rotation(0, 0, 1, 2.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(motion.world.m[i], expected.m[i]) << "element " << i;
}

TEST(JellyMotion, TheBellLeansTowardsWhereItSwims)
{
    JellyMotion motion; // a wide circle, rising slowly against the circling
    const float params[4] = {1, 1, 0, 0};
    std::copy(params, params + 4, motion.params);
    for (int frame = 0; frame < 200; ++frame)
        motion.Update(0.05f * float(frame), 0.01f);
    // The world matrix's third column is where the bell's z axis ends up.
    const V3 axis(motion.world.m[8], motion.world.m[9], motion.world.m[10]);
    EXPECT_NEAR(motion.heading.Length(), 1.0f, 1e-5f);
    EXPECT_LT(motion.heading.z, 0.99f) << "the heading leans off the vertical";
    EXPECT_NEAR((axis - motion.heading).Length(), 0.0f, 1e-4f) << "the bell's axis is the heading";
    const V3 p = motion.SwimPosition(0.05 * 199);
    // The translation must equal the path at the last frame's time, 0.05 * 199.
    EXPECT_EQ(V3(motion.world.m[12], motion.world.m[13], motion.world.m[14]), p);
}
} // namespace
