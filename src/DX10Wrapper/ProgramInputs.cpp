/*
 * Keeps, per program, a list of vertex-element sets with no duplicates, each copied out of a
 * VertexLayout with its semantic names held as owned strings. It later tries each set against new
 * vertex code by building a throwaway input layout. Remember adds to the list; Misfit reads it and
 * stops at the first set the device refuses.
 */
#include "DX10Wrapper/ProgramInputs.h"

#include "DX10Wrapper/VertexLayout.h"

namespace DX10Wrapper
{

ProgramInputs::Use ProgramInputs::Copy(const VertexLayout& layout)
{
    Use use;
    use.source = layout.source.CStr();
    for (const D3D10_INPUT_ELEMENT_DESC& element : layout.elements)
    {
        use.names.emplace_back(element.SemanticName);
        use.elements.push_back(element);
        // This is cleared so the copy holds no pointer into the layout's own strings; Misfit
        // points it at names again.
        use.elements.back().SemanticName = nullptr;
    }
    return use;
}

bool ProgramInputs::Same(const Use& a, const Use& b)
{
    // Semantic names are compared through names, so the pointer fields are left out of the element
    // comparison.
    if (a.names != b.names || a.elements.size() != b.elements.size())
        return false;
    for (std::size_t i = 0; i < a.elements.size(); ++i)
    {
        const D3D10_INPUT_ELEMENT_DESC& x = a.elements[i];
        const D3D10_INPUT_ELEMENT_DESC& y = b.elements[i];
        if (x.SemanticIndex != y.SemanticIndex || x.Format != y.Format || x.InputSlot != y.InputSlot ||
            x.AlignedByteOffset != y.AlignedByteOffset || x.InputSlotClass != y.InputSlotClass ||
            x.InstanceDataStepRate != y.InstanceDataStepRate)
            return false;
    }
    return true;
}

void ProgramInputs::Remember(const VertexLayout& layout)
{
    Use use = Copy(layout);
    for (const Use& known : uses)
        if (Same(known, use))
            return;
    uses.push_back(std::move(use));
}

Vesk::String ProgramInputs::Misfit(ID3D10Device* device, ID3D10Blob* vertexCode) const
{
    for (const Use& use : uses)
    {
        std::vector<D3D10_INPUT_ELEMENT_DESC> elements = use.elements;
        for (std::size_t i = 0; i < elements.size(); ++i)
            elements[i].SemanticName = use.names[i].c_str();
        ID3D10InputLayout* layout = nullptr;
        if (FAILED(device->CreateInputLayout(elements.data(), UINT(elements.size()), vertexCode->GetBufferPointer(),
                                             vertexCode->GetBufferSize(), &layout)))
            return use.source.empty() ? Vesk::String("the vertex shader's inputs no longer fit a mesh it draws")
                                      : Vesk::String("the vertex shader's inputs no longer fit the mesh of ") +
                                            use.source.c_str();
        layout->Release();
    }
    return Vesk::String();
}

} // namespace DX10Wrapper
