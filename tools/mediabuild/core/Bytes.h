// Little-endian byte output for the binary media (models, tracks, the camera path).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace media
{

class ByteWriter
{
public:
    void Int(int32_t v) { Raw(&v, 4); }
    void UInt(uint32_t v) { Raw(&v, 4); }
    void Float(float v) { Raw(&v, 4); }
    void Byte(uint8_t v) { bytes.push_back(v); }
    void Tag(const std::string& text) { Raw(text.data(), text.size()); }
    void Raw(const void* data, size_t size)
    {
        // The build machine is little-endian (x86-64 and arm64 Linux), like the files.
        static_assert(std::endian::native == std::endian::little);
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }

    std::vector<uint8_t> bytes;
};

} // namespace media
