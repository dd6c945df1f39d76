// The Direct3D binding calls: they only record what is bound (holding a reference, as Direct3D
// does) and mark what the next draw must bring to GL. A call that changes nothing marks nothing.
#include "D3D10Buffer.h"
#include "D3D10Device.h"
#include "D3D10InputLayout.h"
#include "D3D10ShaderObjects.h"
#include "D3D10States.h"
#include "D3D10Views.h"
#include "d3d10/gl/Formats.h"

namespace D3D10GL
{
namespace
{

// Assigns and reports whether the binding changed.
template <class Implementation, class Interface> bool Assign(Ref<Implementation>& slot, Interface* value)
{
    // The static_cast assumes every interface pointer passed in is this implementation's own
    // object. Comparing pointers means rebinding the same object reports false and marks nothing,
    // while null clears the slot.
    auto* object = static_cast<Implementation*>(value);
    if (slot.get() == object)
        return false;
    slot = object;
    return true;
}

// Indices into stages; their order is the one StageCount documents.
constexpr unsigned VertexStage = 0, GeometryStage = 1, PixelStage = 2;

} // namespace

// ---- input assembler -----------------------------------------------------------------------

void Device::IASetInputLayout(ID3D10InputLayout* layout)
{
    // Only DirtyInput is marked; other state flags stay as they were.
    if (Assign(inputLayout, layout))
        dirty |= DirtyInput;
}

void Device::IASetVertexBuffers(UINT start, UINT count, ID3D10Buffer* const* buffers, const UINT* strides,
                                const UINT* offsets)
{
    // Slots past the array end are dropped silently: with N slots, start N-2 and count 4 binds
    // only the last two.
    for (UINT i = 0; i < count && start + i < vertexBuffers.size(); ++i)
    {
        VertexBufferBinding& binding = vertexBuffers[start + i];
        // A null strides or offsets array counts as zero for every slot; a null buffers array
        // unbinds every slot in the range.
        const UINT stride = strides ? strides[i] : 0, offset = offsets ? offsets[i] : 0;
        bool changed = Assign(binding.buffer, buffers ? buffers[i] : nullptr);
        // Assign only tracks the buffer, so a same-buffer call with a new stride or offset must
        // still mark DirtyInput.
        changed |= binding.stride != stride || binding.offset != offset;
        binding.stride = stride;
        binding.offset = offset;
        if (changed)
            dirty |= DirtyInput;
    }
}

void Device::IASetIndexBuffer(ID3D10Buffer* buffer, DXGI_FORMAT format, UINT offset)
{
    // Unbinding accepts any format; only a buffer paired with a non-index format is refused, and
    // it leaves the previous binding intact.
    if (buffer && !IndexType(format))
        return; // Direct3D drops the call for a format that is not an index format
    const bool changed = Assign(indexBuffer, buffer) || indexFormat != format || indexOffset != offset;
    // With no buffer, the format falls back to the member's default instead of keeping whatever
    // was passed.
    indexFormat = buffer ? format : DXGI_FORMAT_R16_UINT;
    indexOffset = offset;
    if (changed)
        dirty |= DirtyInput;
}

void Device::IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY value)
{
    // No dirty bit: draws read the topology directly each time.
    topology = value;
}

// ---- shader stages -------------------------------------------------------------------------

void Device::VSSetShader(ID3D10VertexShader* shader)
{
    // Resources are marked as well, so the next draw rebinds every stage's constant buffers, views
    // and samplers against the new program set.
    if (Assign(vertexShader, shader))
        dirty |= DirtyPipeline | DirtyResources;
}

void Device::GSSetShader(ID3D10GeometryShader* shader)
{
    if (Assign(geometryShader, shader))
        dirty |= DirtyPipeline | DirtyResources;
}

void Device::PSSetShader(ID3D10PixelShader* shader)
{
    if (Assign(pixelShader, shader))
        dirty |= DirtyPipeline | DirtyResources;
}

void Device::SetConstantBuffers(unsigned stage, UINT start, UINT count, ID3D10Buffer* const* buffers)
{
    auto& slots = stages[stage].constantBuffers;
    // Slots.Set's result is taken as whether that slot changed, so rebinding identical buffers
    // leaves dirty untouched.
    for (UINT i = 0; i < count && start + i < slots.size(); ++i)
        if (slots.Set(start + i, static_cast<Buffer*>(buffers ? buffers[i] : nullptr)))
            dirty |= DirtyResources;
}

void Device::SetShaderResources(unsigned stage, UINT start, UINT count,
                                ID3D10ShaderResourceView* const* views)
{
    auto& slots = stages[stage].views;
    for (UINT i = 0; i < count && start + i < slots.size(); ++i)
        if (slots.Set(start + i, static_cast<ShaderResourceView*>(views ? views[i] : nullptr)))
            dirty |= DirtyResources;
}

void Device::SetSamplers(unsigned stage, UINT start, UINT count, ID3D10SamplerState* const* samplers)
{
    auto& slots = stages[stage].samplers;
    for (UINT i = 0; i < count && start + i < slots.size(); ++i)
        if (slots.Set(start + i, static_cast<SamplerState*>(samplers ? samplers[i] : nullptr)))
            dirty |= DirtyResources;
}

void Device::VSSetConstantBuffers(UINT s, UINT n, ID3D10Buffer* const* b)
{
    SetConstantBuffers(VertexStage, s, n, b);
}
void Device::GSSetConstantBuffers(UINT s, UINT n, ID3D10Buffer* const* b)
{
    SetConstantBuffers(GeometryStage, s, n, b);
}
void Device::PSSetConstantBuffers(UINT s, UINT n, ID3D10Buffer* const* b)
{
    SetConstantBuffers(PixelStage, s, n, b);
}

void Device::VSSetShaderResources(UINT s, UINT n, ID3D10ShaderResourceView* const* v)
{
    SetShaderResources(VertexStage, s, n, v);
}
void Device::GSSetShaderResources(UINT s, UINT n, ID3D10ShaderResourceView* const* v)
{
    SetShaderResources(GeometryStage, s, n, v);
}
void Device::PSSetShaderResources(UINT s, UINT n, ID3D10ShaderResourceView* const* v)
{
    SetShaderResources(PixelStage, s, n, v);
}

void Device::VSSetSamplers(UINT s, UINT n, ID3D10SamplerState* const* p)
{
    SetSamplers(VertexStage, s, n, p);
}
void Device::GSSetSamplers(UINT s, UINT n, ID3D10SamplerState* const* p)
{
    SetSamplers(GeometryStage, s, n, p);
}
void Device::PSSetSamplers(UINT s, UINT n, ID3D10SamplerState* const* p)
{
    SetSamplers(PixelStage, s, n, p);
}

// ---- stream output, rasterizer, output merger ----------------------------------------------

void Device::SOSetTargets(UINT count, ID3D10Buffer* const* targets, const UINT* offsets)
{
    // Walks every stream output slot, not just count: with count 1, slots 1 and up are unbound and
    // their offsets reset to 0.
    for (UINT i = 0; i < streamOutput.size(); ++i)
    {
        StreamOutputBinding& binding = streamOutput[i];
        // An offset of -1 appends behind what the buffer's last stream output wrote.
        const bool append = i < count && offsets && offsets[i] == ~0u;
        // Appending stores offset 0, so switching between append and offset 0 on the same buffer
        // does not by itself mark the pipeline.
        const UINT offset = (i < count && offsets && !append) ? offsets[i] : 0;
        bool changed = Assign(binding.buffer, (i < count && targets) ? targets[i] : nullptr);
        changed |= binding.offset != offset;
        binding.offset = offset;
        binding.append = append;
        if (changed)
            dirty |= DirtyPipeline;
    }
}

void Device::RSSetState(ID3D10RasterizerState* state)
{
    if (Assign(rasterizerState, state))
        dirty |= DirtyRasterizer;
}

void Device::RSSetViewports(UINT count, const D3D10_VIEWPORT* viewports)
{
    // A zero count or null array keeps the previous viewport and marks nothing.
    if (count == 0 || !viewports)
        return;
    viewport = viewports[0];
    dirty |= DirtyViewport;
}

void Device::OMSetRenderTargets(UINT count, ID3D10RenderTargetView* const* targets,
                                ID3D10DepthStencilView* depth)
{
    bool changed = Assign(depthView, depth);
    // Every slot is set, so targets at or beyond count are unbound; passing count 0 unbinds all
    // color targets.
    for (UINT i = 0; i < renderTargets.size(); ++i)
        changed |= renderTargets.Set(
            i, static_cast<RenderTargetView*>((i < count && targets) ? targets[i] : nullptr));
    // A texture bound as a target reads as unbound: the resources must be looked at again.
    if (changed)
        dirty |= DirtyTargets | DirtyResources;
}

void Device::OMSetBlendState(ID3D10BlendState* state, const FLOAT factor[4], UINT)
{
    bool changed = Assign(blendState, state);
    // A null factor means all ones, the value ClearState restores.
    const std::array<float, 4> wanted = factor
                                            ? std::array<float, 4>{factor[0], factor[1], factor[2], factor[3]}
                                            : std::array<float, 4>{1, 1, 1, 1};
    changed |= wanted != blendFactor;
    blendFactor = wanted;
    if (changed)
        dirty |= DirtyBlend;
}

void Device::OMSetDepthStencilState(ID3D10DepthStencilState* state, UINT)
{
    if (Assign(depthStencilState, state))
        dirty |= DirtyDepth;
}

// Everything bound is released and dirty set to DirtyAll, so the next draw reapplies the whole
// state; the device's default objects and caches are left as they are.
void Device::ClearState()
{
    inputLayout = {};
    for (auto& binding : vertexBuffers)
        binding = {};
    indexBuffer = {};
    topology = D3D10_PRIMITIVE_TOPOLOGY_UNDEFINED;
    vertexShader = {};
    geometryShader = {};
    pixelShader = {};
    for (auto& stage : stages)
    {
        stage.constantBuffers.Clear();
        stage.views.Clear();
        stage.samplers.Clear();
    }
    for (auto& binding : streamOutput)
        binding = {};
    rasterizerState = {};
    viewport = {};
    renderTargets.Clear();
    depthView = {};
    blendState = {};
    blendFactor = {1, 1, 1, 1};
    depthStencilState = {};
    dirty = DirtyAll;
}

} // namespace D3D10GL
