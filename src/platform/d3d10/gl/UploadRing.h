// A persistently mapped GL buffer that constant-buffer contents are written into, each update at a
// fresh place. GL drivers (llvmpipe most of all) stall glBufferSubData on a buffer that queued
// draws still read; Direct3D drivers rename such buffers instead, and so does this ring: an update
// is a memcpy, and binding points at the new range. Fences keep a segment from being overwritten
// while draws that read it are still queued.
// Does not: grow; a single write larger than a segment is refused (constant buffers are <= 64 KiB).
#pragma once

#include "GLTypes.h"

#include <array>
#include <cstddef>

namespace D3D10GL
{

class UploadRing
{
public:
    UploadRing();
    ~UploadRing();
    UploadRing(const UploadRing&) = delete;
    UploadRing& operator=(const UploadRing&) = delete;

    // Copies `size` bytes in and returns their offset in Name().
    GLintptr Write(const void* data, size_t size);
    GLuint Name() const { return name; }

private:
    static constexpr size_t Segments = 4;
    static constexpr size_t SegmentSize = 1 << 20;

    void EnterNextSegment();

    GLuint name = 0;
    unsigned char* mapped = nullptr;
    size_t alignment = 256;
    size_t head = 0;
    size_t segment = 0;
    std::array<GLsync, Segments> fences{};
};

} // namespace D3D10GL
