// Everything one compiled shader stage takes as parameters, found by reflecting its code: constant
// buffers with the byte location of each named constant, textures and samplers with their
// registers. Keeps a CPU copy of every constant buffer and uploads a buffer only when it changed.
// Does not complain about names the stage lacks: parameters are set on every stage of a program
// and each stage keeps only what it declares.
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

    Vesk::Array<ConstantBuffer*> buffers; // index = the shader's constant-buffer register
    Vesk::Array<bool> dirty;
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

    // count 4-byte values from the named constant's location on; a write that would run past the
    // end of its buffer is cut off at the end.
    void SetValue(const Vesk::String& name, int count, const float* values);
    void SetResource(const Vesk::String& name, ID3D10ShaderResourceView* view);
    void SetSampler(const Vesk::String& name, ID3D10SamplerState* sampler);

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
    void ReflectConstantBuffer(ID3D10ShaderReflectionConstantBuffer* reflected, int index);
};

} // namespace DX10Wrapper
