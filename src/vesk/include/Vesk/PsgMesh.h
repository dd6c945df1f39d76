// The mesh records of Psg scene files: vertex streams laid out as the GPU reads them, the element
// descriptions of those streams, named attributes with their decoder parameters, and optional
// index data, all kept byte for byte as stored.
//
// The reader converts nothing and does not judge element formats or primitive types (the scene
// builder does). It does refuse records that could not be used safely: negative counts, a decoder
// of more than 4 components, element and attribute lists of different lengths, index strides other
// than 2 or 4, and any record that runs past the end of the stream, all before a value is used or
// a block is allocated.
#pragma once

#include <Vesk/Array.h>
#include <Vesk/Buffer.h>
#include <Vesk/Managed.h>
#include <Vesk/Stream.h>
#include <Vesk/String.h>
#include <Vesk/Vector4.h>

#include <cstdint>

namespace Vesk
{

// Parameters kept with an attribute; nothing in the program evaluates them.
class PsgDecoder : public Object
{
public:
    explicit PsgDecoder(int type) : type(type) {}

    int type; // 0: no parameters; 1: first and second hold componentCount reals each, the rest 0
    Vector4t<float> first, second;
};

struct PsgAttribute
{
    String name; // the vertex semantic of the element with the same index
    int componentCount = 0;
    Managed<PsgDecoder> decoder;
};

struct PsgElement
{
    int formatCode = 0; // 4 * componentType + componentCount
    int stream = 0;
    int offset = 0;
};

// Vertex or index bytes with the size of one vertex or index.
class PsgBuffer : public Buffer
{
public:
    PsgBuffer(int stride, int size) : Buffer(size), stride(stride) {}

    int stride;
};

class PsgMesh : public Object
{
public:
    Array<PsgAttribute> attributes;
    Array<PsgElement> elements;
    Array<Managed<PsgBuffer>> streams;
    Managed<PsgBuffer> indices; // null when indexCount is 0
    int primitiveType = 0;      // 3: triangle list
    int vertexCount = 0;
    int indexCount = 0;
};

// Reads one mesh record at the stream's position. Returns a new mesh (one reference, the caller's);
// throws Vesk::Exception from "src/core/Psg/PsgMesh" on a malformed record.
PsgMesh* ReadPsgMesh(Stream& stream);
inline PsgMesh* ReadPsgMesh(Stream* stream)
{
    return ReadPsgMesh(*stream);
}

// Checked reads shared by the Psg readers: fixed-size little-endian values, tags, and counts whose
// records must fit in what is left of the stream. Every failure throws with the reader's source.
class PsgInput
{
public:
    PsgInput(Stream& stream, const char* source) : stream(stream), source(source) {}

    [[noreturn]] void Fail(const char* message, int line) const;

    void ReadBytes(void* destination, int size);
    int32_t ReadInt();
    float ReadFloat();
    // False when the next bytes are not the tag.
    bool ReadTag(const char* tag, int length);
    // A count of records of at least minimumRecordSize bytes each: never negative, never more than
    // the rest of the stream could hold.
    int ReadCount(int minimumRecordSize);
    // A byte block of count * size bytes, checked against the rest of the stream before allocating.
    Managed<PsgBuffer> ReadBlock(int size, int count);

private:
    void RequireRemaining(int64_t bytes) const;

    Stream& stream;
    const char* source;
};

} // namespace Vesk
