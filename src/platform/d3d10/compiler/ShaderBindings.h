// How Direct3D registers and semantics are numbered in our SPIR-V and GL programs.
// Registers b#, t# and s# share one binding space in SPIR-V, each kind from its own base, so a
// binding tells both the kind and the register. Varyings between stages are located by
// semantic through one table for the whole process, so that separately built programs agree.
// Does not: look at GL limits (a program that needs more locations than GL has fails to link).
#pragma once

#include <string>
#include <string_view>

namespace D3D10GL
{

constexpr unsigned ConstantBufferBindingBase = 0;
constexpr unsigned TextureBindingBase = 256;
constexpr unsigned SamplerBindingBase = 512;
constexpr unsigned RegisterCount = 256; // per kind

struct Semantic
{
    std::string name; // upper case, without the trailing index
    unsigned index = 0;
};

// "TEXCOORD12" -> {"TEXCOORD", 12}; names are made upper case (Direct3D ignores their case).
Semantic SplitSemantic(std::string_view semantic);

// The first of `count` consecutive varying locations for semantic name and index (a matrix
// varying spans one location per row). Locations are handed out in the order semantics are
// first seen and never change. False with *error when the semantic's rows were placed apart.
bool VaryingLocation(const Semantic& semantic, unsigned count, unsigned* location, std::string* error);

} // namespace D3D10GL
