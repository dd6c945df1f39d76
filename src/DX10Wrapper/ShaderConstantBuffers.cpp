/*
 * Keeps a CPU copy of every constant buffer a compiled shader declares, found by reflection, along
 * with its texture and sampler bindings, and binds them to the vertex, geometry or pixel stage.
 * Values are written by name into the CPU copies, which are then marked dirty. Bind uploads only
 * the dirty buffers, then sets buffers, views and samplers at their reflected registers, and
 * Unbind clears the same registers. TakeValuesFrom carries values and bindings over from an older
 * instance across a recompile.
 */
#include "DX10Wrapper/ShaderConstantBuffers.h"

#include "DX10Wrapper/ConstantBuffer.h"
#include "DX10Wrapper/GraphicsDevice.h"

#include <algorithm>
#include <cstring>

namespace DX10Wrapper
{

namespace
{

// The three per-stage binding calls of the device, indexed by stage number.
struct StageCalls
{
    void (ID3D10Device::*setConstantBuffers)(UINT, UINT, ID3D10Buffer* const*);
    void (ID3D10Device::*setShaderResources)(UINT, UINT, ID3D10ShaderResourceView* const*);
    void (ID3D10Device::*setSamplers)(UINT, UINT, ID3D10SamplerState* const*);
};

// Pointers to members let one Bind and one Unbind serve every stage: stage 0 is the vertex shader,
// 1 the geometry shader and 2 the pixel shader.
constexpr StageCalls stageCalls[3] = {
    {&ID3D10Device::VSSetConstantBuffers, &ID3D10Device::VSSetShaderResources, &ID3D10Device::VSSetSamplers},
    {&ID3D10Device::GSSetConstantBuffers, &ID3D10Device::GSSetShaderResources, &ID3D10Device::GSSetSamplers},
    {&ID3D10Device::PSSetConstantBuffers, &ID3D10Device::PSSetShaderResources, &ID3D10Device::PSSetSamplers},
};

} // namespace

ShaderConstantBuffers::ShaderConstantBuffers(GraphicsDevice* device, ID3D10Blob* code) : device(device)
{
    Reflect(device, code);
}

ShaderConstantBuffers::~ShaderConstantBuffers()
{
    for (ConstantBuffer* buffer : buffers)
        delete buffer;
}

void ShaderConstantBuffers::Reflect(GraphicsDevice* graphics, ID3D10Blob* code)
{
    device = graphics;
    // Null code or a failed reflection leaves an instance with no buffers and no bindings, so
    // every setter then finds nothing.
    if (!code)
        return;
    ID3D10ShaderReflection* reflection = nullptr;
    if (FAILED(D3D10ReflectShader(code->GetBufferPointer(), code->GetBufferSize(), &reflection)))
        return;
    D3D10_SHADER_DESC shader{};
    reflection->GetDesc(&shader);
    Vesk::Array<Vesk::String> bufferNames;
    // Buffer b, created by ReflectConstantBuffer, sits at index b of both buffers and bufferNames
    // when buffers was empty beforehand, as it is when called from the constructor.
    for (UINT b = 0; b < shader.ConstantBuffers; ++b)
        bufferNames.Add(ReflectConstantBuffer(reflection->GetConstantBufferByIndex(b), static_cast<int>(b)));
    for (UINT r = 0; r < shader.BoundResources; ++r)
    {
        D3D10_SHADER_INPUT_BIND_DESC desc{};
        reflection->GetResourceBindingDesc(r, &desc);
        Vesk::String name(desc.Name);
        // Buffers are matched to their register by name through the binding list, since reflection
        // lists buffers and bindings apart.
        if (desc.Type == D3D10_SIT_CBUFFER)
            for (int b = 0; b < bufferNames.Count(); ++b)
                if (bufferNames[b] == name)
                    PlaceBuffer(b, desc.BindPoint);
        desc.Name = nullptr; // it points into the reflection, which is released below
        // Bindings start with no view or sampler; until one is set, Bind puts null at that
        // register.
        if (desc.Type == D3D10_SIT_SAMPLER)
            samplers.Add(name, ShaderSamplerBinding{desc, nullptr});
        else if (desc.Type == D3D10_SIT_TEXTURE)
            resources.Add(name, ShaderResourceBinding{desc, nullptr});
    }
    reflection->Release();
}

// A register past the last slot cannot be bound; no device makes a shader that reads one.
void ShaderConstantBuffers::PlaceBuffer(int index, UINT bindPoint)
{
    if (bindPoint >= D3D10_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT)
        return;
    const int slot = static_cast<int>(bindPoint);
    // Slots below the highest register used stay null; for example, buffers at registers 0 and 3
    // leave null entries at 1 and 2.
    while (d3dBuffers.Count() <= slot)
        d3dBuffers.Add(nullptr);
    d3dBuffers[slot] = buffers[index]->buffer;
}

Vesk::String ShaderConstantBuffers::ReflectConstantBuffer(ID3D10ShaderReflectionConstantBuffer* reflected,
                                                          int index)
{
    D3D10_SHADER_BUFFER_DESC desc{};
    reflected->GetDesc(&desc);
    Vesk::List<unsigned char> shadow;
    // The CPU copy is zero-filled to the reflected size; a buffer of size 0 gets an empty copy.
    shadow.Resize(static_cast<int>(desc.Size));
    if (desc.Size)
        std::memset(shadow.Data(), 0, desc.Size);
    // The GPU copy starts as the CPU copy does, so a value equal to the zeros needs no upload.
    ConstantBuffer* buffer = new ConstantBuffer(device, shadow.Data(), static_cast<int>(desc.Size));
    buffers.Add(buffer);
    dirty.Add(false);
    shadows.Add(shadow);
    for (UINT v = 0; v < desc.Variables; ++v)
    {
        D3D10_SHADER_VARIABLE_DESC variable{};
        reflected->GetVariableByIndex(v)->GetDesc(&variable);
        // Each variable maps its name to the index of its buffer and to its byte offset and byte
        // size within it.
        locations.Add(variable.Name,
                      Loc{index, static_cast<int>(variable.StartOffset), static_cast<int>(variable.Size)});
    }
    return desc.Name;
}

// The result says whether the name is a constant; a name unknown as a value is ignored without
// error.
bool ShaderConstantBuffers::SetValue(const Vesk::String& name, int count, const float* values)
{
    const Slot slot = Find(name);
    SetValue(slot, count, values);
    return slot.location != nullptr;
}

bool ShaderConstantBuffers::SetResource(const Vesk::String& name, ID3D10ShaderResourceView* view)
{
    const Slot slot = Find(name);
    SetResource(slot, view);
    return slot.resource != nullptr;
}

bool ShaderConstantBuffers::SetSampler(const Vesk::String& name, ID3D10SamplerState* sampler)
{
    const Slot slot = Find(name);
    SetSampler(slot, sampler);
    return slot.sampler != nullptr;
}

int ShaderConstantBuffers::SizeOf(const Vesk::String& name)
{
    Loc loc;
    return locations.TryGetValue(name, loc) ? loc.size : 0;
}

ShaderConstantBuffers::Slot ShaderConstantBuffers::Find(const Vesk::String& name)
{
    Slot slot;
    // A name can be a value, a texture and a sampler at once; each pointer is looked up and set
    // independently.
    if (locations.ContainsKey(name))
        slot.location = &locations[name];
    if (resources.ContainsKey(name))
        slot.resource = &resources[name];
    if (samplers.ContainsKey(name))
        slot.sampler = &samplers[name];
    return slot;
}

void ShaderConstantBuffers::SetValue(const Slot& slot, int count, const float* values)
{
    if (!slot.location)
        return;
    const Loc& loc = *slot.location;
    Vesk::List<unsigned char>& shadow = shadows[loc.buffer];
    // The write is clamped to what was given, what the variable holds and what the buffer has
    // left: 3 floats (12 bytes) into a 16-byte variable write 12 bytes.
    int bytes = std::min({count * 4, loc.size, shadow.Count() - loc.offset});
    if (bytes <= 0)
        return;
    // Effects set most parameters every frame to the same value: only a real change costs an upload.
    unsigned char* target = shadow.Data() + loc.offset;
    if (std::memcmp(target, values, static_cast<size_t>(bytes)) == 0)
        return;
    std::memcpy(target, values, static_cast<size_t>(bytes));
    dirty[loc.buffer] = true;
}

void ShaderConstantBuffers::SetResource(const Slot& slot, ID3D10ShaderResourceView* view)
{
    if (slot.resource)
        slot.resource->resource = view;
}

void ShaderConstantBuffers::SetSampler(const Slot& slot, ID3D10SamplerState* sampler)
{
    if (slot.sampler)
        slot.sampler->sampler = sampler;
}

void ShaderConstantBuffers::TakeValuesFrom(ShaderConstantBuffers& old)
{
    for (int i = locations.Begin(); i >= 0; i = locations.Next(i))
    {
        Loc from;
        if (!old.locations.TryGetValue(locations.GetKey(i), from))
            continue;
        const Loc& to = locations.GetValue(i);
        // The smaller of the two sizes is copied, so a variable that grew keeps zeros in its new
        // tail and one that shrank takes only its leading bytes.
        std::memcpy(shadows[to.buffer].Data() + to.offset, old.shadows[from.buffer].Data() + from.offset,
                    static_cast<size_t>(std::min(from.size, to.size)));
        // Marking the buffer dirty makes the next Bind upload the carried values.
        dirty[to.buffer] = true;
    }
    for (int i = resources.Begin(); i >= 0; i = resources.Next(i))
    {
        ShaderResourceBinding binding;
        if (old.resources.TryGetValue(resources.GetKey(i), binding))
            resources.GetValue(i).resource = binding.resource;
    }
    for (int i = samplers.Begin(); i >= 0; i = samplers.Next(i))
    {
        ShaderSamplerBinding binding;
        if (old.samplers.TryGetValue(samplers.GetKey(i), binding))
            samplers.GetValue(i).sampler = binding.sampler;
    }
}

void ShaderConstantBuffers::Bind(int stage)
{
    // Uploads happen here, just before binding, so many SetValue calls in a frame cost at most one
    // upload per buffer.
    for (int b = 0; b < buffers.Count(); ++b)
        if (dirty[b])
        {
            buffers[b]->Update(shadows[b].Data());
            dirty[b] = false;
        }
    ID3D10Device* d3d = device->GetDevice();
    // All constant buffer slots from 0 up to the highest used are set in one call, null gaps
    // included.
    const StageCalls& calls = stageCalls[stage];
    (d3d->*calls.setConstantBuffers)(0, static_cast<UINT>(d3dBuffers.Count()), d3dBuffers.data);
    for (int i = resources.Begin(); i >= 0; i = resources.Next(i))
    {
        ShaderResourceBinding& binding = resources.GetValue(i);
        (d3d->*calls.setShaderResources)(binding.desc.BindPoint, 1, &binding.resource);
    }
    for (int i = samplers.Begin(); i >= 0; i = samplers.Next(i))
    {
        ShaderSamplerBinding& binding = samplers.GetValue(i);
        (d3d->*calls.setSamplers)(binding.desc.BindPoint, 1, &binding.sampler);
    }
}

void ShaderConstantBuffers::Unbind(int stage)
{
    ID3D10Device* d3d = device->GetDevice();
    const StageCalls& calls = stageCalls[stage];
    // A zero-filled array long enough for every slot, since d3dBuffers never grows past the slot
    // count.
    static ID3D10Buffer* const noBuffers[D3D10_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT] = {};
    if (d3dBuffers.Count())
        (d3d->*calls.setConstantBuffers)(0, static_cast<UINT>(d3dBuffers.Count()), noBuffers);
    // Only the registers this shader uses are cleared; others are left as they are.
    ID3D10ShaderResourceView* noView = nullptr;
    for (int i = resources.Begin(); i >= 0; i = resources.Next(i))
        (d3d->*calls.setShaderResources)(resources.GetValue(i).desc.BindPoint, 1, &noView);
    ID3D10SamplerState* noSampler = nullptr;
    for (int i = samplers.Begin(); i >= 0; i = samplers.Next(i))
        (d3d->*calls.setSamplers)(samplers.GetValue(i).desc.BindPoint, 1, &noSampler);
}

} // namespace DX10Wrapper
