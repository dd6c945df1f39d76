// Integer constant-buffer members stored as floats (see ShaderIntegerConstants.h).
// A member's type T (int or uint, scalar, vector or array of them) becomes the float type of the
// same shape; an access chain to an integer scalar or vector in it now points to the float one;
// each load through such a chain loads the float and bit-casts it back to T, under the id the
// rest of the module already uses. New types are declared just before the first rewritten block.
#include "ShaderIntegerConstants.h"
#include "SpirvInstructions.h"

#include <spirv_cross/spirv.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

namespace D3D10GL
{

namespace
{

using Instruction = SpirvInstruction;

class IntegerConstants
{
public:
    explicit IntegerConstants(std::vector<std::uint32_t>* spirv) : words(*spirv) {}

    void Run()
    {
        if (!Read() || !FindChains() || chains.empty())
            return;
        Rewrite();
    }

private:
    struct Chain
    {
        std::uint32_t integerType; // what a load through the chain yields to the rest of the module
        std::uint32_t floatType;   // what it now loads
    };

    std::uint32_t Operand(const Instruction& i, std::uint32_t n) const
    {
        return n < i.count ? words[i.at + n] : 0u;
    }

    bool Read();
    bool FindChains();
    bool ChainToInteger(const Instruction& chain, std::uint32_t* integerType);
    bool IsInteger(std::uint32_t type) const;
    bool ChangesMember(const Instruction& chain);
    std::uint32_t FloatVersion(std::uint32_t type);
    std::uint32_t FloatPointer(std::uint32_t pointee);
    std::uint32_t NewType(std::vector<std::uint32_t> instruction);
    void Rewrite();

    std::vector<std::uint32_t>& words;
    std::vector<Instruction> instructions;
    std::unordered_map<std::uint32_t, std::size_t> definitions; // result id -> instruction index
    std::set<std::uint32_t> blockTypes;
    std::unordered_map<std::uint32_t, std::uint32_t> arrayStrides;
    std::unordered_map<std::uint32_t, std::uint32_t> constants;
    std::set<std::uint32_t> blockVariables;
    std::size_t firstFunction = 0;
    std::size_t insertBefore = 0; // the first block type that changes

    std::map<std::uint32_t, Chain> chains; // access chain id -> types
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t>
        memberTypes; // (block, member) -> float type
    std::unordered_map<std::uint32_t, std::uint32_t> floatVersions;
    std::unordered_map<std::uint32_t, std::uint32_t> floatPointers;
    std::vector<std::vector<std::uint32_t>> newTypes;
    std::vector<std::vector<std::uint32_t>> newDecorations;
};

bool IntegerConstants::Read()
{
    if (!SplitInstructions(words, &instructions))
        return false;
    for (std::size_t index = 0; index < instructions.size(); ++index)
    {
        const Instruction& i = instructions[index];
        switch (i.op)
        {
        case SpvOpDecorate:
            if (Operand(i, 2) == SpvDecorationBlock)
                blockTypes.insert(Operand(i, 1));
            else if (Operand(i, 2) == SpvDecorationArrayStride)
                arrayStrides[Operand(i, 1)] = Operand(i, 3);
            break;
        case SpvOpConstant:
            constants[Operand(i, 2)] = Operand(i, 3);
            definitions[Operand(i, 2)] = index;
            break;
        case SpvOpVariable:
        case SpvOpAccessChain:
        case SpvOpInBoundsAccessChain:
        case SpvOpLoad:
            definitions[Operand(i, 2)] = index;
            break;
        case SpvOpFunction:
            if (!firstFunction)
                firstFunction = index;
            break;
        default:
            if (i.op >= SpvOpTypeVoid && i.op <= SpvOpTypeForwardPointer)
                definitions[Operand(i, 1)] = index;
        }
    }
    for (const auto& [id, index] : definitions)
    {
        const Instruction& i = instructions[index];
        if (i.op != SpvOpVariable || Operand(i, 3) != SpvStorageClassUniform)
            continue;
        const Instruction& pointer = instructions[definitions[Operand(i, 1)]];
        if (blockTypes.count(Operand(pointer, 3)))
            blockVariables.insert(id);
    }
    return firstFunction != 0;
}

bool IntegerConstants::IsInteger(std::uint32_t type) const
{
    auto found = definitions.find(type);
    if (found == definitions.end())
        return false;
    const Instruction& i = instructions[found->second];
    if (i.op == SpvOpTypeInt)
        return Operand(i, 2) == 32;
    if (i.op == SpvOpTypeVector)
        return IsInteger(Operand(i, 2));
    return false;
}

// Follows a chain from a block variable through integer members; false if it does not end in an
// integer scalar or vector (then nothing of that member needs to change for this chain).
bool IntegerConstants::ChainToInteger(const Instruction& chain, std::uint32_t* integerType)
{
    const Instruction& variable = instructions[definitions[Operand(chain, 3)]];
    std::uint32_t block = Operand(instructions[definitions[Operand(variable, 1)]], 3);
    if (chain.count < 5 || !constants.count(Operand(chain, 4)))
        return false;
    std::uint32_t member = constants[Operand(chain, 4)];
    const Instruction& blockType = instructions[definitions[block]];
    std::uint32_t type = Operand(blockType, 2 + member);
    for (std::uint32_t n = 5; n < chain.count; ++n)
    {
        const Instruction& t = instructions[definitions[type]];
        if (t.op != SpvOpTypeArray && t.op != SpvOpTypeVector)
            return false;
        type = Operand(t, 2);
    }
    if (!IsInteger(type))
        return false;
    memberTypes[{block, member}] = 0; // filled in by Rewrite
    insertBefore = insertBefore ? std::min(insertBefore, definitions[block]) : definitions[block];
    *integerType = type;
    return true;
}

bool IntegerConstants::ChangesMember(const Instruction& chain)
{
    const Instruction& variable = instructions[definitions[Operand(chain, 3)]];
    std::uint32_t block = Operand(instructions[definitions[Operand(variable, 1)]], 3);
    return chain.count < 5 || !constants.count(Operand(chain, 4)) ||
           memberTypes.count({block, constants[Operand(chain, 4)]}) != 0;
}

// Finds the chains to rewrite; false when an integer member is used in a way we cannot rewrite.
bool IntegerConstants::FindChains()
{
    std::set<std::uint32_t> loaded;
    for (std::size_t index = firstFunction; index < instructions.size(); ++index)
    {
        const Instruction& i = instructions[index];
        bool chain = i.op == SpvOpAccessChain || i.op == SpvOpInBoundsAccessChain;
        std::uint32_t integerType = 0;
        if (chain && blockVariables.count(Operand(i, 3)) && ChainToInteger(i, &integerType))
            chains[Operand(i, 2)] = {integerType, 0};
        else if (i.op == SpvOpLoad && chains.count(Operand(i, 3)))
            loaded.insert(Operand(i, 2));
    }
    // Any other use of a rewritten chain (a copy, a call argument), or of a changed member other
    // than through such a chain (a load of a whole array), would see the new type.
    for (std::size_t index = firstFunction; index < instructions.size(); ++index)
    {
        const Instruction& i = instructions[index];
        bool chain = i.op == SpvOpAccessChain || i.op == SpvOpInBoundsAccessChain;
        for (std::uint32_t n = 1; n < i.count; ++n)
        {
            std::uint32_t id = Operand(i, n);
            bool resultId = (chain || i.op == SpvOpLoad) && n == 2;
            if (chains.count(id) && !resultId && !(i.op == SpvOpLoad && n == 3))
                return false;
            if (blockVariables.count(id) && !(chain && n == 3))
                return false;
        }
        if (chain && blockVariables.count(Operand(i, 3)) && !chains.count(Operand(i, 2)) && ChangesMember(i))
            return false;
    }
    return true;
}

std::uint32_t IntegerConstants::NewType(std::vector<std::uint32_t> instruction)
{
    std::uint32_t id = words[3]++;                   // the id bound
    instruction.insert(instruction.begin() + 1, id); // every type declares its id first
    instruction[0] |= static_cast<std::uint32_t>(instruction.size()) << 16;
    newTypes.push_back(instruction);
    return id;
}

// The float type of the same shape, declared before the first block that changes.
std::uint32_t IntegerConstants::FloatVersion(std::uint32_t type)
{
    auto known = floatVersions.find(type);
    if (known != floatVersions.end())
        return known->second;
    const Instruction t = instructions[definitions[type]];
    std::uint32_t result = 0;
    if (t.op == SpvOpTypeInt)
    {
        for (const auto& [id, index] : definitions)
            if (index < insertBefore && instructions[index].op == SpvOpTypeFloat &&
                Operand(instructions[index], 2) == 32)
                result = id;
        if (!result)
            result = NewType({SpvOpTypeFloat, 32});
    }
    else if (t.op == SpvOpTypeVector)
    {
        std::uint32_t component = FloatVersion(Operand(t, 2));
        for (const auto& [id, index] : definitions)
        {
            const Instruction& v = instructions[index];
            if (index < insertBefore && v.op == SpvOpTypeVector && Operand(v, 2) == component &&
                Operand(v, 3) == Operand(t, 3))
                result = id;
        }
        if (!result)
            result = NewType({SpvOpTypeVector, component, Operand(t, 3)});
    }
    else // an array: always a type of its own, with the stride of the original
    {
        result = NewType({SpvOpTypeArray, FloatVersion(Operand(t, 2)), Operand(t, 3)});
        if (arrayStrides.count(type))
            newDecorations.push_back(
                {SpvOpDecorate | 4u << 16, result, SpvDecorationArrayStride, arrayStrides[type]});
    }
    floatVersions[type] = result;
    return result;
}

std::uint32_t IntegerConstants::FloatPointer(std::uint32_t pointee)
{
    auto known = floatPointers.find(pointee);
    if (known != floatPointers.end())
        return known->second;
    return floatPointers[pointee] = NewType({SpvOpTypePointer, SpvStorageClassUniform, pointee});
}

void IntegerConstants::Rewrite()
{
    for (auto& [member, floatType] : memberTypes)
    {
        const Instruction& block = instructions[definitions[member.first]];
        floatType = FloatVersion(Operand(block, 2 + member.second));
    }
    for (auto& [id, chain] : chains)
        chain.floatType = FloatVersion(chain.integerType);
    std::map<std::uint32_t, std::uint32_t> chainPointers;
    for (const auto& [id, chain] : chains)
        chainPointers[id] = FloatPointer(chain.floatType);

    std::vector<std::uint32_t> out(words.begin(), words.begin() + 5);
    bool decorationsWritten = false;
    for (std::size_t index = 0; index < instructions.size(); ++index)
    {
        const Instruction& i = instructions[index];
        bool annotation = i.op == SpvOpDecorate || i.op == SpvOpMemberDecorate || i.op == SpvOpDecorateString;
        if (!decorationsWritten && !annotation && index > 0 &&
            (instructions[index - 1].op == SpvOpDecorate ||
             instructions[index - 1].op == SpvOpMemberDecorate ||
             instructions[index - 1].op == SpvOpDecorateString))
        {
            for (const auto& d : newDecorations)
                out.insert(out.end(), d.begin(), d.end());
            decorationsWritten = true;
        }
        if (index == insertBefore)
            for (const auto& t : newTypes)
                out.insert(out.end(), t.begin(), t.end());
        std::size_t start = out.size();
        out.insert(out.end(), words.begin() + i.at, words.begin() + i.at + i.count);
        if (i.op == SpvOpTypeStruct)
            for (const auto& [member, floatType] : memberTypes)
                if (member.first == Operand(i, 1))
                    out[start + 2 + member.second] = floatType;
        if ((i.op == SpvOpAccessChain || i.op == SpvOpInBoundsAccessChain) &&
            chainPointers.count(Operand(i, 2)))
            out[start + 1] = chainPointers[Operand(i, 2)];
        if (i.op == SpvOpLoad && chains.count(Operand(i, 3)))
        {
            // Load the float under a new id, then give the old id the integer it always meant.
            const Chain& chain = chains[Operand(i, 3)];
            std::uint32_t loadedFloat = words[3]++;
            out[start + 1] = chain.floatType;
            out[start + 2] = loadedFloat;
            out.insert(out.end(), {SpvOpBitcast | 4u << 16, chain.integerType, Operand(i, 2), loadedFloat});
        }
    }
    out[3] = words[3];
    words.swap(out);
}

} // namespace

void StoreIntegerConstantsAsFloats(std::vector<std::uint32_t>* spirv)
{
    IntegerConstants(spirv).Run();
}

} // namespace D3D10GL
