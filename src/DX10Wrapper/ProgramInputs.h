// What a program's vertex shader has been fed: the vertex elements of every mesh an input layout
// was made from for it. Code compiled again while the demo runs is checked against them before it
// takes the program's place, so an edit that no longer fits a mesh (a vertex input renamed) is
// refused while the old code, and every layout made for it, still stands.
// Does not know meshes that were never drawn with the program: a layout is made at a mesh's
// first draw.
#pragma once

#include "d3d10/d3d10.h"

#include <Vesk/String.h>

#include <string>
#include <vector>

namespace DX10Wrapper
{

class VertexLayout;

class ProgramInputs
{
public:
    // Called once a layout was made from these elements for the program; the same elements are kept once.
    void Remember(const VertexLayout& layout);
    // "" when every remembered set of elements makes an input layout with this vertex code; otherwise
    // which mesh it does not fit.
    Vesk::String Misfit(ID3D10Device* device, ID3D10Blob* vertexCode) const;

private:
    struct Use
    {
        std::string source; // the model file the elements came from, "" when made in code
        std::vector<std::string> names;
        std::vector<D3D10_INPUT_ELEMENT_DESC> elements; // SemanticName set from names when used
    };

    static Use Copy(const VertexLayout& layout);
    static bool Same(const Use& a, const Use& b);

    std::vector<Use> uses;
};

} // namespace DX10Wrapper
