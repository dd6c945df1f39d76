// BufferStream: reading, writing and seeking within a fixed memory buffer.
#include <Vesk/BufferStream.h>

#include <cstdint>
#include <cstring>

namespace Vesk
{

namespace
{

// Wider arithmetic so that large element sizes, counts or offsets cannot overflow.
int Clamp(int64_t value, int64_t low, int64_t high)
{
    // Narrowing to int happens only after clamping, so an out-of-range 64-bit value never wraps.
    return static_cast<int>(value < low ? low : (value > high ? high : value));
}

} // namespace

BufferStream::BufferStream(Buffer* buffer) : buffer(buffer) {}

BufferStream::~BufferStream()
{
    ReleaseObject(buffer);
}

int BufferStream::TransferSize(int elementSize, int count) const
{
    int64_t requested = static_cast<int64_t>(elementSize) * count;
    // For example, elementSize 4, count 10 and 30 bytes left give 30, so the last element comes
    // back partly; a negative product gives 0.
    return Clamp(requested, 0, buffer->size - position);
}

int BufferStream::Read(void* destination, int elementSize, int count)
{
    int n = TransferSize(elementSize, count);
    if (n > 0)
        std::memcpy(destination, buffer->data + position, n);
    // n never exceeds the bytes left, so position stays within [0, size].
    position += n;
    return n;
}

int BufferStream::Write(const void* source, int elementSize, int count)
{
    int n = TransferSize(elementSize, count);
    if (n > 0)
        std::memcpy(buffer->data + position, source, n);
    position += n;
    return n;
}

void BufferStream::Seek(int origin, int offset)
{
    int64_t target = position;
    if (origin == SeekStart)
        target = offset;
    else if (origin == SeekCurrent)
        target = static_cast<int64_t>(position) + offset;
    else if (origin == SeekEnd)
        target = static_cast<int64_t>(buffer->size) + offset;
    // With an unrecognised origin, target stays at position; any target before 0 or past the end
    // is clamped, so Seek(SeekStart, -5) lands at 0.
    position = Clamp(target, 0, buffer->size);
}

} // namespace Vesk
