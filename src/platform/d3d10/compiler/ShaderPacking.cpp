// Direct3D constant-buffer packing over SPIR-V decorations (see ShaderPacking.h).
// The rules: a scalar or vector goes right after the previous variable unless it would cross a
// 16-byte boundary, then it starts the next register; arrays, matrices and structs always start
// a register; an array element or matrix row/column takes a whole register except the last,
// which ends after its components; after a struct (or an array of structs) the next variable
// starts a new register.
#include "ShaderPacking.h"

#include <spirv_cross/spirv.h>

#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>

namespace D3D10GL
{

namespace
{

unsigned AlignToRegister(unsigned offset)
{
    return (offset + 15) / 16 * 16;
}

class Packer
{
public:
    explicit Packer(std::vector<std::uint32_t>* spirv) : words(*spirv) {}

    bool Read(std::string* error);
    bool Pack(std::string* error);

private:
    struct Type
    {
        std::uint32_t op = 0;
        std::uint32_t element = 0; // vector component, matrix column, array element
        std::uint32_t count = 0;   // vector components, matrix columns, array length (a constant id)
        std::uint32_t width = 0;   // scalars, in bits
        std::vector<std::uint32_t> members;
    };
    using Member = std::pair<std::uint32_t, std::uint32_t>; // struct id, member index

    void ReadInstruction(std::size_t at, std::uint32_t op, std::uint32_t count);
    unsigned LayOutStruct(std::uint32_t id);
    unsigned Size(std::uint32_t typeId, const Member& member);
    unsigned MatrixSize(const Type& matrix, const Member& member);
    bool EndsWithStruct(std::uint32_t typeId);
    bool HasOffsets(std::uint32_t structId);

    std::vector<std::uint32_t>& words;
    std::unordered_map<std::uint32_t, Type> types;
    std::unordered_map<std::uint32_t, std::uint32_t> constants;
    std::vector<std::uint32_t> blocks;
    std::unordered_map<std::uint32_t, std::size_t> arrayStrideWord; // array type -> its literal's index
    std::map<Member, std::size_t> offsetWord;                       // member -> its Offset literal's index
    std::map<Member, std::uint32_t> matrixStride;
    std::map<Member, bool> rowMajor;
    std::unordered_map<std::uint32_t, unsigned> structSizes;
    std::unordered_map<std::uint32_t, std::string> names;
    std::map<Member, std::string> memberNames;
    std::optional<Member> integerMember; // the first member found that is not made of floats
};

bool Packer::Read(std::string* error)
{
    constexpr std::size_t headerWords = 5;
    for (std::size_t at = headerWords; at < words.size();)
    {
        std::uint32_t count = words[at] >> 16;
        if (count == 0 || at + count > words.size())
        {
            *error = "malformed SPIR-V instruction stream";
            return false;
        }
        ReadInstruction(at, words[at] & 0xffff, count);
        at += count;
    }
    return true;
}

void Packer::ReadInstruction(std::size_t at, std::uint32_t op, std::uint32_t count)
{
    const std::uint32_t* w = &words[at];
    auto operand = [&](std::uint32_t i) { return i < count ? w[i] : 0u; };
    // A literal string operand: NUL-terminated inside its words.
    auto text = [&](std::uint32_t i) -> std::string
    {
        if (i >= count)
            return {};
        const char* start = reinterpret_cast<const char*>(w + i);
        return std::string(start, strnlen(start, (count - i) * 4));
    };
    switch (op)
    {
    case SpvOpName:
        names[w[1]] = text(2);
        break;
    case SpvOpMemberName:
        memberNames[{operand(1), operand(2)}] = text(3);
        break;
    case SpvOpTypeBool:
        types[w[1]] = {op, 0, 0, 32, {}};
        break;
    case SpvOpTypeInt:
    case SpvOpTypeFloat:
        types[w[1]] = {op, 0, 0, operand(2), {}};
        break;
    case SpvOpTypeVector:
    case SpvOpTypeMatrix:
    case SpvOpTypeArray:
        types[w[1]] = {op, operand(2), operand(3), 0, {}};
        break;
    case SpvOpTypeStruct:
        types[w[1]] = {op, 0, 0, 0, std::vector<std::uint32_t>(w + 2, w + count)};
        break;
    case SpvOpConstant:
        constants[operand(2)] = operand(3);
        break;
    case SpvOpDecorate:
        if (operand(2) == SpvDecorationBlock)
            blocks.push_back(w[1]);
        else if (operand(2) == SpvDecorationArrayStride && count > 3)
            arrayStrideWord[w[1]] = at + 3;
        break;
    case SpvOpMemberDecorate:
    {
        Member member{operand(1), operand(2)};
        if (operand(3) == SpvDecorationOffset && count > 4)
            offsetWord[member] = at + 4;
        else if (operand(3) == SpvDecorationMatrixStride)
            matrixStride[member] = operand(4);
        else if (operand(3) == SpvDecorationRowMajor)
            rowMajor[member] = true;
        break;
    }
    default:
        break;
    }
}

bool Packer::Pack(std::string* error)
{
    for (std::uint32_t block : blocks)
    {
        if (!HasOffsets(block)) // interface blocks such as gl_PerVertex have no layout
            continue;
        LayOutStruct(block);
        // The GL side keeps each constant buffer as an array of vec4, which holds floats only;
        // integers that StoreIntegerConstantsAsFloats could not convert are refused here.
        if (integerMember)
        {
            std::string name = names[block] == "$Global" ? "$Globals" : names[block];
            *error = "constant buffer " + name + ": " + memberNames[*integerMember] +
                     " is an integer constant in a form that cannot be stored as floats (inside a struct)";
            return false;
        }
    }
    return true;
}

bool Packer::HasOffsets(std::uint32_t structId)
{
    const Type& type = types[structId];
    for (std::uint32_t m = 0; m < type.members.size(); ++m)
        if (!offsetWord.count({structId, m}))
            return false;
    return type.op == SpvOpTypeStruct && !type.members.empty();
}

// Lays out the members of a struct and returns the bytes it spans (up to the end of its last
// member, not rounded).
unsigned Packer::LayOutStruct(std::uint32_t id)
{
    auto known = structSizes.find(id);
    if (known != structSizes.end())
        return known->second;
    const std::vector<std::uint32_t> members = types[id].members;
    unsigned offset = 0;
    unsigned end = 0;
    for (std::uint32_t m = 0; m < members.size(); ++m)
    {
        std::uint32_t op = types[members[m]].op;
        bool aggregate = op == SpvOpTypeArray || op == SpvOpTypeMatrix || op == SpvOpTypeStruct;
        unsigned size = Size(members[m], {id, m});
        unsigned start = offset;
        if (aggregate || offset % 16 + size > 16)
            start = AlignToRegister(offset);
        auto word = offsetWord.find({id, m});
        if (word != offsetWord.end())
            words[word->second] = start;
        end = start + size;
        offset = EndsWithStruct(members[m]) ? AlignToRegister(end) : end;
    }
    structSizes[id] = end;
    return end;
}

unsigned Packer::Size(std::uint32_t typeId, const Member& member)
{
    const Type type = types[typeId];
    switch (type.op)
    {
    case SpvOpTypeBool:
    case SpvOpTypeInt:
        if (!integerMember)
            integerMember = member;
        return type.width / 8;
    case SpvOpTypeFloat:
        return type.width / 8;
    case SpvOpTypeVector:
        return type.count * Size(type.element, member);
    case SpvOpTypeMatrix:
        return MatrixSize(type, member);
    case SpvOpTypeStruct:
        return LayOutStruct(typeId);
    case SpvOpTypeArray:
    {
        unsigned element = Size(type.element, member);
        unsigned stride = AlignToRegister(element);
        auto word = arrayStrideWord.find(typeId);
        if (word != arrayStrideWord.end())
            words[word->second] = stride;
        unsigned length = constants[type.count];
        return length == 0 ? 0 : (length - 1) * stride + element;
    }
    default:
        return 0;
    }
}

unsigned Packer::MatrixSize(const Type& matrix, const Member& member)
{
    const Type column = types[matrix.element];
    unsigned scalar = Size(column.element, member);
    auto stride = matrixStride.find(member);
    unsigned lineStride = stride != matrixStride.end() ? stride->second : 16;
    // Each register holds one line of the matrix: a column, or a row when row-major.
    bool byRows = rowMajor.count(member) != 0;
    unsigned lines = byRows ? column.count : matrix.count;
    unsigned perLine = byRows ? matrix.count : column.count;
    return (lines - 1) * lineStride + perLine * scalar;
}

bool Packer::EndsWithStruct(std::uint32_t typeId)
{
    const Type& type = types[typeId];
    if (type.op == SpvOpTypeArray)
        return EndsWithStruct(type.element);
    return type.op == SpvOpTypeStruct;
}

} // namespace

bool ApplyDirect3DPacking(std::vector<std::uint32_t>* spirv, std::string* error)
{
    Packer packer(spirv);
    return packer.Read(error) && packer.Pack(error);
}

} // namespace D3D10GL
