// The elements of one mesh's vertices, and one Direct3D input layout per shader the mesh is drawn
// with (made on the first draw with that shader, then only looked up).
// Does not notice elements added after the first draw: add them all before drawing.
#pragma once

#include "d3d10/d3d10.h"

#include <Vesk/Array.h>
#include <Vesk/HashMap.h>
#include <Vesk/String.h>

namespace DX10Wrapper
{

class Program;
class VertexShader;

class VertexLayout
{
public:
    // Owned copies: each element's SemanticName points into one of them.
    Vesk::Array<Vesk::String*> semanticNames;
    Vesk::Array<D3D10_INPUT_ELEMENT_DESC> elements;
    // Keyed by the address of the program or stand-alone vertex shader.
    Vesk::HashMap<void*, ID3D10InputLayout*> inputLayouts;
    // The code generation each program's layout was made for, once a program's code was replaced.
    Vesk::HashMap<void*, unsigned> programGenerations;
    // The model file the elements were read from, named in the creation error ("" when made in code).
    Vesk::String source;

    VertexLayout() = default;
    ~VertexLayout();
    VertexLayout(const VertexLayout&) = delete;
    VertexLayout& operator=(const VertexLayout&) = delete;

    void AddElement(const Vesk::String& semantic, int semanticIndex, DXGI_FORMAT format, int slot,
                    int alignedByteOffset);
    void AddInstanceElement(const Vesk::String& semantic, int semanticIndex, DXGI_FORMAT format, int slot,
                            int alignedByteOffset, int stepRate);

    // Sets the input layout for this shader, creating it on first use; throws "Input layout creation
    // failed" (followed by " for " and the source when there is one) when the elements do not
    // satisfy the shader's input signature or address what the device cannot.
    void Apply(Program* program);
    void Apply(VertexShader* shader);
    void Apply(void* shader, ID3D10Device* device, ID3D10Blob* vertexCode);

private:
    void ForgetReplacedCode(Program* program);
    void Add(const Vesk::String& semantic, int semanticIndex, DXGI_FORMAT format, int slot,
             int alignedByteOffset, D3D10_INPUT_CLASSIFICATION slotClass, int stepRate);
};

} // namespace DX10Wrapper

using DX10Wrapper::VertexLayout;
