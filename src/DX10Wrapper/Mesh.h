// The unit of geometry every effect draws: up to one vertex buffer per input slot, optional
// indices, the vertex layout and a topology. Setting a slot again with the same count, stride and
// flags updates the buffer in place, so per-frame geometry allocates nothing.
// Does not bind shaders or states: a Drawable does that around Bind/Draw/Unbind.
#pragma once

#include "DX10Wrapper/IndexBuffer.h"
#include "DX10Wrapper/VertexBuffer.h"
#include "DX10Wrapper/VertexLayout.h"

namespace DX10Wrapper
{

class GraphicsDevice;

class Mesh
{
public:
    GraphicsDevice* device = nullptr;
    VertexLayout* layout = nullptr;
    int vertexCount = 0;   // of the last per-vertex buffer set; non-indexed draws use it
    int firstVertex = 0;   // where non-indexed draws start
    int instanceCount = 0; // of the last per-instance buffer set; instanced draws use it
    Vesk::HashMap<int, VertexBuffer*> vertexBuffers;
    IndexBuffer* indexBuffer = nullptr; // null: drawn without indices
    D3D10_PRIMITIVE_TOPOLOGY topology = D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST;

    explicit Mesh(GraphicsDevice* device);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    void SetVertexBuffer(int slot, const void* data, int stride, int count, unsigned extraBindFlags = 0);
    void SetInstanceBuffer(int slot, const void* data, int stride, int count, unsigned extraBindFlags = 0);
    void SetIndexBuffer(const void* data, int stride, int count);
    // Stores a buffer the caller owns (for swapping stream-output buffers between frames); the
    // mesh never deletes it.
    void ReplaceVertexBuffer(int slot, VertexBuffer* buffer);
    // Null for a slot that holds no buffer.
    VertexBuffer* GetVertexBuffer(int slot);

    void AddVertexElement(const Vesk::String& semantic, int semanticIndex, DXGI_FORMAT format, int slot,
                          int alignedByteOffset);
    void AddInstanceElement(const Vesk::String& semantic, int semanticIndex, DXGI_FORMAT format, int slot,
                            int alignedByteOffset, int stepRate);
    VertexLayout* GetVertexLayout() { return layout; }

    // The geometry of the same model built again (while the demo runs): exchanges the per-vertex
    // buffers, the indices, the vertex count and the topology with the other mesh, and keeps this
    // mesh's layout and what effects added to it (instance elements and buffers). Only when every
    // vertex element of the other is one of this mesh's too.
    bool CanTakeGeometry(Mesh& fresh) const;
    void TakeGeometry(Mesh& fresh);

    void BindBuffers();
    void Bind(Program* program);
    void Bind(VertexShader* shader);
    void Unbind();
    void Draw();
    // Without indices this draws vertexCount vertices instanceCount times.
    void DrawInstanced();

private:
    void SetSlot(int slot, const void* data, int stride, int count, unsigned extraBindFlags);
    bool IsBorrowed(VertexBuffer* buffer) const;

    Vesk::Array<VertexBuffer*> borrowed; // given by ReplaceVertexBuffer: the caller owns them
};

} // namespace DX10Wrapper
