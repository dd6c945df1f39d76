// GL buffer objects behind ID3D10Buffer (see D3D10Buffer.h).
#include "D3D10Buffer.h"

#include "D3D10Device.h"

#include <algorithm>
#include <cstring>

namespace D3D10GL
{
namespace
{

// A bind flag outside these, such as render target or depth stencil, makes ValidDesc refuse the
// buffer.
constexpr UINT KnownBindFlags = D3D10_BIND_VERTEX_BUFFER | D3D10_BIND_INDEX_BUFFER |
                                D3D10_BIND_CONSTANT_BUFFER | D3D10_BIND_SHADER_RESOURCE |
                                D3D10_BIND_STREAM_OUTPUT;
// 4096 registers of 16 bytes, so 65536 bytes. A constant buffer must also be a whole number of
// registers: 48 bytes passes, 40 does not.
constexpr UINT MaxConstantBufferBytes = 4096 * 16;

// CPU access is checked per usage. Immutable buffers need their contents at creation. Dynamic
// buffers take exactly write access. Staging buffers take no bind flags but some CPU access.
bool ValidDesc(const D3D10_BUFFER_DESC& desc, const D3D10_SUBRESOURCE_DATA* initialData)
{
    if (desc.ByteWidth == 0 || (desc.BindFlags & ~KnownBindFlags) != 0)
        return false;
    if ((desc.BindFlags & D3D10_BIND_CONSTANT_BUFFER) &&
        (desc.ByteWidth % 16 != 0 || desc.ByteWidth > MaxConstantBufferBytes))
        return false;
    switch (desc.Usage)
    {
    case D3D10_USAGE_DEFAULT:
        return desc.CPUAccessFlags == 0;
    case D3D10_USAGE_IMMUTABLE:
        return desc.CPUAccessFlags == 0 && initialData && initialData->pSysMem;
    case D3D10_USAGE_DYNAMIC:
        return desc.CPUAccessFlags == D3D10_CPU_ACCESS_WRITE;
    case D3D10_USAGE_STAGING:
        return desc.BindFlags == 0 && desc.CPUAccessFlags != 0;
    default:
        return false;
    }
}

} // namespace

HRESULT Buffer::Create(Device& device, const D3D10_BUFFER_DESC& desc,
                       const D3D10_SUBRESOURCE_DATA* initialData, ID3D10Buffer** out)
{
    if (!ValidDesc(desc, initialData))
        return E_INVALIDARG;
    if (!out)
        return S_FALSE;
    const void* data = initialData ? initialData->pSysMem : nullptr;
    GLuint name = 0;
    // Only a buffer bound as nothing but a constant buffer skips the GL buffer, matching InRing's
    // equality test. GL_DYNAMIC_STORAGE_BIT lets Unmap and Update rewrite it with
    // glNamedBufferSubData.
    if (desc.BindFlags != D3D10_BIND_CONSTANT_BUFFER)
    {
        GL_CALL(glCreateBuffers(1, &name));
        GL_CALL(glNamedBufferStorage(name, desc.ByteWidth, data, GL_DYNAMIC_STORAGE_BIT));
    }
    *out = new Buffer(device, desc, name, data);
    return S_OK;
}

Buffer::Buffer(Device& device, const D3D10_BUFFER_DESC& desc, GLuint name, const void* initialData)
    : DeviceChild(device), desc(desc), name(name)
{
    // The copy is zero-filled first, so a ring buffer without initial data holds zeros. Publishing
    // here makes Name and Offset valid before any Map or Update.
    if (InRing())
    {
        cpuCopy.assign(desc.ByteWidth, 0);
        if (initialData)
            std::memcpy(cpuCopy.data(), initialData, desc.ByteWidth);
        Publish();
    }
}

Buffer::~Buffer()
{
    // The deleted name is dropped from the device's caches first, so no vertex array or
    // bound-state record keeps it after GL frees it.
    if (!InRing())
    { // a constant buffer's name is the ring's
        device.ForgetBuffer(name);
        GL_CALL(glDeleteBuffers(1, &name));
    }
}

void Buffer::Publish()
{
    // Every publish writes the whole copy to a new range of the ring and updates name and offset.
    // ConstantsMoved tells the device that the old binding is stale.
    name = device.Ring().Name();
    offset = device.Ring().Write(cpuCopy.data(), cpuCopy.size());
    device.ConstantsMoved();
}

HRESULT Buffer::Map(D3D10_MAP type, UINT, void** data)
{
    // A second Map before Unmap is refused.
    if (!data || mapped)
        return E_INVALIDARG;
    const bool readable = desc.CPUAccessFlags & D3D10_CPU_ACCESS_READ;
    const bool writable = desc.CPUAccessFlags & D3D10_CPU_ACCESS_WRITE;
    const bool reads = type == D3D10_MAP_READ || type == D3D10_MAP_READ_WRITE;
    const bool writes = type != D3D10_MAP_READ;
    const bool discardable = desc.Usage == D3D10_USAGE_DYNAMIC;
    // Discard and no-overwrite maps are allowed for dynamic buffers and required of them. Mapping
    // a dynamic buffer with plain WRITE is refused, and so is mapping a staging buffer with
    // WRITE_DISCARD.
    if ((reads && !readable) || (writes && !writable) ||
        ((type == D3D10_MAP_WRITE_DISCARD || type == D3D10_MAP_WRITE_NO_OVERWRITE) != discardable))
        return E_INVALIDARG;
    cpuCopy.resize(desc.ByteWidth);
    // A ring buffer's copy is already current. Any other buffer is read back from GL only when the
    // map reads.
    if (reads && !InRing())
        GL_CALL(glGetNamedBufferSubData(name, 0, desc.ByteWidth, cpuCopy.data()));
    mapped = true;
    mappedAs = type;
    *data = cpuCopy.data();
    return S_OK;
}

void Buffer::Unmap()
{
    if (!mapped)
        return;
    mapped = false;
    // A read-only map changed nothing, so nothing is uploaded.
    if (mappedAs == D3D10_MAP_READ)
        return;
    if (InRing())
        Publish();
    else
        GL_CALL(glNamedBufferSubData(name, 0, desc.ByteWidth, cpuCopy.data()));
}

void Buffer::Update(const D3D10_BOX* box, const void* data)
{
    UINT begin = 0, end = desc.ByteWidth;
    if (box)
    {
        begin = box->left;
        end = box->right;
    }
    // Only left and right of the box count. Empty or overrunning ranges are dropped whole: with 64
    // bytes, a box of 48..80 writes nothing.
    if (!data || begin >= end || end > desc.ByteWidth)
        return;
    if (InRing())
    {
        // The changed bytes are patched into the copy, then the whole copy is published to a fresh
        // range.
        std::memcpy(cpuCopy.data() + begin, data, end - begin);
        Publish();
        return;
    }
    GL_CALL(glNamedBufferSubData(name, begin, end - begin, data));
}

void Buffer::CopyFrom(const Buffer& source)
{
    // Copies the smaller of the two sizes: 256 bytes into a 64-byte buffer copies 64. There are
    // four paths, depending on which side keeps its contents in a CPU copy.
    const UINT size = std::min(desc.ByteWidth, source.desc.ByteWidth);
    if (InRing())
    {
        if (source.InRing())
            std::memcpy(cpuCopy.data(), source.cpuCopy.data(), size);
        else
            GL_CALL(glGetNamedBufferSubData(source.name, 0, size, cpuCopy.data()));
        Publish();
    }
    else if (source.InRing())
    {
        GL_CALL(glNamedBufferSubData(name, 0, size, source.cpuCopy.data()));
    }
    else
    {
        GL_CALL(glCopyNamedBufferSubData(source.name, name, source.offset, offset, size));
    }
}

} // namespace D3D10GL
