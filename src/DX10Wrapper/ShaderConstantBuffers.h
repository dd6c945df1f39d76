// Everything one compiled shader stage takes as parameters, found by reflecting its code: constant
// buffers with the byte location of each named constant, textures and samplers with their
// registers. Keeps a CPU copy of every constant buffer and uploads a buffer only when it changed.
// Does not complain about names the stage lacks: parameters are set on every stage of a program
// and each stage keeps only what it declares (the setters say whether it did).
#pragma once

#include "d3d10/d3d10.h"

#include <Vesk/Array.h>
#include <Vesk/HashMap.h>
#include <Vesk/List.h>
#include <Vesk/String.h>

namespace DX10Wrapper
{

class ConstantBuffer;
class GraphicsDevice;

struct ShaderResourceBinding
{
    D3D10_SHADER_INPUT_BIND_DESC desc{}; // BindPoint is the texture register
    ID3D10ShaderResourceView* resource = nullptr;
};

struct ShaderSamplerBinding
{
    D3D10_SHADER_INPUT_BIND_DESC desc{}; // BindPoint is the sampler register
    ID3D10SamplerState* sampler = nullptr;
};

class ShaderConstantBuffers
{
public:
    struct Loc
    {
        int buffer = 0; // index into buffers
        int offset = 0; // byte offset of the constant in that buffer
        int size = 0;   // bytes
    };

    // Where one name lands on this stage, found once, so that a set need not look the name up again.
    // Points into the maps, which only reflection fills: valid for the life of this object.
    struct Slot
    {
        const Loc* location = nullptr;
        ShaderResourceBinding* resource = nullptr;
        ShaderSamplerBinding* sampler = nullptr;
    };

    Vesk::Array<ConstantBuffer*> buffers; // in reflection order
    Vesk::Array<bool> dirty;
    // Indexed by register (b#), null where the stage has no buffer: the reflected register decides
    // where a buffer is bound, not its place in the reflection.
    Vesk::Array<ID3D10Buffer*> d3dBuffers;
    Vesk::HashMap<Vesk::String, Loc> locations;
    Vesk::Array<Vesk::List<unsigned char>> shadows; // CPU copies, zero until set
    GraphicsDevice* device = nullptr;
    Vesk::HashMap<Vesk::String, ShaderResourceBinding> resources;
    Vesk::HashMap<Vesk::String, ShaderSamplerBinding> samplers;

    // Null code gives an empty set.
    ShaderConstantBuffers(GraphicsDevice* device, ID3D10Blob* code);
    virtual ~ShaderConstantBuffers();
    ShaderConstantBuffers(const ShaderConstantBuffers&) = delete;
    ShaderConstantBuffers& operator=(const ShaderConstantBuffers&) = delete;

    void Reflect(GraphicsDevice* device, ID3D10Blob* code);

    // count 4-byte values from the named constant's location on; a write longer than the constant
    // is cut off at its end, so that it cannot change its neighbours. Each returns whether the
    // stage declares the name.
    bool SetValue(const Vesk::String& name, int count, const float* values);
    bool SetResource(const Vesk::String& name, ID3D10ShaderResourceView* view);
    bool SetSampler(const Vesk::String& name, ID3D10SamplerState* sampler);

    // Bytes of the named constant, 0 when the stage lacks it: for checking an array's length
    // against what the code writes into it.
    int SizeOf(const Vesk::String& name);

    // The same by a slot found before; an empty slot (a name the stage lacks) sets nothing.
    Slot Find(const Vesk::String& name);
    void SetValue(const Slot& slot, int count, const float* values);
    void SetResource(const Slot& slot, ID3D10ShaderResourceView* view);
    void SetSampler(const Slot& slot, ID3D10SamplerState* sampler);

    // The values, textures and samplers set on another stage, for those of its names this one has
    // too: what a stage made from a changed shader keeps of the old one.
    void TakeValuesFrom(ShaderConstantBuffers& old);

    // stage: 0 vertex, 1 geometry, 2 pixel.
    void Bind(int stage);
    void Unbind(int stage);

private:
    // Returns the buffer's name.
    Vesk::String ReflectConstantBuffer(ID3D10ShaderReflectionConstantBuffer* reflected, int index);
    void PlaceBuffer(int index, UINT bindPoint);
};

} // namespace DX10Wrapper
