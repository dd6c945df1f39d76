// A SPIR-V module's words seen as instructions, for the passes that rewrite the compiler's output
// before it is translated to GLSL (ShaderIntegerConstants, ShaderDynamicComponents).
// Does not: parse operands; each pass reads what it needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace D3D10GL
{

struct SpirvInstruction
{
    std::size_t at;      // index of its first word
    std::uint32_t op;    // opcode
    std::uint32_t count; // words, its first included
};

// The instructions after the module's five-word header; false for a malformed stream.
inline bool SplitInstructions(const std::vector<std::uint32_t>& words, std::vector<SpirvInstruction>* out)
{
    constexpr std::size_t headerWords = 5;
    for (std::size_t at = headerWords; at < words.size();)
    {
        const SpirvInstruction i{at, words[at] & 0xffff, words[at] >> 16};
        if (i.count == 0 || at + i.count > words.size())
            return false;
        out->push_back(i);
        at += i.count;
    }
    return true;
}

} // namespace D3D10GL
