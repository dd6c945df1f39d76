// Scenes built from Psg files in the archive, drawable scenes over them, and one picture of a
// textured model compared with its stored reference.
#include "engine_fixture.h"
#include "recording_device.h"
#include "test_shaders.h"

#include "DX10Wrapper/Drawable.h"
#include "DX10Wrapper/DrawableScene.h"
#include "DX10Wrapper/PsgFormats.h"
#include "DX10Wrapper/Scene.h"

#include <Vesk/PsgScene.h>

#include <gtest/gtest.h>

#include <string>
#include <cmath>
#include <limits>

namespace
{

using namespace EngineTest;
using DX10Wrapper::DrawableScene;
using DX10Wrapper::Scene;

// A triangle covering the whole target: positions (code 11) in stream 0, colours (code 28,
// four unsigned bytes) in stream 1.
PsgMeshSpec TwoStreamTriangle()
{
    // Each element is {format code, stream, offset}. The vertices (-1,-1), (-1,3) and (3,-1) make
    // a triangle that holds the whole clip square from -1 to 1.
    PsgMeshSpec mesh;
    mesh.vertexCount = 3;
    mesh.names = {"Position", "Color"};
    mesh.elements = {{11, 0, 0}, {28, 1, 0}};
    // Stride 12 is three floats per position; stride 4 is four colour bytes per vertex.
    mesh.streams = {{12, BytesOf(std::vector<float>{-1, -1, 0, -1, 3, 0, 3, -1, 0})},
                    {4, Bytes{255, 128, 0, 255, 255, 128, 0, 255, 255, 128, 0, 255}}};
    return mesh;
}

std::array<float, 16> Translation(float x)
{
    // Element 12 is the x translation in this layout, which is where the tests below look for 5.
    std::array<float, 16> m = Identity();
    m[12] = x;
    return m;
}

TEST(Scene, NodesSharingAPsgMeshShareOneMeshAndOneInputLayout)
{
    // Each node pair is {transform index, mesh index}: three nodes share mesh 0, and only node 1
    // takes the moved transform.
    Bytes file = PsgFile({Identity(), Translation(5)}, {TwoStreamTriangle()}, {{0, 0}, {1, 0}, {0, 0}});
    ArchiveScope archive{{{"Data/tri.psg", file}, {"scene.hlsl", Text(sceneColourShader)}}};
    RecordingScope recorder(Device());
    Scene* scene = archive.proxy->GetScene("Data/tri.psg");
    // A second request for the same path returns the cached Scene rather than loading it again.
    EXPECT_EQ(archive.proxy->GetScene("Data/tri.psg"), scene);
    ASSERT_EQ(scene->nodes.Count(), 3);
    EXPECT_EQ(scene->nodes[1].mesh, scene->nodes[0].mesh);
    EXPECT_EQ(scene->nodes[2].mesh, scene->nodes[0].mesh);
    EXPECT_EQ(scene->nodes[1].transform.m[12], 5.0f);

    DrawableScene drawables(Device(), scene, archive.proxy->GetProgram("scene.hlsl", false));
    ASSERT_EQ(drawables.nodes.Count(), 3);
    TestTarget target(8, 8);
    for (DrawableScene::Node& node : drawables.nodes)
    {
        EXPECT_EQ(node.drawable->mesh, scene->nodes[0].mesh);
        node.drawable->SetMatrix("world", node.transform.m);
        node.drawable->Draw();
    }
    // Three drawables over one mesh and one program lead to a single input layout, counted by the
    // recording device.
    EXPECT_EQ(recorder->inputLayoutsCreated, 1);
    EXPECT_EQ(drawables.nodes[1].transform.m[12], 5.0f);
}

TEST(Scene, TwoStreamsBindAtTheirSlotsAndAMeshWithoutIndicesDrawsItsVertices)
{
    Bytes file = PsgFile({Identity()}, {TwoStreamTriangle()}, {{0, 0}});
    ArchiveScope archive{{{"tri.psg", file}, {"scene.hlsl", Text(sceneColourShader)}}};
    Scene* scene = archive.proxy->GetScene("tri.psg");
    DX10Wrapper::Mesh* mesh = scene->nodes[0].mesh;
    // With no index buffer the mesh must be drawn from its vertexCount of 3.
    EXPECT_EQ(mesh->indexBuffer, nullptr);
    EXPECT_EQ(mesh->vertexCount, 3);
    // Stream 1 keeps the 4-byte stride it was given, so the colours are read at slot 1 and not
    // packed after the positions.
    EXPECT_EQ(mesh->GetVertexBuffer(1)->stride, 4);

    DrawableScene drawables(Device(), scene, archive.proxy->GetProgram("scene.hlsl", false));
    TestTarget target(8, 8);
    target.Clear(0, 0, 0, 0);
    drawables.nodes[0].drawable->SetMatrix("world", Identity().data());
    drawables.nodes[0].drawable->Draw();
    // The centre pixel of the 8 x 8 target lies inside the triangle, and the colour bytes
    // 255,128,0,255 come back unchanged.
    EXPECT_EQ(target.At(4, 4), (Rgba{255, 128, 0, 255}));
}

TEST(Scene, MeshesTheEngineCannotDrawFailTheWholeRequest)
{
    struct Case
    {
        const char* what;
        void (*spoil)(PsgMeshSpec&);
        const char* message;
        // Where the case gives 0, the throwing line is not checked, since two index cases share
        // one message.
        int line; // 0: any
    };
    const Case cases[] = {
        {"a line list", [](PsgMeshSpec& m) { m.primitiveType = 2; }, "Unsupported primitive type", 230},
        {"three 8-bit components", [](PsgMeshSpec& m) { m.elements[1][0] = 3; }, "Unsupported format", 203},
        {"component type 4", [](PsgMeshSpec& m) { m.elements[1][0] = 17; }, "Unsupported format", 203},
        {"an index one past the last vertex",
         [](PsgMeshSpec& m)
         {
             // Three 16-bit indices 0, 1, 3; 3 equals vertexCount, one past the last valid vertex.
             m.indexCount = 3;
             m.indices = Bytes{0, 0, 1, 0, 3, 0};
         },
         "Index beyond the vertex count", 0},
        {"a 32-bit index far beyond",
         [](PsgMeshSpec& m)
         {
             m.indexCount = 3;
             // With a 4-byte stride the third index's top byte is set, putting it far past vertex
             // 2.
             m.indexStride = 4;
             m.indices = Bytes{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x40};
         },
         "Index beyond the vertex count", 0},
    };
    for (const Case& c : cases)
    {
        PsgMeshSpec bad = TwoStreamTriangle();
        c.spoil(bad);
        // The bad mesh is not used by any node: it is still refused.
        ArchiveScope archive{{{"bad.psg", PsgFile({Identity()}, {TwoStreamTriangle(), bad}, {{0, 0}})}}};
        Vesk::Exception e = Thrown([&] { archive.proxy->GetScene("bad.psg"); });
        // The path of the failing file is appended in brackets to each message.
        EXPECT_EQ(std::string(e.message.CStr()), std::string(c.message) + " (bad.psg)") << c.what;
        EXPECT_STREQ(e.source.CStr(), "DX10Wrapper/Proxy") << c.what;
        if (c.line)
        {
            EXPECT_EQ(e.line, c.line) << c.what;
        }
        // A refused file leaves nothing in the cache, so a later request tries again instead of
        // getting a half-built scene.
        EXPECT_EQ(archive.proxy->scenes.Count(), 0) << c.what;
    }
}

// A triangle whose vertex `vertex` has `value` as its coordinate `axis`.
PsgMeshSpec TriangleWith(int vertex, int axis, float value, const char* name = "Position")
{
    std::vector<float> positions{-1, -1, 0, -1, 3, 0, 3, -1, 0};
    // Coordinates are packed three per vertex: vertex 2, axis 1 is element 7.
    positions[std::size_t(vertex * 3 + axis)] = value;
    PsgMeshSpec mesh = TwoStreamTriangle();
    mesh.names[0] = name;
    mesh.streams[0].second = BytesOf(positions);
    return mesh;
}

// Positions that are not numbers, or too far out for any effect to bring on screen, are refused
// when the model is loaded, by its path: drawn, they wash frames out or make models vanish.
TEST(Scene, PositionsThatNoCameraCanShowAreRefusedNamingTheModel)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::string notFinite = " has a position that is not finite";
    const std::string tooFar = " has a position that lies farther than 1000000 from the model's origin";
    const struct
    {
        // The messages below call it mesh 1, counting from zero.
        PsgMeshSpec second; // the first mesh is always fine
        std::string message;
    } cases[] = {
        {TriangleWith(1, 0, NAN), ": vertex 1 of mesh 1" + notFinite},
        {TriangleWith(2, 2, inf), ": vertex 2 of mesh 1" + notFinite},
        {TriangleWith(0, 1, -inf, "POSITION"), ": vertex 0 of mesh 1" + notFinite},
        {TriangleWith(2, 1, 2e6f), ": vertex 2 of mesh 1" + tooFar},
        {TriangleWith(1, 2, -1e30f), ": vertex 1 of mesh 1" + tooFar},
        {TriangleWith(1, 0, 1e6f), ""},
        {TriangleWith(1, 0, -999999.0f), ""},
    };
    for (const auto& c : cases)
    {
        // A second node uses mesh 1, so the checked mesh is in use; the same bytes are stored
        // under two paths.
        const Bytes file = PsgFile({Identity()}, {TwoStreamTriangle(), c.second}, {{0, 0}, {0, 1}});
        ArchiveScope archive{{{"Data/jelly/threads.psg", file}, {"Data/sea.psg", file}}};
        if (c.message.empty())
        {
            EXPECT_NE(archive.proxy->GetScene("Data/sea.psg"), nullptr);
            continue;
        }
        EXPECT_EQ(ThrownMessage([&] { archive.proxy->GetScene("Data/sea.psg"); }),
                  "Data/sea.psg" + c.message);
        // A refused GetScene leaves the cache empty.
        EXPECT_EQ(archive.proxy->scenes.Count(), 0);
        // ReadScene, reached without GetScene, applies the same check and names its own path.
        EXPECT_EQ(
            ThrownMessage(
                [&] { Vesk::Managed<Vesk::PsgScene> s(archive.proxy->ReadScene("Data/jelly/threads.psg")); }),
            "Data/jelly/threads.psg" + c.message);
    }
}

TEST(Scene, ElementTheDeviceCannotAddressFailsItsFirstDrawNamingTheModel)
{
    PsgMeshSpec far = TwoStreamTriangle();
    // Loading only reads the offset; the device rejects it when the input layout is first built,
    // at the first Draw.
    far.elements[1][2] = 1 << 30; // the colours' offset: 1 GiB into a 4-byte stride
    ArchiveScope archive{{{"Data/far.psg", PsgFile({Identity()}, {far}, {{0, 0}})},
                          {"scene.hlsl", Text(sceneColourShader)}}};
    Scene* scene = archive.proxy->GetScene("Data/far.psg");
    DrawableScene drawables(Device(), scene, archive.proxy->GetProgram("scene.hlsl", false));
    TestTarget target(8, 8);
    drawables.nodes[0].drawable->SetMatrix("world", Identity().data());
    // The failure names the model's path so that the bad asset can be found.
    EXPECT_EQ(ThrownMessage([&] { drawables.nodes[0].drawable->Draw(); }),
              "Input layout creation failed for Data/far.psg");
}

TEST(PsgFormats, EveryCodeOfTheTableAndNothingElse)
{
    struct Case
    {
        int code;
        DXGI_FORMAT format;
    };
    const Case cases[] = {
        {1, DXGI_FORMAT_R8_UINT},          {4, DXGI_FORMAT_R8G8B8A8_UINT},
        {6, DXGI_FORMAT_R16G16_UINT},      {9, DXGI_FORMAT_R32_FLOAT},
        {11, DXGI_FORMAT_R32G32B32_FLOAT}, {12, DXGI_FORMAT_R32G32B32A32_FLOAT},
        {25, DXGI_FORMAT_R8_UNORM},        {32, DXGI_FORMAT_R16G16B16A16_UNORM},
        {34, DXGI_FORMAT_R8G8_SNORM},      {40, DXGI_FORMAT_R16G16B16A16_SNORM},
        {0, DXGI_FORMAT_UNKNOWN},          {3, DXGI_FORMAT_UNKNOWN},
        {7, DXGI_FORMAT_UNKNOWN},          {13, DXGI_FORMAT_UNKNOWN},
        {24, DXGI_FORMAT_UNKNOWN},         {39, DXGI_FORMAT_UNKNOWN},
        {41, DXGI_FORMAT_UNKNOWN},         {-1, DXGI_FORMAT_UNKNOWN},
    };
    int supported = 0;
    // Every code from -4 to 63 is tried, so any code outside the table that is accepted changes
    // the count of 22.
    for (int code = -4; code < 64; ++code)
        supported += DX10Wrapper::PsgElementFormat(code) != DXGI_FORMAT_UNKNOWN;
    EXPECT_EQ(supported, 22);
    // The zero-format rows cover codes just below and just above the supported ranges, plus 0 and
    // -1.
    for (const Case& c : cases)
        EXPECT_EQ(DX10Wrapper::PsgElementFormat(c.code), c.format) << "code " << c.code;
}

} // namespace
