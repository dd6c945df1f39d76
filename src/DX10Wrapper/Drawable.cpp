/*
 * Builds one shader pass and drives it. The constructor gives each stage of the program its own
 * reflected parameter set: vertex, pixel, and geometry only when the program has one. The setters
 * write a value into every stage at once. Before each draw and each char* lookup, the drawable
 * checks the program's generation. When the program was replaced, it re-reflects the stages and
 * carries the old values across. Draw binds the mesh, program, stage constants and render state,
 * draws, then unbinds the mesh and the constants.
 */
#include "DX10Wrapper/Drawable.h"

#include "DX10Wrapper/Globals.h"
#include "DX10Wrapper/Program.h"
#include "DX10Wrapper/Proxy.h"

#include <cstring>

namespace DX10Wrapper
{

Drawable::Drawable(GraphicsDevice* device, Program* program, Mesh* mesh)
    : program(program), device(device), mesh(mesh),
      vertexConstants(new ShaderConstantBuffers(device, program->vertexCode)),
      geometryConstants(program->hasGeometryShader ? new ShaderConstantBuffers(device, program->geometryCode)
                                                   : nullptr),
      pixelConstants(new ShaderConstantBuffers(device, program->pixelCode)), renderState(device),
      programGeneration(program->generation)
{
}

// Delegates with a new mesh; ownsMesh is set afterwards so that the destructor deletes only a mesh
// made here.
Drawable::Drawable(GraphicsDevice* device, Program* program) : Drawable(device, program, new Mesh(device))
{
    ownsMesh = true;
}

Drawable::Drawable(const char* programFile, bool geometryShader)
    : Drawable(g_device, g_proxy->GetProgram(programFile, geometryShader))
{
}

Drawable::Drawable(const float rect[4], const Vesk::String& programFile, bool geometryShader)
    : Drawable(programFile.CStr(), geometryShader)
{
    // Runs after delegation, so the mesh and render state already exist.
    FillScreenRectangle(rect);
}

Drawable::~Drawable()
{
    delete vertexConstants;
    delete geometryConstants;
    delete pixelConstants;
    if (ownsMesh)
        delete mesh;
}

void Drawable::FillScreenRectangle(const float rect[4])
{
    // Each vertex is 16 bytes: two floats of position at offset 0, then two of texture coordinate
    // at offset 8.
    mesh->AddVertexElement("Position", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0);
    mesh->AddVertexElement("TexCoord", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 8);
    mesh->topology = D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST;
    // v = 0 at the top (maxY), as the post-processing passes expect.
    const float wholeTexture[4] = {0, 1, 1, 0};
    // Here left=0, bottom=1, right=1 and top=0. For rect {-1,-1,1,1}, the vertex at (-1,1) gets
    // texture coordinate (0,0).
    PlaceScreenRectangle(rect, wholeTexture);
    // A full-screen pass overwrites its targets: no blending on the first two targets, and no
    // depth test or depth writes.
    renderState.blendDesc.BlendEnable[0] = FALSE;
    renderState.blendDesc.BlendEnable[1] = FALSE;
    renderState.depthStencilDesc.DepthEnable = FALSE;
    renderState.depthStencilDesc.DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ZERO;
}

void Drawable::PlaceScreenRectangle(const float rect[4], const float texRect[4])
{
    const float minX = rect[0], minY = rect[1], maxX = rect[2], maxY = rect[3];
    const float left = texRect[0], bottom = texRect[1], right = texRect[2], top = texRect[3];
    // Position, texture coordinate.
    const float vertices[6][4] = {
        {minX, maxY, left, top}, {maxX, maxY, right, top},       {maxX, minY, right, bottom},
        {minX, maxY, left, top}, {maxX, minY, right, bottom}, {minX, minY, left, bottom},
    };
    mesh->SetVertexBuffer(0, vertices, 16, 6);
}

template <class Action> void Drawable::ForEachStage(Action action)
{
    // Stage numbers are fixed: 0 vertex, 1 geometry, 2 pixel. They index NamedSlots::stages and
    // the binding slot passed to Bind and Unbind.
    action(vertexConstants, 0);
    if (geometryConstants)
        action(geometryConstants, 1);
    action(pixelConstants, 2);
}

// Each stage keeps the constants it declares; a name that none declares is the program's to report.
// Constant buffers keep every variable declared, read or not, so such a name is a mistake.
template <class Set> void Drawable::SetOnEveryStage(const Vesk::String& name, Set set)
{
    bool declared = false;
    // Every stage is set even after one has reported the name, so each stage that declares it gets
    // the value.
    ForEachStage([&](ShaderConstantBuffers* stage, int) { declared |= set(*stage); });
    if (!declared)
        program->ReportUndeclared(name);
}

void Drawable::SetFloats(const Vesk::String& name, int count, const float* values)
{
    SetOnEveryStage(name, [&](ShaderConstantBuffers& stage) { return stage.SetValue(name, count, values); });
}

void Drawable::SetFloat(const Vesk::String& name, float value)
{
    SetFloats(name, 1, &value);
}

void Drawable::SetVector2(const Vesk::String& name, const float* v)
{
    SetFloats(name, 2, v);
}

void Drawable::SetVector3(const Vesk::String& name, const float* v)
{
    SetFloats(name, 3, v);
}

void Drawable::SetMatrix(const Vesk::String& name, const float* m)
{
    SetFloats(name, 16, m);
}

// Textures and samplers a shader declares but does not read are dropped by the compiler, as
// Direct3D's is free to do: a name no stage has is no mistake here.
void Drawable::SetTexture(const Vesk::String& name, ID3D10ShaderResourceView* view)
{
    ForEachStage([&](ShaderConstantBuffers* stage, int) { stage->SetResource(name, view); });
}

void Drawable::SetSampler(const Vesk::String& name, ID3D10SamplerState* sampler)
{
    ForEachStage([&](ShaderConstantBuffers* stage, int) { stage->SetSampler(name, sampler); });
}

const Drawable::NamedSlots& Drawable::Slots(const char* name)
{
    // A replaced program clears the slot cache, so lookups made before the check would point into
    // deleted stages.
    if (program->generation != programGeneration)
        ReflectReplacedProgram();
    const auto known = slotIndex.find(name);
    // The key is the text's address. strcmp confirms the same address still holds the same name;
    // if it does not, the entry is looked up again and overwritten.
    if (known != slotIndex.end() && std::strcmp(namedSlots[known->second].name.CStr(), name) == 0)
        return namedSlots[known->second];
    NamedSlots found{Vesk::String(name), {}};
    // found.stages starts value-initialised, so a stage skipped here (no geometry shader) keeps an
    // empty slot.
    ForEachStage([&](ShaderConstantBuffers* stage, int number) { found.stages[number] = stage->Find(found.name); });
    if (known != slotIndex.end())
        return namedSlots[known->second] = found;
    // The index is taken before push_back, so it equals the new element's position.
    slotIndex.emplace(name, namedSlots.size());
    namedSlots.push_back(found);
    return namedSlots.back();
}

void Drawable::SetFloats(const char* name, int count, const float* values)
{
    const NamedSlots& named = Slots(name);
    bool declared = false;
    ForEachStage([&](ShaderConstantBuffers* stage, int number) {
        stage->SetValue(named.stages[number], count, values);
        // A slot whose location is null means that stage does not declare the name.
        declared |= named.stages[number].location != nullptr;
    });
    if (!declared)
        program->ReportUndeclared(named.name);
}

void Drawable::SetFloat(const char* name, float value)
{
    SetFloats(name, 1, &value);
}

void Drawable::SetVector2(const char* name, const float* v)
{
    SetFloats(name, 2, v);
}

void Drawable::SetVector3(const char* name, const float* v)
{
    SetFloats(name, 3, v);
}

void Drawable::SetMatrix(const char* name, const float* m)
{
    SetFloats(name, 16, m);
}

void Drawable::SetTexture(const char* name, ID3D10ShaderResourceView* view)
{
    const NamedSlots& named = Slots(name);
    ForEachStage([&](ShaderConstantBuffers* stage, int number) { stage->SetResource(named.stages[number], view); });
}

void Drawable::SetSampler(const char* name, ID3D10SamplerState* sampler)
{
    const NamedSlots& named = Slots(name);
    ForEachStage([&](ShaderConstantBuffers* stage, int number) { stage->SetSampler(named.stages[number], sampler); });
}

// The program's code was replaced (a shader edited while the demo runs): each stage is reflected
// again and keeps the values, textures and samplers set on it before.
void Drawable::ReflectReplacedProgram()
{
    // Takes the stage pointer by reference so the drawable's own member is replaced. A null stage
    // (no geometry shader) stays null.
    auto reflect = [this](ShaderConstantBuffers*& stage, ID3D10Blob* code)
    {
        if (!stage)
            return;
        ShaderConstantBuffers* fresh = new ShaderConstantBuffers(device, code);
        // Values are copied before the old stage is deleted, since they are read from it.
        fresh->TakeValuesFrom(*stage);
        delete stage;
        stage = fresh;
    };
    reflect(vertexConstants, program->vertexCode);
    reflect(geometryConstants, program->geometryCode);
    reflect(pixelConstants, program->pixelCode);
    programGeneration = program->generation;
    // The slots pointed into the stages just replaced.
    slotIndex.clear();
    namedSlots.clear();
}

void Drawable::Bind(Mesh* m)
{
    // Checked first so that the constants bound below come from the current code.
    if (program->generation != programGeneration)
        ReflectReplacedProgram();
    // The mesh binds before the program, with the program passed in for its layout.
    m->Bind(program);
    program->Bind();
    ForEachStage([](ShaderConstantBuffers* stage, int number) { stage->Bind(number); });
    // Render state comes last, after the program and constants are bound.
    renderState.Apply();
}

void Drawable::Unbind(Mesh* m)
{
    m->Unbind();
    // Only the mesh and the constants are unbound; the program and render state stay set until the
    // next Bind.
    ForEachStage([](ShaderConstantBuffers* stage, int number) { stage->Unbind(number); });
}

void Drawable::Draw(Mesh* m)
{
    // Null means the drawable's own mesh.
    m = m ? m : mesh;
    Bind(m);
    m->Draw();
    Unbind(m);
}

void Drawable::DrawInstanced(Mesh* m)
{
    m = m ? m : mesh;
    Bind(m);
    m->DrawInstanced();
    Unbind(m);
}

} // namespace DX10Wrapper
