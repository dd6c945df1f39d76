// ID3D10Buffer on a GL buffer object: vertex, index and stream-output buffers, and staging
// buffers to read results back. Dynamic buffers map to a CPU copy that Unmap uploads; staging
// buffers map for reading after CopyResource. Constant buffers have no GL buffer of their own:
// they keep a CPU copy and every change is written to a fresh range of the device's upload ring
// (see UploadRing.h), so updating one between draws never waits for the draws before.
// Does not: buffer shader-resource views (texture buffers).
#pragma once

#include "ComObject.h"
#include "d3d10/gl/StreamOutputEnd.h"

#include "gl/GLTypes.h"
#include <vector>

namespace D3D10GL
{

class Buffer final : public DeviceChild<ID3D10Buffer>
{
public:
    static HRESULT Create(Device& device, const D3D10_BUFFER_DESC& desc,
                          const D3D10_SUBRESOURCE_DATA* initialData, ID3D10Buffer** out);
    ~Buffer() override;

    void GetType(D3D10_RESOURCE_DIMENSION* dimension) override
    {
        *dimension = D3D10_RESOURCE_DIMENSION_BUFFER;
    }
    HRESULT Map(D3D10_MAP MapType, UINT MapFlags, void** data) override;
    void Unmap() override;
    void GetDesc(D3D10_BUFFER_DESC* out) override { *out = desc; }

    // The GL buffer and offset where the current contents are.
    GLuint Name() const { return name; }
    GLintptr Offset() const { return offset; }
    UINT Size() const { return desc.ByteWidth; }
    // box: a byte range (left..right) or null for the whole buffer; ranges past the end are ignored.
    void Update(const D3D10_BOX* box, const void* data);
    void CopyFrom(const Buffer& source);
    // Where the last stream output into this buffer ended.
    StreamOutputEnd& StreamOutput() { return streamOutputEnd; }

private:
    Buffer(Device& device, const D3D10_BUFFER_DESC& desc, GLuint name, const void* initialData);
    bool InRing() const { return desc.BindFlags == D3D10_BIND_CONSTANT_BUFFER; }
    // Writes the CPU copy to the ring and tells the device that the contents moved.
    void Publish();

    D3D10_BUFFER_DESC desc;
    GLuint name;
    GLintptr offset = 0;
    std::vector<unsigned char> cpuCopy; // what Map hands out; a constant buffer's contents
    D3D10_MAP mappedAs{};
    bool mapped = false;
    StreamOutputEnd streamOutputEnd;
};

} // namespace D3D10GL
