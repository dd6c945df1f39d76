// Stream: the abstract byte stream every loader reads from.
//
// Counts and positions are 32-bit signed integers; reading past the end copies what is left and
// returns the smaller count rather than failing.
#pragma once

#include <Vesk/Object.h>
#include <Vesk/String.h>

namespace Vesk
{

enum SeekOrigin
{
    SeekStart = 0,
    SeekCurrent = 1,
    SeekEnd = 2
};

class Stream : public Object
{
public:
    virtual void Close() = 0;
    virtual bool CanRead() = 0;
    virtual bool CanWrite() = 0;
    virtual bool CanSeek() = 0;
    // Each returns the number of bytes copied (at most elementSize * count).
    virtual int Read(void* destination, int elementSize, int count) = 0;
    virtual int Write(const void* source, int elementSize, int count) = 0;
    // origin: 0 from the start, 1 from the current position, 2 from the end.
    virtual void Seek(int origin, int offset) = 0;
    virtual int GetPosition() = 0;
    virtual int GetLength() = 0;
};

// `length` characters filled by one Read; characters past the end of the stream are zero.
String ReadString(Stream& stream, int length);
inline String ReadString(Stream* stream, int length)
{
    return ReadString(*stream, length);
}

} // namespace Vesk
