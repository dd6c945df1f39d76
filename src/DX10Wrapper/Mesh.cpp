/*
 * Holds a mesh's vertex buffers keyed by input slot, an optional index buffer, a vertex layout and
 * the topology, and draws them. The mesh deletes its own buffers. Buffers attached through
 * ReplaceVertexBuffer are listed as borrowed and are never deleted here. The Set methods reuse a
 * buffer of the same shape by updating it, and otherwise make a new one. Bind sets the buffers,
 * topology and layout before Draw or DrawInstanced.
 */
#include "DX10Wrapper/Mesh.h"

#include "DX10Wrapper/GraphicsDevice.h"

#include <cstring>
#include <utility>

namespace DX10Wrapper
{

Mesh::Mesh(GraphicsDevice* device) : device(device), layout(new VertexLayout()) {}

Mesh::~Mesh()
{
    // Borrowed buffers are skipped, since their owner deletes them.
    for (int i = vertexBuffers.Begin(); i >= 0; i = vertexBuffers.Next(i))
        if (!IsBorrowed(vertexBuffers.GetValue(i)))
            delete vertexBuffers.GetValue(i);
    delete indexBuffer;
    delete layout;
}

bool Mesh::CanTakeGeometry(Mesh& fresh) const
{
    // Every element of fresh's layout must equal one of this layout's elements in semantic name,
    // semantic index, format, slot, offset and slot class. An empty fresh layout passes.
    for (const D3D10_INPUT_ELEMENT_DESC& theirs : fresh.layout->elements)
    {
        bool found = false;
        for (const D3D10_INPUT_ELEMENT_DESC& mine : layout->elements)
            found = found || (std::strcmp(mine.SemanticName, theirs.SemanticName) == 0 &&
                              mine.SemanticIndex == theirs.SemanticIndex && mine.Format == theirs.Format &&
                              mine.InputSlot == theirs.InputSlot &&
                              mine.AlignedByteOffset == theirs.AlignedByteOffset &&
                              mine.InputSlotClass == theirs.InputSlotClass);
        if (!found)
            return false;
    }
    return true;
}

void Mesh::TakeGeometry(Mesh& fresh)
{
    // The slot keys are gathered first because the loop removes entries from fresh's map.
    Vesk::Array<int> slots;
    for (int i = fresh.vertexBuffers.Begin(); i >= 0; i = fresh.vertexBuffers.Next(i))
        slots.Add(fresh.vertexBuffers.GetKey(i));
    for (int slot : slots)
    {
        VertexBuffer* theirs = fresh.vertexBuffers.Remove(slot);
        VertexBuffer* mine = nullptr;
        if (vertexBuffers.TryGetValue(slot, mine))
        {
            vertexBuffers[slot] = theirs;
            // This mesh's old buffer moves into fresh, so fresh's destructor deletes it.
            fresh.vertexBuffers.Add(slot, mine);
        }
        else
            vertexBuffers.Add(slot, theirs);
    }
    // Only the index buffer, vertex count and topology are swapped; the layout and instance count
    // stay.
    std::swap(indexBuffer, fresh.indexBuffer);
    std::swap(vertexCount, fresh.vertexCount);
    std::swap(topology, fresh.topology);
}

void Mesh::SetVertexBuffer(int slot, const void* data, int stride, int count, unsigned extraBindFlags)
{
    vertexCount = count;
    SetSlot(slot, data, stride, count, extraBindFlags);
}

void Mesh::SetInstanceBuffer(int slot, const void* data, int stride, int count, unsigned extraBindFlags)
{
    instanceCount = count;
    SetSlot(slot, data, stride, count, extraBindFlags);
}

void Mesh::SetSlot(int slot, const void* data, int stride, int count, unsigned extraBindFlags)
{
    VertexBuffer* old = nullptr;
    // A buffer with the same count, stride and flags is updated in place. This includes a borrowed
    // buffer, so the new data reaches its owner too.
    if (vertexBuffers.TryGetValue(slot, old) && old->count == count && old->stride == stride &&
        old->extraBindFlags == extraBindFlags)
    {
        old->Update(data);
        return;
    }
    // The new buffer is made before the old one is dropped, so a throwing creation leaves the slot
    // unchanged.
    VertexBuffer* fresh = new VertexBuffer(device, data, stride, count, extraBindFlags);
    if (!old)
    {
        vertexBuffers.Add(slot, fresh);
        return;
    }
    vertexBuffers[slot] = fresh;
    if (!IsBorrowed(old))
        delete old;
}

void Mesh::SetIndexBuffer(const void* data, int stride, int count)
{
    // The same reuse rule as vertex buffers, here on count and stride only.
    if (indexBuffer && indexBuffer->count == count && indexBuffer->stride == stride)
    {
        indexBuffer->Update(data);
        return;
    }
    // The old buffer is deleted only after the new one exists.
    IndexBuffer* fresh = new IndexBuffer(device, data, stride, count);
    delete indexBuffer;
    indexBuffer = fresh;
}

void Mesh::ReplaceVertexBuffer(int slot, VertexBuffer* buffer)
{
    // A buffer is listed as borrowed once, however often it is attached.
    if (!IsBorrowed(buffer))
        borrowed.Add(buffer);
    if (vertexBuffers.ContainsKey(slot))
        vertexBuffers[slot] = buffer;
    else
        vertexBuffers.Add(slot, buffer);
}

VertexBuffer* Mesh::GetVertexBuffer(int slot)
{
    VertexBuffer* buffer = nullptr;
    // A missing slot leaves buffer null.
    vertexBuffers.TryGetValue(slot, buffer);
    return buffer;
}

bool Mesh::IsBorrowed(VertexBuffer* buffer) const
{
    for (VertexBuffer* b : borrowed)
        if (b == buffer)
            return true;
    return false;
}

void Mesh::AddVertexElement(const Vesk::String& semantic, int semanticIndex, DXGI_FORMAT format, int slot,
                            int alignedByteOffset)
{
    layout->AddElement(semantic, semanticIndex, format, slot, alignedByteOffset);
}

void Mesh::AddInstanceElement(const Vesk::String& semantic, int semanticIndex, DXGI_FORMAT format, int slot,
                              int alignedByteOffset, int stepRate)
{
    layout->AddInstanceElement(semantic, semanticIndex, format, slot, alignedByteOffset, stepRate);
}

void Mesh::BindBuffers()
{
    // Index buffer binding can throw on a stride other than 2 or 4.
    if (indexBuffer)
        indexBuffer->Bind();
    for (int i = vertexBuffers.Begin(); i >= 0; i = vertexBuffers.Next(i))
        vertexBuffers.GetValue(i)->Bind(vertexBuffers.GetKey(i));
    // The mesh's topology overrides the device-wide triangle list set at start-up.
    device->GetDevice()->IASetPrimitiveTopology(topology);
}

void Mesh::Bind(Program* program)
{
    BindBuffers();
    layout->Apply(program);
}

void Mesh::Bind(VertexShader* shader)
{
    BindBuffers();
    layout->Apply(shader);
}

void Mesh::Unbind()
{
    if (indexBuffer)
        indexBuffer->Unbind();
    for (int i = vertexBuffers.Begin(); i >= 0; i = vertexBuffers.Next(i))
        vertexBuffers.GetValue(i)->Unbind(vertexBuffers.GetKey(i));
}

void Mesh::Draw()
{
    ID3D10Device* d3d = device->GetDevice();
    // An indexed draw uses every index from 0; a non-indexed draw uses vertexCount vertices from
    // firstVertex.
    if (indexBuffer)
        d3d->DrawIndexed(static_cast<UINT>(indexBuffer->count), 0, 0);
    else
        d3d->Draw(static_cast<UINT>(vertexCount), static_cast<UINT>(firstVertex));
}

void Mesh::DrawInstanced()
{
    ID3D10Device* d3d = device->GetDevice();
    // Both paths start at index, vertex and instance 0, using instanceCount instances.
    if (indexBuffer)
        d3d->DrawIndexedInstanced(static_cast<UINT>(indexBuffer->count), static_cast<UINT>(instanceCount), 0,
                                  0, 0);
    else
        d3d->DrawInstanced(static_cast<UINT>(vertexCount), static_cast<UINT>(instanceCount), 0, 0);
}

} // namespace DX10Wrapper
