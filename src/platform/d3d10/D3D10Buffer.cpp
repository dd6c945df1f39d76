// GL buffer objects behind ID3D10Buffer (see D3D10Buffer.h).
#include "D3D10Buffer.h"

#include "D3D10Device.h"

#include <algorithm>
#include <cstring>

namespace D3D10GL
{
namespace
{

constexpr UINT KnownBindFlags = D3D10_BIND_VERTEX_BUFFER | D3D10_BIND_INDEX_BUFFER | D3D10_BIND_CONSTANT_BUFFER |
                                D3D10_BIND_SHADER_RESOURCE | D3D10_BIND_STREAM_OUTPUT;
constexpr UINT MaxConstantBufferBytes = 4096 * 16;

bool ValidDesc(const D3D10_BUFFER_DESC& desc, const D3D10_SUBRESOURCE_DATA* initialData)
{
    if (desc.ByteWidth == 0 || (desc.BindFlags & ~KnownBindFlags) != 0)
        return false;
    if ((desc.BindFlags & D3D10_BIND_CONSTANT_BUFFER) &&
        (desc.ByteWidth % 16 != 0 || desc.ByteWidth > MaxConstantBufferBytes))
        return false;
    switch (desc.Usage) {
    case D3D10_USAGE_DEFAULT: return desc.CPUAccessFlags == 0;
    case D3D10_USAGE_IMMUTABLE: return desc.CPUAccessFlags == 0 && initialData && initialData->pSysMem;
    case D3D10_USAGE_DYNAMIC: return desc.CPUAccessFlags == D3D10_CPU_ACCESS_WRITE;
    case D3D10_USAGE_STAGING: return desc.BindFlags == 0 && desc.CPUAccessFlags != 0;
    default: return false;
    }
}

} // namespace

HRESULT Buffer::Create(Device& device, const D3D10_BUFFER_DESC& desc, const D3D10_SUBRESOURCE_DATA* initialData,
                       ID3D10Buffer** out)
{
    if (!ValidDesc(desc, initialData))
        return E_INVALIDARG;
    if (!out)
        return S_FALSE;
    GLuint name = 0;
    GL_CALL(glCreateBuffers(1, &name));
    const void* data = initialData ? initialData->pSysMem : nullptr;
    GL_CALL(glNamedBufferStorage(name, desc.ByteWidth, data, GL_DYNAMIC_STORAGE_BIT));
    *out = new Buffer(device, desc, name);
    return S_OK;
}

Buffer::Buffer(Device& device, const D3D10_BUFFER_DESC& desc, GLuint name)
    : DeviceChild(device), desc(desc), name(name)
{
}

Buffer::~Buffer()
{
    device.ForgetBuffer(name);
    GL_CALL(glDeleteBuffers(1, &name));
}

HRESULT Buffer::Map(D3D10_MAP type, UINT, void** data)
{
    if (!data || mapped)
        return E_INVALIDARG;
    const bool readable = desc.CPUAccessFlags & D3D10_CPU_ACCESS_READ;
    const bool writable = desc.CPUAccessFlags & D3D10_CPU_ACCESS_WRITE;
    const bool reads = type == D3D10_MAP_READ || type == D3D10_MAP_READ_WRITE;
    const bool writes = type != D3D10_MAP_READ;
    const bool discardable = desc.Usage == D3D10_USAGE_DYNAMIC;
    if ((reads && !readable) || (writes && !writable) ||
        ((type == D3D10_MAP_WRITE_DISCARD || type == D3D10_MAP_WRITE_NO_OVERWRITE) != discardable))
        return E_INVALIDARG;
    cpuCopy.resize(desc.ByteWidth);
    if (reads)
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
    if (mappedAs != D3D10_MAP_READ)
        GL_CALL(glNamedBufferSubData(name, 0, desc.ByteWidth, cpuCopy.data()));
}

void Buffer::Update(const D3D10_BOX* box, const void* data)
{
    UINT begin = 0, end = desc.ByteWidth;
    if (box) {
        begin = box->left;
        end = box->right;
    }
    if (!data || begin >= end || end > desc.ByteWidth)
        return;
    GL_CALL(glNamedBufferSubData(name, begin, end - begin, data));
}

void Buffer::CopyFrom(const Buffer& source)
{
    const UINT size = std::min(desc.ByteWidth, source.desc.ByteWidth);
    GL_CALL(glCopyNamedBufferSubData(source.name, name, 0, 0, size));
}

} // namespace D3D10GL
