// One shader pass, the object every effect draws through: a program, the reflected parameters of
// each of its stages, a render state and a default mesh. Parameters are set by name on all stages
// at once; each stage keeps what it declares, and a constant that no stage declares is reported by
// the program (Program::ReportUndeclared).
// Does not touch render targets or viewports: the caller binds those.
#pragma once

#include "DX10Wrapper/Mesh.h"
#include "DX10Wrapper/RenderState.h"
#include "DX10Wrapper/ShaderConstantBuffers.h"

#include <unordered_map>
#include <vector>

namespace DX10Wrapper
{

class GraphicsDevice;
class Program;

class Drawable
{
public:
    Program* program = nullptr; // shared through the proxy's cache, not owned
    GraphicsDevice* device = nullptr;
    Mesh* mesh = nullptr;
    ShaderConstantBuffers* vertexConstants = nullptr;
    ShaderConstantBuffers* geometryConstants = nullptr; // only with a geometry shader
    ShaderConstantBuffers* pixelConstants = nullptr;
    RenderState renderState;

    // With a new empty mesh of its own.
    Drawable(GraphicsDevice* device, Program* program);
    // Drawing the given mesh, which the caller keeps (drawable scenes share their meshes so).
    Drawable(GraphicsDevice* device, Program* program, Mesh* mesh);
    // The program from g_proxy, on g_device.
    Drawable(const char* programFile, bool geometryShader);
    // A screen rectangle (minX, minY, maxX, maxY in clip space) whose texture coordinate (0, 0) is
    // at the top left.
    Drawable(const float rect[4], const Vesk::String& programFile, bool geometryShader);
    ~Drawable();
    Drawable(const Drawable&) = delete;
    Drawable& operator=(const Drawable&) = delete;

    void SetFloats(const Vesk::String& name, int count, const float* values);
    void SetFloat(const Vesk::String& name, float value);
    void SetVector2(const Vesk::String& name, const float* v);
    void SetVector3(const Vesk::String& name, const float* v);
    void SetMatrix(const Vesk::String& name, const float* m);
    void SetTexture(const Vesk::String& name, ID3D10ShaderResourceView* view);
    void SetSampler(const Vesk::String& name, ID3D10SamplerState* sampler);

    // The same by a name's text as effects write it, a literal set every frame: each stage looks the
    // name up once, at its first set, and later sets go straight to the value (no String is made).
    void SetFloats(const char* name, int count, const float* values);
    void SetFloat(const char* name, float value);
    void SetVector2(const char* name, const float* v);
    void SetVector3(const char* name, const float* v);
    void SetMatrix(const char* name, const float* m);
    void SetTexture(const char* name, ID3D10ShaderResourceView* view);
    void SetSampler(const char* name, ID3D10SamplerState* sampler);

    // Moves a screen rectangle (as the constructor's) to rect, with texture coordinates texRect:
    // (u at minX, v at minY, u at maxX, v at maxY). A pass that touches only part of the screen
    // draws only that part.
    void PlaceScreenRectangle(const float rect[4], const float texRect[4]);

    // Null draws the drawable's own mesh.
    void Draw(Mesh* mesh = nullptr);
    void DrawInstanced(Mesh* mesh = nullptr);

private:
    template <class Action> void ForEachStage(Action action);
    template <class Set> void SetOnEveryStage(const Vesk::String& name, Set set);
    void Bind(Mesh* m);
    void Unbind(Mesh* m);
    void FillScreenRectangle(const float rect[4]);
    void ReflectReplacedProgram();

    // A name's slot on each stage (by stage number), kept with a copy of the text so that an address
    // that later holds another name is noticed.
    struct NamedSlots
    {
        Vesk::String name;
        ShaderConstantBuffers::Slot stages[3];
    };
    const NamedSlots& Slots(const char* name);

    bool ownsMesh = false;
    unsigned programGeneration = 0; // of the code the stages were reflected from
    std::unordered_map<const char*, std::size_t> slotIndex; // by the address of the name's text, into namedSlots
    std::vector<NamedSlots> namedSlots;
};

} // namespace DX10Wrapper

using DX10Wrapper::Drawable;
