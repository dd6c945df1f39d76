// Constant-buffer upload ring (see UploadRing.h).
#include "UploadRing.h"

#include "GLCall.h"

#include <cstring>

namespace D3D10GL
{

UploadRing::UploadRing()
{
    GLint offsetAlignment = 0;
    GL_CALL(glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &offsetAlignment));
    // A zero or negative answer keeps the default alignment of 256 bytes.
    if (offsetAlignment > 0)
        alignment = static_cast<size_t>(offsetAlignment);
    const GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
    GL_CALL(glCreateBuffers(1, &name));
    // Immutable storage with the persistent and coherent bits lets the buffer stay mapped for its
    // whole life, with writes visible to the GPU without flushing.
    GL_CALL(glNamedBufferStorage(name, Segments * SegmentSize, nullptr, flags));
    mapped =
        static_cast<unsigned char*>(GL_RESULT(glMapNamedBufferRange(name, 0, Segments * SegmentSize, flags)));
}

UploadRing::~UploadRing()
{
    for (GLsync fence : fences)
        if (fence)
            GL_CALL(glDeleteSync(fence));
    GL_CALL(glUnmapNamedBuffer(name));
    GL_CALL(glDeleteBuffers(1, &name));
}

GLintptr UploadRing::Write(const void* data, size_t size)
{
    if (!mapped || size > SegmentSize)
        return -1;
    // Rounds head up to the alignment: with alignment 256 and head 300, offset is 512.
    size_t offset = (head + alignment - 1) / alignment * alignment;
    // A write that would cross the end of the current segment starts at the beginning of the next
    // one, so no write spans two segments.
    if (offset + size > (segment + 1) * SegmentSize)
    {
        EnterNextSegment();
        offset = head;
    }
    std::memcpy(mapped + offset, data, size);
    head = offset + size;
    return static_cast<GLintptr>(offset);
}

// Marks the end of the segment being left, and waits until the draws that read the next one,
// the last time round, have finished.
void UploadRing::EnterNextSegment()
{
    fences[segment] = GL_RESULT(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    segment = (segment + 1) % Segments;
    if (GLsync fence = fences[segment])
    {
        GLenum status = GL_TIMEOUT_EXPIRED;
        // Waits in one-second steps until the fence signals; a failed wait ends the loop too.
        while (status == GL_TIMEOUT_EXPIRED)
            status = GL_RESULT(glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000));
        GL_CALL(glDeleteSync(fence));
        fences[segment] = nullptr;
    }
    head = segment * SegmentSize;
}

} // namespace D3D10GL
