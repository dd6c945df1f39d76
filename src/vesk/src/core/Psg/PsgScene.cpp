// Reading Psg scene files: a versioned header, then the transforms, the mesh records and the nodes.
#include <Vesk/Exception.h>
#include <Vesk/PsgScene.h>

namespace Vesk
{

namespace
{

const char* const Source = "src/core/Psg/PsgScene";

// The lines these errors have always been reported with.
constexpr int InvalidSceneLine = 41;
constexpr int TransformTypeLine = 47;
constexpr int InvalidFileLine = 80;
constexpr int FirstVersionLine = 81;
constexpr int SecondVersionLine = 82;

// Worked out as "PSG" (3 bytes), two version bytes (2) and "Scene" (5): 3 + 2 + 5 = 10, which is
// all ReadHeader consumes.
constexpr int HeaderSize = 10; // magic, version and scene tag
constexpr int MatrixTransform = 0;
// Four bytes of type plus 16 four-byte reals, 4 + 64 = 68; ReadCount checks count × 68 against the
// bytes left before Reserve allocates.
constexpr int TransformSize = 68;   // type and 16 reals
// The smallest record ReadPsgMesh accepts: "Mesh" plus primitive type, vertex, index, attribute,
// element and stream counts, each zero.
constexpr int MeshMinimumSize = 28; // tag and six integers
constexpr int NodeSize = 8;

unsigned char ReadByte(PsgInput& input)
{
    unsigned char byte;
    input.ReadBytes(&byte, 1);
    return byte;
}

Managed<PsgTransform> ReadTransform(PsgInput& input)
{
    if (input.ReadInt() != MatrixTransform)
        input.Fail("Unsupported Transform Type", TransformTypeLine);
    Managed<PsgTransform> transform(new PsgTransform());
    for (float& element : transform->matrix.m)
        element = input.ReadFloat();
    return transform;
}

// Indices are checked against the transforms and meshes already read, so nodes must be read after
// both lists; an index equal to Count() fails.
PsgNode ReadNode(PsgInput& input, const PsgScene& scene)
{
    PsgNode node;
    node.transformIndex = input.ReadInt();
    node.meshIndex = input.ReadInt();
    if (node.transformIndex < 0 || node.transformIndex >= scene.transforms.Count() || node.meshIndex < 0 ||
        node.meshIndex >= scene.meshes.Count())
        input.Fail("Invalid Node Index", __LINE__);
    return node;
}

void ReadHeader(PsgInput& input)
{
    if (!input.ReadTag("PSG", 3))
        input.Fail("Invalid Psg File", InvalidFileLine);
    // Each version byte fails with its own reported line, so a log tells which byte differed.
    if (ReadByte(input) != 0)
        input.Fail("Unsupported Psg Version", FirstVersionLine);
    if (ReadByte(input) != 1)
        input.Fail("Unsupported Psg Version", SecondVersionLine);
    if (!input.ReadTag("Scene", 5))
        input.Fail("Invalid Scene Stream", InvalidSceneLine);
}

void ReadScene(PsgInput& input, Stream& stream, PsgScene& scene)
{
    int transformCount = input.ReadCount(TransformSize);
    scene.transforms.Reserve(transformCount);
    for (int i = 0; i < transformCount; ++i)
        scene.transforms.Add(ReadTransform(input));

    int meshCount = input.ReadCount(MeshMinimumSize);
    scene.meshes.Reserve(meshCount);
    for (int i = 0; i < meshCount; ++i)
        scene.meshes.Add(Managed<PsgMesh>(ReadPsgMesh(stream)));

    int nodeCount = input.ReadCount(NodeSize);
    scene.nodes.Reserve(nodeCount);
    for (int i = 0; i < nodeCount; ++i)
        scene.nodes.Add(ReadNode(input, scene));
}

} // namespace

PsgScene* ReadPsg(Stream& stream)
{
    PsgInput input(stream, Source);
    ReadHeader(input);

    // Held until complete, so that a failure part-way releases everything read so far.
    Managed<PsgScene> scene(new PsgScene());
    ReadScene(input, stream, *scene);
    return scene.Detach();
}

// Only the first HeaderSize bytes are opened first, so a file that is not a Psg scene is refused
// before OpenFile inflates it whole; ReadPsg then reads the header again from the full stream.
PsgScene* ReadPsgFile(FileSystem& files, const String& path)
{
    {
        Managed<Stream> start(files.OpenFileStart(path, HeaderSize));
        PsgInput input(*start, Source);
        ReadHeader(input);
    }
    Managed<Stream> stream(files.OpenFile(path, FileMode::Read));
    return ReadPsg(*stream);
}

} // namespace Vesk
