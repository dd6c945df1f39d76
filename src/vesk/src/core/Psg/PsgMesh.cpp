// Reading mesh records, and the checked reads both Psg readers share. Counts and sizes are
// checked against the bytes left in the stream before anything is allocated, so a damaged file
// costs at most its own size in memory.
#include <Vesk/Exception.h>
#include <Vesk/PsgMesh.h>

#include <bit>

namespace Vesk
{

namespace
{

const char* const Source = "src/core/Psg/PsgMesh";

// The lines these errors have always been reported with.
constexpr int InvalidMeshLine = 78;
constexpr int UnknownDecoderLine = 111;

constexpr int MaxDecoderComponents = 4;
constexpr int AttributeMinimumSize = 12; // nameLength, componentCount, decoderType
constexpr int ElementSize = 12;
constexpr int StreamMinimumSize = 4; // the stride

// componentCount reals; the components beyond them stay 0.
Vector4t<float> ReadParameters(PsgInput& input, int componentCount)
{
    float components[MaxDecoderComponents] = {};
    for (int i = 0; i < componentCount; ++i)
        components[i] = input.ReadFloat();
    return {components[0], components[1], components[2], components[3]};
}

Managed<PsgDecoder> ReadDecoder(PsgInput& input, int componentCount)
{
    int type = input.ReadInt();
    if (type != 0 && type != 1)
        input.Fail("Unknown Decoder Type", UnknownDecoderLine);
    Managed<PsgDecoder> decoder(new PsgDecoder(type));
    if (type == 1)
    {
        if (componentCount > MaxDecoderComponents)
            input.Fail("Unsupported Component Count", __LINE__);
        decoder->first = ReadParameters(input, componentCount);
        decoder->second = ReadParameters(input, componentCount);
    }
    return decoder;
}

PsgAttribute ReadAttribute(PsgInput& input)
{
    PsgAttribute attribute;
    int nameLength = input.ReadCount(1);
    if (nameLength > 0)
    {
        attribute.name = String::OfLength(nameLength);
        input.ReadBytes(attribute.name.Data(), nameLength);
    }
    attribute.componentCount = input.ReadCount(0);
    attribute.decoder = ReadDecoder(input, attribute.componentCount);
    return attribute;
}

PsgElement ReadElement(PsgInput& input)
{
    PsgElement element;
    element.formatCode = input.ReadInt();
    element.stream = input.ReadInt();
    element.offset = input.ReadInt();
    return element;
}

void ReadIndices(PsgInput& input, PsgMesh& mesh)
{
    int stride = input.ReadInt();
    // Users read 16- or 32-bit indices: any other size would have them read past the block.
    if (stride != 2 && stride != 4)
        input.Fail("Unsupported Index Stride", __LINE__);
    mesh.indices = input.ReadBlock(stride, mesh.indexCount);
}

} // namespace

void PsgInput::Fail(const char* message, int line) const
{
    throw Exception(message, source, line);
}

void PsgInput::RequireRemaining(int64_t bytes) const
{
    if (bytes > static_cast<int64_t>(stream.GetLength()) - stream.GetPosition())
        Fail("Truncated Psg File", __LINE__);
}

void PsgInput::ReadBytes(void* destination, int size)
{
    if (stream.Read(destination, 1, size) != size)
        Fail("Truncated Psg File", __LINE__);
}

int32_t PsgInput::ReadInt()
{
    unsigned char bytes[4];
    ReadBytes(bytes, 4);
    return static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                uint32_t(bytes[3]) << 24);
}

float PsgInput::ReadFloat()
{
    return std::bit_cast<float>(ReadInt());
}

bool PsgInput::ReadTag(const char* tag, int length)
{
    char bytes[8];
    // A tag cut short is simply not the tag.
    if (length > 8 || stream.Read(bytes, 1, length) != length)
        return false;
    for (int i = 0; i < length; ++i)
        if (bytes[i] != tag[i])
            return false;
    return true;
}

int PsgInput::ReadCount(int minimumRecordSize)
{
    int count = ReadInt();
    if (count < 0)
        Fail("Invalid Psg Count", __LINE__);
    RequireRemaining(static_cast<int64_t>(count) * minimumRecordSize);
    return count;
}

Managed<PsgBuffer> PsgInput::ReadBlock(int size, int count)
{
    if (size < 0 || count < 0)
        Fail("Invalid Psg Count", __LINE__);
    int64_t bytes = static_cast<int64_t>(size) * count;
    RequireRemaining(bytes);
    Managed<PsgBuffer> block(new PsgBuffer(size, static_cast<int>(bytes)));
    ReadBytes(block->data, block->size);
    return block;
}

PsgMesh* ReadPsgMesh(Stream& stream)
{
    PsgInput input(stream, Source);
    if (!input.ReadTag("Mesh", 4))
        input.Fail("Invalid Mesh stream", InvalidMeshLine);

    Managed<PsgMesh> mesh(new PsgMesh());
    mesh->primitiveType = input.ReadInt();
    mesh->vertexCount = input.ReadCount(0);
    mesh->indexCount = input.ReadCount(0);

    int attributeCount = input.ReadCount(AttributeMinimumSize);
    mesh->attributes.Reserve(attributeCount);
    for (int i = 0; i < attributeCount; ++i)
        mesh->attributes.Add(ReadAttribute(input));

    // Attributes and elements are paired by index when the mesh is built.
    int elementCount = input.ReadCount(ElementSize);
    if (elementCount != attributeCount)
        input.Fail("Mismatched Element Count", __LINE__);
    mesh->elements.Reserve(elementCount);
    for (int i = 0; i < elementCount; ++i)
        mesh->elements.Add(ReadElement(input));

    int streamCount = input.ReadCount(StreamMinimumSize);
    mesh->streams.Reserve(streamCount);
    for (int i = 0; i < streamCount; ++i)
        mesh->streams.Add(input.ReadBlock(input.ReadInt(), mesh->vertexCount));

    if (mesh->indexCount != 0)
        ReadIndices(input, *mesh);
    return mesh.Detach();
}

} // namespace Vesk
