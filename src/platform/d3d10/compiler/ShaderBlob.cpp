// ID3D10Blob and the packing of code blobs (see ShaderBlob.h).
#include "ShaderBlob.h"
#include "d3d10/ComObject.h"

#include <cstring>

namespace D3D10GL
{

namespace
{

// A byte buffer sized at construction. The vector zero-fills it, which CreateTextBlob and
// D3D10CreateBlob depend on.
class Blob final : public ComObject<ID3D10Blob>
{
public:
    explicit Blob(std::size_t size) : bytes(size) {}

    LPVOID GetBufferPointer() override { return bytes.data(); }
    SIZE_T GetBufferSize() override { return bytes.size(); }

private:
    std::vector<unsigned char> bytes;
};

constexpr char codeMagic[4] = {'S', 'M', 'S', 'V'};
constexpr std::uint32_t codeVersion = 1;

// Four 4-byte fields make a 16-byte header, which is written and read as raw bytes in native byte
// order.
struct CodeHeader
{
    char magic[4];
    std::uint32_t version;
    std::uint32_t stage;
    std::uint32_t wordCount;
};

} // namespace

ID3D10Blob* CreateBlob(const void* bytes, std::size_t size)
{
    auto* blob = new Blob(size);
    if (bytes && size)
        std::memcpy(blob->GetBufferPointer(), bytes, size);
    return blob;
}

ID3D10Blob* CreateTextBlob(std::string_view text)
{
    // The extra byte stays zero from the vector and becomes the terminator, so "ok" gives a 3-byte
    // blob.
    auto* blob = new Blob(text.size() + 1);
    std::memcpy(blob->GetBufferPointer(), text.data(), text.size());
    return blob;
}

std::vector<unsigned char> PackShaderCode(ShaderStage stage, const std::uint32_t* words,
                                          std::size_t wordCount)
{
    CodeHeader header{};
    std::memcpy(header.magic, codeMagic, sizeof codeMagic);
    header.version = codeVersion;
    header.stage = static_cast<std::uint32_t>(stage);
    header.wordCount = static_cast<std::uint32_t>(wordCount);
    // For example, 100 words take 16 + 400 = 416 bytes.
    std::vector<unsigned char> bytes(sizeof header + wordCount * sizeof(std::uint32_t));
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, words, wordCount * sizeof(std::uint32_t));
    return bytes;
}

bool UnpackShaderCode(const void* bytes, std::size_t size, ShaderCode* code)
{
    CodeHeader header;
    // The header is copied out with memcpy because the caller's bytes need not be aligned for
    // uint32 reads.
    if (!bytes || size < sizeof header)
        return false;
    std::memcpy(&header, bytes, sizeof header);
    // The size must equal the header plus the word count exactly, so a truncated blob or one with
    // trailing bytes is refused. The stage must not be past Pixel.
    if (std::memcmp(header.magic, codeMagic, sizeof codeMagic) != 0 || header.version != codeVersion ||
        header.stage > static_cast<std::uint32_t>(ShaderStage::Pixel) ||
        size != sizeof header + std::size_t(header.wordCount) * sizeof(std::uint32_t))
        return false;
    code->stage = static_cast<ShaderStage>(header.stage);
    code->spirv.resize(header.wordCount);
    std::memcpy(code->spirv.data(), static_cast<const unsigned char*>(bytes) + sizeof header,
                header.wordCount * sizeof(std::uint32_t));
    return true;
}

} // namespace D3D10GL

HRESULT D3D10CreateBlob(SIZE_T NumBytes, LPD3D10BLOB* ppBuffer)
{
    if (!ppBuffer)
        return E_INVALIDARG;
    *ppBuffer = D3D10GL::CreateBlob(nullptr, NumBytes);
    return S_OK;
}
