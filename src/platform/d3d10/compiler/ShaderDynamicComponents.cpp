// Dynamic components of constant-buffer vectors as whole-vector loads (see ShaderDynamicComponents.h).
#include "ShaderDynamicComponents.h"
#include "SpirvInstructions.h"

#include <spirv_cross/spirv.h>

#include <map>
#include <set>
#include <unordered_map>

namespace D3D10GL
{

namespace
{

using Instruction = SpirvInstruction;

bool IsChain(std::uint32_t op)
{
    return op == SpvOpAccessChain || op == SpvOpInBoundsAccessChain;
}

// Rewrites the caller's SPIR-V in place. Read indexes the module, FindChains picks the access
// chains to shorten, and Rewrite builds a new word stream and swaps it in.
class DynamicComponents
{
public:
    explicit DynamicComponents(std::vector<std::uint32_t>* spirv) : words(*spirv) {}

    void Run()
    {
        // A module that cannot be split, or that has no OpFunction, is left untouched.
        if (!Read())
            return;
        FindChains();
        if (!chains.empty())
            Rewrite();
    }

private:
    // The vector type the chain now points to, the component type its loads still yield, and the
    // Uniform pointer-to-vector type that becomes the chain's new result type.
    struct Chain
    {
        std::uint32_t vectorType;
        std::uint32_t componentType;
        std::uint32_t vectorPointer = 0;
    };

    // Reads word n of the instruction, giving 0 for a word past its end.
    std::uint32_t Operand(const Instruction& i, std::uint32_t n) const
    {
        return n < i.count ? words[i.at + n] : 0u;
    }
    const Instruction* Definition(std::uint32_t id) const
    {
        auto found = definitions.find(id);
        return found == definitions.end() ? nullptr : &instructions[found->second];
    }

    bool Read();
    bool VectorEndOf(const Instruction& chain, Chain* found) const;
    void FindChains();
    std::uint32_t VectorPointer(std::uint32_t vectorType);
    void Rewrite();

    std::vector<std::uint32_t>& words;
    std::vector<Instruction> instructions;
    std::unordered_map<std::uint32_t, std::size_t> definitions; // result id -> instruction index
    std::unordered_map<std::uint32_t, std::uint32_t> constants;
    std::set<std::uint32_t> uniformVariables;
    std::size_t firstFunction = 0;

    std::map<std::uint32_t, Chain> chains; // access chain id -> what it now points to
    std::map<std::uint32_t, std::uint32_t> vectorPointers;
    std::vector<std::vector<std::uint32_t>> newTypes;
};

bool DynamicComponents::Read()
{
    if (!SplitInstructions(words, &instructions))
        return false;
    for (std::size_t index = 0; index < instructions.size(); ++index)
    {
        const Instruction& i = instructions[index];
        // The result id is word 2 for constants and variables and word 1 for types. A variable's
        // storage class is word 3.
        if (i.op == SpvOpConstant)
            constants[Operand(i, 2)] = Operand(i, 3);
        else if (i.op == SpvOpVariable && Operand(i, 3) == SpvStorageClassUniform)
            uniformVariables.insert(Operand(i, 2));
        else if (i.op == SpvOpFunction && !firstFunction)
            firstFunction = index;
        if (i.op >= SpvOpTypeVoid && i.op <= SpvOpTypeForwardPointer)
            definitions[Operand(i, 1)] = index;
        else if (i.op == SpvOpVariable || i.op == SpvOpConstant)
            definitions[Operand(i, 2)] = index;
    }
    return firstFunction != 0;
}

// Follows the chain's indices through the types; true when its last index picks a component of a
// vector by a value that is not a constant.
bool DynamicComponents::VectorEndOf(const Instruction& chain, Chain* found) const
{
    // Word 3 of a chain is its base. The base variable's type (its word 1) is a pointer whose
    // pointee is that pointer's word 3. A chain of fewer than 5 words has no indices.
    const Instruction* variable = Definition(Operand(chain, 3));
    const Instruction* pointer = variable ? Definition(Operand(*variable, 1)) : nullptr;
    if (!pointer || chain.count < 5)
        return false;
    std::uint32_t type = Operand(*pointer, 3);
    for (std::uint32_t n = 4; n < chain.count; ++n)
    {
        const Instruction* t = Definition(type);
        if (!t)
            return false;
        const std::uint32_t index = Operand(chain, n);
        const bool last = n + 1 == chain.count;
        // Struct members must be picked by a constant. For a block {float4 V;} accessed as V[i],
        // index 4 is constant 0, giving float4; index 5 is the last one and is not constant, so
        // the chain is found as {float4, float}.
        if (t->op == SpvOpTypeStruct)
        {
            auto member = constants.find(index);
            if (member == constants.end() || 2 + member->second >= t->count)
                return false;
            type = Operand(*t, 2 + member->second);
        }
        else if (t->op == SpvOpTypeVector && last && !constants.count(index))
        {
            *found = {type, Operand(*t, 2)};
            return true;
        }
        else if (t->op == SpvOpTypeArray || t->op == SpvOpTypeRuntimeArray || t->op == SpvOpTypeMatrix ||
                 t->op == SpvOpTypeVector)
            type = Operand(*t, 2);
        else
            return false;
    }
    // Running out of indices before reaching a vector, or ending on a constant component, leaves
    // the chain alone.
    return false;
}

void DynamicComponents::FindChains()
{
    for (std::size_t index = firstFunction; index < instructions.size(); ++index)
    {
        const Instruction& i = instructions[index];
        Chain chain{};
        // Only chains whose base is itself a Uniform variable are taken; chains built on another
        // chain are not followed.
        if (IsChain(i.op) && uniformVariables.count(Operand(i, 3)) && VectorEndOf(i, &chain))
            chains[Operand(i, 2)] = chain;
    }
    // A chain used other than as the pointer of a load keeps its component pointer.
    std::set<std::uint32_t> otherwiseUsed;
    for (std::size_t index = firstFunction; index < instructions.size(); ++index)
    {
        const Instruction& i = instructions[index];
        for (std::uint32_t n = 1; n < i.count; ++n)
        {
            const std::uint32_t id = Operand(i, n);
            // Word 2 of a chain is its own result id, and word 3 of a load is the pointer it
            // reads. Any other occurrence of a chain's id drops that chain.
            const bool definesIt = IsChain(i.op) && n == 2;
            const bool loadsThrough = i.op == SpvOpLoad && n == 3;
            if (chains.count(id) && !definesIt && !loadsThrough)
                otherwiseUsed.insert(id);
        }
    }
    for (std::uint32_t id : otherwiseUsed)
        chains.erase(id);
    // Pointer types are resolved only for the chains that remain, so no pointer type is declared
    // for a dropped chain.
    for (auto& [id, chain] : chains)
        chain.vectorPointer = VectorPointer(chain.vectorType);
}

std::uint32_t DynamicComponents::VectorPointer(std::uint32_t vectorType)
{
    auto known = vectorPointers.find(vectorType);
    if (known != vectorPointers.end())
        return known->second;
    // An existing Uniform pointer to the vector type, declared before the functions, is reused.
    // The cache keeps one pointer id per vector type.
    for (std::size_t index = 0; index < firstFunction; ++index)
    {
        const Instruction& i = instructions[index];
        if (i.op == SpvOpTypePointer && Operand(i, 2) == SpvStorageClassUniform &&
            Operand(i, 3) == vectorType)
            return vectorPointers[vectorType] = Operand(i, 1);
    }
    const std::uint32_t id = words[3]++; // the id bound
    // Otherwise a 4-word OpTypePointer is queued, and its id is taken by raising the header's
    // bound, which Rewrite later copies to the output.
    newTypes.push_back({SpvOpTypePointer | 4u << 16, id, SpvStorageClassUniform, vectorType});
    return vectorPointers[vectorType] = id;
}

void DynamicComponents::Rewrite()
{
    std::map<std::uint32_t, std::uint32_t> lastIndex; // chain id -> the component index it dropped
    // The 5 header words are copied first. The bound is set at the end, once every new id has been
    // taken.
    std::vector<std::uint32_t> out(words.begin(), words.begin() + 5);
    for (std::size_t index = 0; index < instructions.size(); ++index)
    {
        const Instruction& i = instructions[index];
        if (index == firstFunction) // types go after every global, before the functions
            for (const auto& t : newTypes)
                out.insert(out.end(), t.begin(), t.end());
        auto chain = IsChain(i.op) ? chains.find(Operand(i, 2)) : chains.end();
        if (chain != chains.end())
        {
            const std::size_t start = out.size();
            // The chain is copied without its last index, with its word count lowered by one. For
            // example, a 6-word chain to a float with indices 0 and %i becomes a 5-word chain to
            // the float4, and %i is remembered.
            out.insert(out.end(), words.begin() + i.at, words.begin() + i.at + i.count - 1);
            out[start] = i.op | (i.count - 1) << 16;
            out[start + 1] = chain->second.vectorPointer;
            lastIndex[chain->first] = Operand(i, i.count - 1);
            continue;
        }
        // In module order a load comes after the chain it reads through, so lastIndex already
        // holds that chain's dropped index here.
        auto loaded = i.op == SpvOpLoad ? chains.find(Operand(i, 3)) : chains.end();
        if (loaded != chains.end())
        {
            // The whole vector is loaded under a fresh id. OpVectorExtractDynamic then gives the
            // original result id the picked component, so later users of that id are unchanged.
            const std::uint32_t vector = words[3]++;
            const std::size_t start = out.size();
            out.insert(out.end(), words.begin() + i.at, words.begin() + i.at + i.count);
            out[start + 1] = loaded->second.vectorType;
            out[start + 2] = vector;
            out.insert(out.end(), {SpvOpVectorExtractDynamic | 5u << 16, loaded->second.componentType,
                                   Operand(i, 2), vector, lastIndex[loaded->first]});
            continue;
        }
        out.insert(out.end(), words.begin() + i.at, words.begin() + i.at + i.count);
    }
    out[3] = words[3];
    words.swap(out);
}

} // namespace

void ExtractDynamicComponents(std::vector<std::uint32_t>* spirv)
{
    DynamicComponents(spirv).Run();
}

} // namespace D3D10GL
