/*
 * Checks the Psg readers on files assembled in memory with the Bytes builder, which are copied
 * into a Buffer, wrapped in a BufferStream and passed to ReadPsg or, in one test, ReadPsgMesh. A
 * scene is the header followed by a count and records for transforms, then meshes, then nodes, and
 * each node holds a transform index and then a mesh index into those lists. Valid files check the
 * parsed fields and that trailing bytes are ignored. Malformed ones go through ExpectErrors, which
 * needs a Vesk Exception with a given message and source, and a given line where one is listed.
 * Scenes are held in Managed, and the tests expect a reference count of 1 once wrapped.
 */
#include <Vesk/BufferStream.h>
#include <Vesk/Exception.h>
#include <Vesk/PsgScene.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Vesk;

namespace
{

// Builds Psg bytes field by field, little-endian.
struct Bytes
{
    std::string data;

    Bytes& Raw(const std::string& text)
    {
        data += text;
        return *this;
    }
    Bytes& Byte(int value)
    {
        data.push_back(static_cast<char>(value));
        return *this;
    }
    Bytes& Int(int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<char>(static_cast<uint32_t>(value) >> (8 * i)));
        return *this;
    }
    Bytes& Float(float value)
    {
        int32_t bits;
        // Copies the float's bit pattern into an int so that Int writes it in the same
        // little-endian order.
        std::memcpy(&bits, &value, 4);
        return Int(bits);
    }
    Bytes& Pattern(int count, int seed) // count distinct bytes
    {
        for (int i = 0; i < count; ++i)
            Byte((i * 7 + seed) & 0xff);
        return *this;
    }
    // 3 bytes of magic, the version bytes 0 and 1, and the 5-byte tag make 10 bytes.
    Bytes& Header() { return Raw("PSG").Byte(0).Byte(1).Raw("Scene"); }
    Bytes& Identity(float tx = 0)
    {
        // Transform type 0 is the one the reader accepts; type 1 is refused in
        // HeaderAndTransformErrors.
        Int(0);
        for (int i = 0; i < 16; ++i)
            Float(i == 12 ? tx : (i % 5 == 0 ? 1.0f : 0.0f));
        return *this;
    }
    // A mesh whose attributes are all plain (decoder 0, 3 components) with one float3 element each.
    Bytes& SimpleMesh(int vertexCount, int stride, int indexCount = 0, int indexStride = 2)
    {
        // Primitive type 3, then the vertex and index counts.
        Raw("Mesh").Int(3).Int(vertexCount).Int(indexCount);
        // One attribute: name length 8, the name, 3 components and decoder 0, which has no
        // parameters.
        Int(1).Int(8).Raw("Position").Int(3).Int(0);
        // One element: format code 11, stream 0, offset 0.
        Int(1).Int(11).Int(0).Int(0);
        // One stream: the stride, then stride × vertexCount bytes.
        Int(1).Int(stride).Pattern(stride * vertexCount, 1);
        // The index stride and data are written only when there are indices; a zero index count
        // means no stride field at all.
        if (indexCount != 0)
            Int(indexStride).Pattern(indexStride * indexCount, 2);
        return *this;
    }
};

PsgScene* Read(const std::string& bytes)
{
    // The buffer is sized to the exact byte count, so the reader meets the end of data exactly
    // where the text ends.
    Buffer* buffer = new Buffer(static_cast<int>(bytes.size()));
    std::memcpy(buffer->data, bytes.data(), bytes.size());
    BufferStream stream(buffer);
    return ReadPsg(stream);
}

Managed<PsgScene> ReadManaged(const std::string& bytes)
{
    return Managed<PsgScene>(Read(bytes));
}

std::string Contents(const Buffer& buffer)
{
    // Copies size bytes including zeros, so comparisons with expected patterns are byte-exact.
    return std::string(reinterpret_cast<const char*>(buffer.data), buffer.size);
}

TEST(PsgScene, EmptySceneIsTheHeaderAndThreeZeroCounts)
{
    Bytes file;
    file.Header().Int(0).Int(0).Int(0);
    // 10 header bytes plus three 4-byte zero counts make 22.
    ASSERT_EQ(file.data.size(), 22u);
    Managed<PsgScene> scene = ReadManaged(file.data);
    EXPECT_EQ(scene->refCount, 1);
    EXPECT_EQ(scene->transforms.Count(), 0);
    EXPECT_EQ(scene->meshes.Count(), 0);
    EXPECT_EQ(scene->nodes.Count(), 0);
}

TEST(PsgScene, ReadsTransformsMeshesAndSharedNodes)
{
    Bytes file;
    file.Header().Int(2).Identity(5).Identity(-1);
    file.Int(1).SimpleMesh(4, 12);
    // Three nodes of (transform, mesh): (0, 0), (1, 0) and (1, 0), so the last two share transform
    // 1 and mesh 0.
    file.Int(3).Int(0).Int(0).Int(1).Int(0).Int(1).Int(0);
    file.Raw("trailing bytes are ignored");

    Managed<PsgScene> scene = ReadManaged(file.data);
    ASSERT_EQ(scene->transforms.Count(), 2);
    EXPECT_EQ(scene->transforms[0]->matrix.m[12], 5.0f);
    EXPECT_EQ(scene->transforms[1]->matrix.m[12], -1.0f);
    EXPECT_EQ(scene->transforms[1]->matrix.m[15], 1.0f);
    ASSERT_EQ(scene->meshes.Count(), 1);
    // 4 vertices with stride 12 give 48 bytes of stream data.
    EXPECT_EQ(Contents(*scene->meshes[0]->streams[0]), Bytes().Pattern(48, 1).data);
    ASSERT_EQ(scene->nodes.Count(), 3);
    EXPECT_EQ(scene->nodes[1].transformIndex, 1);
    EXPECT_EQ(scene->nodes[2].meshIndex, 0);
    EXPECT_EQ(scene->nodes[2].transformIndex, 1);
}

struct ErrorCase
{
    const char* name;
    std::string bytes;
    const char* message;
    const char* source;
    int line; // 0: not checked
};

void ExpectErrors(const std::vector<ErrorCase>& cases)
{
    for (const ErrorCase& c : cases)
    {
        try
        {
            Managed<PsgScene> scene = ReadManaged(c.bytes);
            // Reaching this line means the bytes parsed; an exception not derived from Exception
            // escapes the catch and fails the whole test.
            ADD_FAILURE() << c.name << ": no exception";
        }
        catch (const Exception& e)
        {
            EXPECT_STREQ(e.message.CStr(), c.message) << c.name;
            EXPECT_STREQ(e.source.CStr(), c.source) << c.name;
            if (c.line != 0)
            {
                EXPECT_EQ(e.line, c.line) << c.name;
            }
        }
    }
}

const char* const SceneSource = "src/core/Psg/PsgScene";
const char* const MeshSource = "src/core/Psg/PsgMesh";

TEST(PsgScene, HeaderAndTransformErrors)
{
    std::string garbage(200, 'x');
    // The line numbers here are the ones the reader reports. An empty file fails the same way as a
    // wrong magic, and each of the two version bytes has its own check.
    ExpectErrors({
        {"magic", Bytes().Raw("PSX").Byte(0).Byte(1).data, "Invalid Psg File", SceneSource, 80},
        {"empty file", "", "Invalid Psg File", SceneSource, 80},
        {"first version", Bytes().Raw("PSG").Byte(1).Byte(1).data, "Unsupported Psg Version", SceneSource,
         81},
        {"second version", Bytes().Raw("PSG").Byte(0).Byte(2).data, "Unsupported Psg Version", SceneSource,
         82},
        {"scene tag", Bytes().Raw("PSG").Byte(0).Byte(1).Raw("Scenx").Int(0).Int(0).Int(0).data,
         "Invalid Scene Stream", SceneSource, 41},
        // Rejected before the (broken) mesh that follows is looked at.
        {"transform type", Bytes().Header().Int(1).Int(1).Raw(garbage).data, "Unsupported Transform Type",
         SceneSource, 47},
    });
}

TEST(PsgScene, RefusesWhatCannotBeUsedSafely)
{
    // Negative counts at each level are refused, and a count of 0x7fffffff followed by a single
    // transform must report truncation. In the node cases, with one transform and one mesh, a
    // transform index of 1 or -1 or a mesh index of 1 is out of range, and a node naming mesh 0
    // fails when there are no meshes.
    ExpectErrors({
        {"negative transforms", Bytes().Header().Int(-1).data, "Invalid Psg Count", SceneSource, 0},
        {"negative meshes", Bytes().Header().Int(0).Int(-5).data, "Invalid Psg Count", SceneSource, 0},
        {"negative nodes", Bytes().Header().Int(0).Int(0).Int(-1).data, "Invalid Psg Count", SceneSource, 0},
        {"huge count", Bytes().Header().Int(0x7fffffff).Identity().data, "Truncated Psg File", SceneSource,
         0},
        {"node past the transforms",
         Bytes().Header().Int(1).Identity().Int(1).SimpleMesh(1, 4).Int(1).Int(1).Int(0).data,
         "Invalid Node Index", SceneSource, 0},
        {"node past the meshes",
         Bytes().Header().Int(1).Identity().Int(1).SimpleMesh(1, 4).Int(1).Int(0).Int(1).data,
         "Invalid Node Index", SceneSource, 0},
        {"negative node index",
         Bytes().Header().Int(1).Identity().Int(1).SimpleMesh(1, 4).Int(1).Int(-1).Int(0).data,
         "Invalid Node Index", SceneSource, 0},
        {"node without meshes", Bytes().Header().Int(1).Identity().Int(0).Int(1).Int(0).Int(0).data,
         "Invalid Node Index", SceneSource, 0},
    });
}

TEST(PsgScene, EveryTruncationIsRefused)
{
    Bytes file;
    // One transform, two meshes (the first with 3 vertices of stride 8 and 3 indices of stride 2,
    // the second with 2 vertices of stride 4) and one node (0, 1), so the cuts cross every kind of
    // field.
    file.Header().Int(1).Identity().Int(2).SimpleMesh(3, 8, 3).SimpleMesh(2, 4).Int(1).Int(0).Int(1);
    Managed<PsgScene> whole = ReadManaged(file.data);
    ASSERT_EQ(whole->meshes.Count(), 2);
    // Every prefix shorter than the file, from empty to one byte short, must throw, including cuts
    // in the middle of a field.
    for (size_t length = 0; length < file.data.size(); ++length)
        EXPECT_THROW(ReadManaged(file.data.substr(0, length)), Exception) << length << " bytes";
}

// A scene around one mesh record, so that mesh errors surface through the scene reader.
std::string SceneOf(const Bytes& mesh)
{
    // Header, no transforms, one mesh and no nodes, so the only record that can fail is the mesh.
    return Bytes().Header().Int(0).Int(1).Raw(mesh.data).Int(0).data;
}

TEST(PsgMesh, AttributesDecodersElementsStreamsAndIndices)
{
    Bytes mesh;
    // 100 vertices and 6 indices, so the stream strides 12 and 8 below need 1200 and 800 bytes,
    // and index stride 2 needs 12.
    mesh.Raw("Mesh").Int(3).Int(100).Int(6);
    mesh.Int(2);
    mesh.Int(0).Int(3).Int(0);                                                       // unnamed, no decoder
    mesh.Int(6).Raw("Normal").Int(2).Int(1).Float(0.5f).Float(-2).Float(3).Float(4); // two pairs of reals
    // Two elements, (11, 0, 0) and (30, 1, 4), read as format code, stream and offset.
    mesh.Int(2).Int(11).Int(0).Int(0).Int(30).Int(1).Int(4);
    mesh.Int(2).Int(12).Pattern(1200, 3).Int(8).Pattern(800, 4);
    mesh.Int(2).Pattern(12, 5);
    // The next record follows the index data directly.
    Bytes file;
    file.Header().Int(0).Int(2).Raw(mesh.data).SimpleMesh(1, 4).Int(0);

    Managed<PsgScene> scene = ReadManaged(file.data);
    ASSERT_EQ(scene->meshes.Count(), 2);
    const PsgMesh& m = *scene->meshes[0];
    EXPECT_EQ(m.primitiveType, 3);
    EXPECT_EQ(m.vertexCount, 100);
    EXPECT_EQ(m.indexCount, 6);

    ASSERT_EQ(m.attributes.Count(), 2);
    EXPECT_EQ(m.attributes[0].name.Length(), 0);
    EXPECT_EQ(m.attributes[0].decoder->type, 0);
    EXPECT_EQ(m.attributes[1].name, "Normal");
    EXPECT_EQ(m.attributes[1].componentCount, 2);
    const PsgDecoder& decoder = *m.attributes[1].decoder;
    EXPECT_EQ(decoder.type, 1);
    // Decoder 1 read two vectors of componentCount floats each, (0.5, -2) and (3, 4), with the
    // unused components left at 0.
    EXPECT_EQ(decoder.first, Vector4t<float>(0.5f, -2, 0, 0));
    EXPECT_EQ(decoder.second, Vector4t<float>(3, 4, 0, 0));

    ASSERT_EQ(m.elements.Count(), 2);
    EXPECT_EQ(m.elements[1].formatCode, 30);
    EXPECT_EQ(m.elements[1].stream, 1);
    EXPECT_EQ(m.elements[1].offset, 4);

    ASSERT_EQ(m.streams.Count(), 2);
    EXPECT_EQ(m.streams[0]->stride, 12);
    EXPECT_EQ(Contents(*m.streams[0]), Bytes().Pattern(1200, 3).data);
    EXPECT_EQ(m.streams[1]->stride, 8);
    EXPECT_EQ(Contents(*m.streams[1]), Bytes().Pattern(800, 4).data);
    ASSERT_TRUE(m.indices);
    EXPECT_EQ(m.indices->stride, 2);
    EXPECT_EQ(Contents(*m.indices), Bytes().Pattern(12, 5).data);

    // The second mesh has an index count of 0, so it has no index buffer.
    EXPECT_FALSE(scene->meshes[1]->indices);
    EXPECT_EQ(scene->meshes[1]->attributes[0].name, "Position");
}

TEST(PsgMesh, Errors)
{
    // Builds a one-vertex mesh with no indices and no streams, the given attribute count and
    // bytes, and that many (11, 0, 0) elements.
    auto mesh = [](int attributes, const std::string& attributeBytes, int elements)
    {
        Bytes m;
        m.Raw("Mesh").Int(3).Int(1).Int(0).Int(attributes).Raw(attributeBytes).Int(elements);
        for (int i = 0; i < elements; ++i)
            m.Int(11).Int(0).Int(0);
        return m.Int(0);
    };
    // An unnamed three-component attribute with decoder 0.
    std::string plain = Bytes().Int(0).Int(3).Int(0).data;
    // The attribute and element counts must be equal, decoder type 2 is unknown, and a decoder
    // with 5 components is refused. Stream and index sizes are products of 32-bit counts: 1000000
    // × 4096 = 4,096,000,000 and 0x40000000 × 4 = 2^32 do not fit in an int, and both must still
    // be reported as truncation; an index stride of 3 is refused.
    ExpectErrors({
        {"tag", SceneOf(Bytes().Raw("Mesx").Int(3).Int(0).Int(0).Int(0).Int(0).Int(0)), "Invalid Mesh stream",
         MeshSource, 78},
        {"decoder type", SceneOf(mesh(1, Bytes().Int(0).Int(3).Int(2).data, 1)), "Unknown Decoder Type",
         MeshSource, 111},
        {"decoder of 5", SceneOf(mesh(1, Bytes().Int(0).Int(5).Int(1).Pattern(40, 0).data, 1)),
         "Unsupported Component Count", MeshSource, 0},
        {"elements differ", SceneOf(mesh(1, plain, 2)), "Mismatched Element Count", MeshSource, 0},
        {"negative attributes", SceneOf(mesh(-1, "", 0)), "Invalid Psg Count", MeshSource, 0},
        {"negative name", SceneOf(mesh(1, Bytes().Int(-3).Int(3).Int(0).data, 1)), "Invalid Psg Count",
         MeshSource, 0},
        {"negative components", SceneOf(mesh(1, Bytes().Int(0).Int(-1).Int(1).data, 1)), "Invalid Psg Count",
         MeshSource, 0},
        {"negative vertices", SceneOf(Bytes().Raw("Mesh").Int(3).Int(-1).Int(0).Int(0).Int(0).Int(0)),
         "Invalid Psg Count", MeshSource, 0},
        {"negative stride", SceneOf(Bytes().Raw("Mesh").Int(3).Int(1).Int(0).Int(0).Int(0).Int(1).Int(-4)),
         "Invalid Psg Count", MeshSource, 0},
        {"stream past the end",
         SceneOf(Bytes().Raw("Mesh").Int(3).Int(1000000).Int(0).Int(0).Int(0).Int(1).Int(4096)),
         "Truncated Psg File", MeshSource, 0},
        {"index stride",
         SceneOf(Bytes().Raw("Mesh").Int(3).Int(0).Int(3).Int(0).Int(0).Int(0).Int(3).Pattern(9, 0)),
         "Unsupported Index Stride", MeshSource, 0},
        {"indices past the end",
         SceneOf(Bytes().Raw("Mesh").Int(3).Int(0).Int(0x40000000).Int(0).Int(0).Int(0).Int(4)),
         "Truncated Psg File", MeshSource, 0},
    });
}

TEST(PsgMesh, ReadsOneRecordFromAStream)
{
    Bytes bytes;
    bytes.SimpleMesh(2, 12, 3, 4);
    Buffer* buffer = new Buffer(static_cast<int>(bytes.data.size()));
    std::memcpy(buffer->data, bytes.data.data(), bytes.data.size());
    BufferStream stream(buffer);
    // ReadPsgMesh reads a single mesh record with no scene header around it.
    Managed<PsgMesh> mesh(ReadPsgMesh(stream));
    EXPECT_EQ(mesh->refCount, 1);
    // 3 indices of stride 4 give 12 bytes.
    EXPECT_EQ(mesh->indices->size, 12);
    // The position ends exactly at the end of the record, so no byte of it is left unread.
    EXPECT_EQ(stream.GetPosition(), stream.GetLength());
}

} // namespace
