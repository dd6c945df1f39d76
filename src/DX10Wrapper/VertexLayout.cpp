/*
 * Keeps a mesh's input elements and the Direct3D input layouts made from them, one for each shader
 * address, created on first Apply. Programs are also tracked by code generation, so a layout made
 * for vertex code that was since replaced is released and made again. Stand-alone vertex shaders
 * are matched by address alone. Elements hold only a pointer to their semantic name, so the layout
 * owns a copy of each name.
 */
#include "DX10Wrapper/VertexLayout.h"

#include "DX10Wrapper/Program.h"
#include "DX10Wrapper/VertexShader.h"

#include <Vesk/Exception.h>

namespace DX10Wrapper
{

VertexLayout::~VertexLayout()
{
    // Releases every layout made for any shader; the walk ends when the index goes negative.
    for (int i = inputLayouts.Begin(); i >= 0; i = inputLayouts.Next(i))
        inputLayouts.GetValue(i)->Release();
    for (Vesk::String* name : semanticNames)
        delete name;
}

void VertexLayout::AddElement(const Vesk::String& semantic, int semanticIndex, DXGI_FORMAT format, int slot,
                              int alignedByteOffset)
{
    Add(semantic, semanticIndex, format, slot, alignedByteOffset, D3D10_INPUT_PER_VERTEX_DATA, 0);
}

void VertexLayout::AddInstanceElement(const Vesk::String& semantic, int semanticIndex, DXGI_FORMAT format,
                                      int slot, int alignedByteOffset, int stepRate)
{
    Add(semantic, semanticIndex, format, slot, alignedByteOffset, D3D10_INPUT_PER_INSTANCE_DATA, stepRate);
}

void VertexLayout::Add(const Vesk::String& semantic, int semanticIndex, DXGI_FORMAT format, int slot,
                       int alignedByteOffset, D3D10_INPUT_CLASSIFICATION slotClass, int stepRate)
{
    const D3D10_INPUT_ELEMENT_DESC desc{nullptr, static_cast<UINT>(semanticIndex), format, static_cast<UINT>(slot),
                                        static_cast<UINT>(alignedByteOffset), slotClass, static_cast<UINT>(stepRate)};
    // An element given again (an effect built anew over a model the proxy keeps) replaces the old:
    // a layout names each semantic once.
    for (D3D10_INPUT_ELEMENT_DESC& element : elements)
        if (element.SemanticIndex == desc.SemanticIndex && semantic == element.SemanticName)
        {
            // The new desc has no name, and the stored one already matches, so the old pointer is
            // kept and no copy is added.
            const char* name = element.SemanticName;
            element = desc;
            element.SemanticName = name;
            return;
        }
    // Each name is its own heap string, so its CStr stays put when semanticNames or elements grow.
    Vesk::String* name = new Vesk::String(semantic);
    semanticNames.Add(name);
    elements.Add(desc);
    elements[elements.Count() - 1].SemanticName = name->CStr();
}

void VertexLayout::Apply(Program* program)
{
    // Generation 0 means the program's code was never replaced, so there is no stale layout to
    // look for.
    if (program->generation != 0)
        ForgetReplacedCode(program);
    // This is read after a stale layout is dropped and before one is made, so the program
    // remembers this layout only when a layout is created for it now.
    const bool hadLayout = inputLayouts.ContainsKey(program);
    Apply(program, program->device, program->vertexCode);
    if (!hadLayout)
        program->inputs.Remember(*this);
}

// A layout is matched to a vertex shader's inputs: one made for code that has since been replaced
// is made again.
void VertexLayout::ForgetReplacedCode(Program* program)
{
    unsigned madeFor = 0;
    const bool known = programGenerations.TryGetValue(program, madeFor);
    // For example, a recorded generation of 2 against a current 2 keeps the layout, while a
    // recorded 1 against 2 releases it and records 2.
    if (known && madeFor == program->generation)
        return;
    if (inputLayouts.ContainsKey(program))
        inputLayouts.Remove(program)->Release();
    if (known)
        programGenerations.Remove(program);
    programGenerations.Add(program, program->generation);
}

void VertexLayout::Apply(VertexShader* shader)
{
    Apply(shader, shader->GetDevice(), shader->GetCode());
}

void VertexLayout::Apply(void* shader, ID3D10Device* device, ID3D10Blob* vertexCode)
{
    ID3D10InputLayout* layout = nullptr;
    if (!inputLayouts.TryGetValue(shader, layout))
    {
        if (FAILED(device->CreateInputLayout(elements.data, static_cast<UINT>(elements.Count()),
                                             vertexCode->GetBufferPointer(), vertexCode->GetBufferSize(),
                                             &layout)))
            throw Vesk::Exception(source.Length() ? Vesk::String("Input layout creation failed for ") + source
                                                  : Vesk::String("Input layout creation failed"));
        inputLayouts.Add(shader, layout);
    }
    device->IASetInputLayout(layout);
}

} // namespace DX10Wrapper
