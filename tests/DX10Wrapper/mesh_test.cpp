// Buffers, vertex layouts and meshes on the real device: buffer reuse, counts, index strides,
// input layouts per program, and what indexed and instanced draws put on screen.
#include "engine_fixture.h"
#include "recording_device.h"
#include "test_shaders.h"

#include "DX10Wrapper/Drawable.h"
#include "DX10Wrapper/Mesh.h"
#include "DX10Wrapper/Program.h"

#include <gtest/gtest.h>

namespace
{

using namespace EngineTest;
using DX10Wrapper::Mesh;
using DX10Wrapper::VertexBuffer;

// Each corner is 16 bytes, two position floats then two uv floats, so the stride is 16 and
// TexCoord sits at offset 8.
const std::vector<float> quadCorners = {-1, -1, 0, 0, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1}; // position, uv

TEST(Mesh, SettingASlotAgainUpdatesInPlaceOnlyWhenCountStrideAndFlagsAllMatch)
{
    struct Case
    {
        const char* what;
        int stride, count;
        unsigned flags;
        bool reused;
    };
    // Only the first case keeps the first call's stride 8, count 3 and flags 0. That case should
    // update the existing buffer, seen as one upload; every other case expects a new buffer and no
    // upload.
    const Case cases[] = {
        {"same count, stride and flags", 8, 3, 0, true},
        {"another count", 8, 2, 0, false},
        {"another stride", 4, 3, 0, false},
        {"another flag", 8, 3, D3D10_BIND_STREAM_OUTPUT, false},
    };
    // 24 floats (96 bytes) cover the largest case, stride 8 times count 3.
    const std::vector<float> data(24, 0.5f);
    for (const Case& c : cases)
    {
        RecordingScope recorder(Device());
        Mesh mesh(Device());
        mesh.SetVertexBuffer(0, data.data(), 8, 3, 0);
        // Clears what the first SetVertexBuffer recorded, so uploads counts only the second call.
        recorder->Forget();
        mesh.SetVertexBuffer(0, data.data(), c.stride, c.count, c.flags);
        VertexBuffer* buffer = mesh.GetVertexBuffer(0);
        EXPECT_EQ(recorder->uploads, c.reused ? 1 : 0) << c.what;
        EXPECT_EQ(buffer->stride, c.stride) << c.what;
        EXPECT_EQ(buffer->count, c.count) << c.what;
        EXPECT_EQ(buffer->extraBindFlags, c.flags) << c.what;
    }
}

TEST(Mesh, VertexCountFollowsTheLastVertexBufferAndInstanceCountTheLastInstanceBuffer)
{
    Device();
    const std::vector<float> data(64, 0.0f);
    Mesh mesh(Device());
    mesh.SetVertexBuffer(0, data.data(), 8, 3);
    mesh.SetVertexBuffer(1, data.data(), 4, 5);
    mesh.SetInstanceBuffer(2, data.data(), 8, 7);
    // Counts follow the most recent call of each kind, not the largest: slot 1's 5 replaces slot
    // 0's 3.
    EXPECT_EQ(mesh.vertexCount, 5);
    EXPECT_EQ(mesh.instanceCount, 7);
    // A slot that was never set gives null.
    EXPECT_EQ(mesh.GetVertexBuffer(3), nullptr);
}

TEST(Mesh, IndexStrideIsCheckedWhenTheMeshIsBoundNotWhenTheBufferIsMade)
{
    Device();
    const std::vector<unsigned char> indices(64, 0);
    for (int stride : {1, 2, 4, 8})
    {
        Mesh mesh(Device());
        // SetIndexBuffer takes any stride. Only BindBuffers throws, and strides 2 and 4 are the
        // only ones that pass.
        mesh.SetIndexBuffer(indices.data(), stride, 6);
        std::string message = ThrownMessage([&] { mesh.BindBuffers(); });
        EXPECT_EQ(message, stride == 2 || stride == 4 ? "" : "Invalid index buffer stride")
            << "stride " << stride;
        mesh.Unbind();
    }
}

TEST(Mesh, ReplacedBufferStaysTheCallersAndStreamOutputBuffersNeedNoData)
{
    Device();
    // Made with no data: a 16-byte stride times 100 vertices should give a 1600-byte buffer with
    // both bind flags.
    auto* streamOut = new VertexBuffer(Device(), nullptr, 16, 100, D3D10_BIND_STREAM_OUTPUT);
    D3D10_BUFFER_DESC desc{};
    streamOut->buffer->GetDesc(&desc);
    EXPECT_EQ(desc.BindFlags, unsigned(D3D10_BIND_VERTEX_BUFFER | D3D10_BIND_STREAM_OUTPUT));
    EXPECT_EQ(desc.ByteWidth, 1600u);
    {
        Mesh mesh(Device());
        mesh.ReplaceVertexBuffer(0, streamOut);
        EXPECT_EQ(mesh.GetVertexBuffer(0), streamOut);
    } // the mesh must not delete a buffer it was lent
    // Reading count after the mesh's destructor shows the buffer is still alive; the test deletes
    // it itself.
    EXPECT_EQ(streamOut->count, 100);
    delete streamOut;
}

class MeshDrawing : public ::testing::Test
{
protected:
    ArchiveScope archive{{{"colour.hlsl", Text(colourShader)},
                          {"uv.hlsl", Text(uvShader)},
                          {"instanced.hlsl", Text(instancedShader)}}};
    TestTarget target{16, 16};
};

TEST_F(MeshDrawing, IndexedQuadCoversTheTarget)
{
    DX10Wrapper::Drawable drawable(Device(), archive.proxy->GetProgram("colour.hlsl", false));
    Mesh& mesh = *drawable.mesh;
    mesh.AddVertexElement("Position", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0);
    mesh.AddVertexElement("TexCoord", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 8);
    mesh.SetVertexBuffer(0, quadCorners.data(), 16, 4);
    const std::vector<unsigned short> indices = {0, 1, 2, 0, 2, 3};
    mesh.SetIndexBuffer(indices.data(), 2, 6);
    const float green[4] = {0, 1, 0, 1};
    drawable.SetFloats("colour", 4, green);
    target.Clear(0, 0, 0, 0);
    drawable.Draw();
    // The four corners and the centre: triangles 0-1-2 and 0-2-3 cover the whole 16 x 16 target.
    for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}, {8, 8}})
        EXPECT_EQ(target.At(x, y), (Rgba{0, 255, 0, 255})) << x << ", " << y;
}

TEST_F(MeshDrawing, DrawInstancedWithoutIndicesDrawsEveryInstance)
{
    DX10Wrapper::Drawable drawable(Device(), archive.proxy->GetProgram("instanced.hlsl", false));
    Mesh& mesh = *drawable.mesh;
    // The left half of the target, twice: once in place, once moved right by one.
    const std::vector<float> leftHalf = {-1, -1, 0, -1, 0, 1, -1, -1, 0, 1, -1, 1};
    // Offsets (0, 0) and (1, 0): the second copy moves one unit right in clip space, half the
    // target, so x = 2 falls in the first copy and x = 13 in the second.
    const std::vector<float> offsets = {0, 0, 1, 0};
    mesh.AddVertexElement("Position", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0);
    mesh.AddInstanceElement("Offset", 0, DXGI_FORMAT_R32G32_FLOAT, 1, 0, 1);
    mesh.SetVertexBuffer(0, leftHalf.data(), 8, 6);
    mesh.SetInstanceBuffer(1, offsets.data(), 8, 2);
    target.Clear(0, 0, 0, 0);
    drawable.DrawInstanced();
    EXPECT_EQ(target.At(2, 8), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(target.At(13, 8), (Rgba{0, 0, 255, 255}));
}

TEST_F(MeshDrawing, OneInputLayoutPerProgramAndNoneOnLaterDraws)
{
    RecordingScope recorder(Device());
    DX10Wrapper::Program* colour = archive.proxy->GetProgram("colour.hlsl", false);
    DX10Wrapper::Program* uv = archive.proxy->GetProgram("uv.hlsl", false);
    Mesh mesh(Device());
    mesh.AddVertexElement("Position", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0);
    mesh.AddVertexElement("TexCoord", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 8);
    mesh.SetVertexBuffer(0, quadCorners.data(), 16, 4);
    // Both drawables share one mesh, whose layout keeps one input layout per program: two are
    // created on the first draws and none on the second round.
    DX10Wrapper::Drawable first(Device(), colour, &mesh), second(Device(), uv, &mesh);
    first.Draw();
    second.Draw();
    EXPECT_EQ(recorder->inputLayoutsCreated, 2);
    first.Draw();
    second.Draw();
    EXPECT_EQ(recorder->inputLayoutsCreated, 2);
    EXPECT_EQ(mesh.layout->inputLayouts.Count(), 2);
}

TEST_F(MeshDrawing, ElementsThatDoNotSatisfyTheShaderFailAtTheFirstDraw)
{
    // uv.hlsl also reads TexCoord. With only Position declared, the failure comes at Draw, not
    // when the element is added.
    DX10Wrapper::Drawable drawable(Device(), archive.proxy->GetProgram("uv.hlsl", false));
    drawable.mesh->AddVertexElement("Position", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0);
    drawable.mesh->SetVertexBuffer(0, quadCorners.data(), 16, 4);
    EXPECT_EQ(ThrownMessage([&] { drawable.Draw(); }), "Input layout creation failed");
}

} // namespace
