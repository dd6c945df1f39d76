// Where stream output into a buffer ended, as Direct3D keeps it per buffer (its "filled size"): a
// later binding with offset -1 appends there. GL knows how many primitives a capture wrote only
// through a query; the count is read when someone asks for the end, so the common case of
// binding at an explicit offset never waits for the GPU.
// Does not: own the buffer or bind anything.
#pragma once

#include "GLTypes.h"

#include <memory>

namespace D3D10GL
{

// One GL query counting the primitives of one stream-output draw; shared by every buffer that draw
// wrote, deleted with the last of them.
class PrimitivesWritten
{
public:
    PrimitivesWritten();
    ~PrimitivesWritten();
    PrimitivesWritten(const PrimitivesWritten&) = delete;
    PrimitivesWritten& operator=(const PrimitivesWritten&) = delete;

    void Begin();
    void End();
    // Waits for the draw if it has not finished.
    unsigned Count();

private:
    GLuint query = 0;
    bool known = false;
    unsigned count = 0;
};

class StreamOutputEnd
{
public:
    // A draw started writing at `start` bytes, `bytesPerPrimitive` per primitive it wrote.
    void Wrote(unsigned start, std::shared_ptr<PrimitivesWritten> written, unsigned bytesPerPrimitive)
    {
        this->start = start;
        this->written = std::move(written);
        this->bytesPerPrimitive = bytesPerPrimitive;
    }

    // Bytes up to the end of the last stream output (0 before any), at most `size`.
    unsigned Bytes(unsigned size)
    {
        const unsigned long long end =
            start + (written ? (unsigned long long)written->Count() * bytesPerPrimitive : 0ull);
        return end < size ? unsigned(end) : size;
    }

private:
    unsigned start = 0;
    std::shared_ptr<PrimitivesWritten> written;
    unsigned bytesPerPrimitive = 0;
};

} // namespace D3D10GL
