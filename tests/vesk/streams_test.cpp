// Buffers, memory streams and ReadString.
#include <Vesk/BufferStream.h>
#include <Vesk/Managed.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace
{

Vesk::Managed<Vesk::BufferStream> StreamOf(const char* text, int size)
{
    // The buffer holds exactly size bytes, with no terminating zero, and the returned Managed
    // holds the stream.
    auto* buffer = new Vesk::Buffer(size);
    std::memcpy(buffer->data, text, size);
    return Vesk::Managed<Vesk::BufferStream>(new Vesk::BufferStream(buffer));
}

} // namespace

TEST(BufferStream, ReadPastTheEndCopiesWhatIsLeft)
{
    auto stream = StreamOf("abcdefgh", 8);
    char out[16] = {};
    stream->Seek(Vesk::SeekStart, 4);
    // Read takes an element size and a count and returns the bytes copied: 10 requested at
    // position 4 of 8 gives the 4 that remain.
    EXPECT_EQ(4, stream->Read(out, 1, 10));
    EXPECT_STREQ("efgh", out);
    EXPECT_EQ(8, stream->GetPosition());
    EXPECT_EQ(0, stream->Read(out, 1, 10));
}

TEST(BufferStream, ReadCountsBytesOfWholeElements)
{
    auto stream = StreamOf("0123456789", 10);
    int words[2] = {};
    // Two 4-byte elements return 8, a byte count rather than an element count.
    EXPECT_EQ(8, stream->Read(words, 4, 2));
    EXPECT_EQ(0, std::memcmp(words, "01234567", 8));
    stream->Seek(Vesk::SeekStart, 0);
    char out[10];
    // Negative and overflowing requests copy nothing or what is left, never more.
    EXPECT_EQ(0, stream->Read(out, 1, -5));
    EXPECT_EQ(0, stream->Read(out, -1, 5));
    // INT_MAX × INT_MAX does not fit in an int, yet the request is still limited to the 10 bytes
    // left.
    EXPECT_EQ(10, stream->Read(out, INT_MAX, INT_MAX));
    EXPECT_EQ(10, stream->GetPosition());
}

TEST(BufferStream, EmptyBufferReadsNothing)
{
    Vesk::Managed<Vesk::BufferStream> stream(new Vesk::BufferStream(new Vesk::Buffer(0)));
    char out[4];
    EXPECT_EQ(0, stream->GetLength());
    EXPECT_EQ(0, stream->Read(out, 1, 4));
}

TEST(BufferStream, SeekClampsToTheBuffer)
{
    auto stream = StreamOf(std::string(100, 'x').c_str(), 100);
    const struct
    {
        int start, origin, offset, expected;
    } cases[] = {
        {0, 2, -1, 99}, {50, 0, -5, 0},        {50, 1, 1000, 100},  {50, 1, -10, 40},   {50, 2, 0, 100},
        {50, 7, 3, 50}, {10, 1, INT_MAX, 100}, {90, 1, INT_MIN, 0}, {0, 2, INT_MIN, 0}, {0, 0, 100, 100},
    };
    // Origins 0, 1 and 2 count from the start, the current position and the end; an unknown origin
    // such as 7 leaves the position alone, and every result, even after INT_MAX or INT_MIN
    // offsets, is clamped to 0..100.
    for (const auto& c : cases)
    {
        stream->Seek(Vesk::SeekStart, c.start);
        stream->Seek(c.origin, c.offset);
        EXPECT_EQ(c.expected, stream->GetPosition())
            << c.start << " seek(" << c.origin << ", " << c.offset << ")";
    }
}

TEST(BufferStream, WriteNeverGrowsTheBuffer)
{
    auto stream = StreamOf("......", 6);
    stream->Seek(Vesk::SeekStart, 3);
    // Only the 3 bytes up to the end are written, and that byte count is returned.
    EXPECT_EQ(3, stream->Write("abcdef", 1, 6));
    EXPECT_EQ(0, std::memcmp("...abc", stream->GetBuffer()->data, 6));
    EXPECT_EQ(6, stream->GetLength());
}

TEST(BufferStream, HoldsTheBufferUntilReleased)
{
    auto* buffer = new Vesk::Buffer(4);
    buffer->AddRef(); // the test's own look at it
    auto* stream = new Vesk::BufferStream(buffer);
    // The stream takes a reference of its own and gives it back when it is released.
    EXPECT_EQ(2, buffer->refCount);
    stream->Release();
    EXPECT_EQ(1, buffer->refCount);
    buffer->Release();
}

TEST(ReadString, ReadsTheRequestedLength)
{
    auto stream = StreamOf("float4 psMain() : SV_Target;", 28);
    Vesk::String text = Vesk::ReadString(stream.Get(), stream->GetLength());
    EXPECT_STREQ("float4 psMain() : SV_Target;", text.CStr());

    stream->Seek(Vesk::SeekStart, 24);
    // Reading 8 bytes at position 24 of 28 gets the 4 left, and the String keeps length 8.
    Vesk::String tail = Vesk::ReadString(*stream, 8);
    ASSERT_EQ(8, tail.Length());
    EXPECT_EQ(0, std::memcmp("get;\0\0\0\0", tail.CStr(), 8)) << "the part past the end is zero";
}
