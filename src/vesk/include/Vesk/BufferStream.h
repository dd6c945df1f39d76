// BufferStream: a readable, seekable stream over a Buffer in memory.
//
// Writes copy into the buffer and never grow it; the position always stays within the buffer.
#pragma once

#include <Vesk/Buffer.h>
#include <Vesk/Stream.h>

namespace Vesk
{

class BufferStream : public Stream
{
public:
    // Takes over one reference to `buffer`.
    explicit BufferStream(Buffer* buffer);
    BufferStream(const BufferStream&) = delete;
    BufferStream& operator=(const BufferStream&) = delete;
    ~BufferStream() override;

    void Close() override {}
    bool CanRead() override { return true; }
    bool CanWrite() override { return false; }
    bool CanSeek() override { return true; }
    int Read(void* destination, int elementSize, int count) override;
    int Write(const void* source, int elementSize, int count) override;
    void Seek(int origin, int offset) override;
    int GetPosition() override { return position; }
    int GetLength() override { return buffer->size; }

    Buffer* GetBuffer() const { return buffer; }

private:
    // The byte count of a transfer of elementSize * count from the position, cut to what is left.
    int TransferSize(int elementSize, int count) const;

    Buffer* buffer;
    int position = 0;
};

} // namespace Vesk
