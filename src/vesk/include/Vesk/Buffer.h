// Buffer: a reference-counted block of bytes, the memory behind streams, bitmaps and volumes.
//
// Either the buffer allocated the block and frees it, or it borrows a block that its owner keeps
// alive for longer. Does not grow or shrink.
#pragma once

#include <Vesk/Object.h>

namespace Vesk
{

class Buffer : public Object
{
public:
    unsigned char* data;
    int size;
    bool ownsData;

    // Allocates `size` bytes; their contents are undefined.
    explicit Buffer(int size);
    // Wraps memory that the caller owns and keeps alive for the buffer's life.
    Buffer(void* borrowed, int size);
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer() override;
};

} // namespace Vesk
