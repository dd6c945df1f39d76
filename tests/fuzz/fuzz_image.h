// Shared by the picture fuzz targets: one reader over the input bytes, decoded to a bitmap.
#pragma once

#include <Vesk/BufferStream.h>
#include <Vesk/Exception.h>
#include <Vesk/ImageDecoders.h>
#include <Vesk/Managed.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzzing
{

// Pictures are read whole into memory; headers claiming more than this are only parsed, so that
// the fuzzer spends its time in the decoders rather than in allocating.
constexpr int MaxDecodedBytes = 16 << 20;

inline Vesk::Managed<Vesk::Stream> StreamOver(const uint8_t* data, size_t size)
{
    auto* buffer = new Vesk::Buffer(static_cast<int>(size));
    if (size > 0)
        std::memcpy(buffer->data, data, size);
    return Vesk::Managed<Vesk::Stream>(new Vesk::BufferStream(buffer));
}

template <class Reader> void DecodePicture(const uint8_t* data, size_t size)
{
    try
    {
        Vesk::Managed<Vesk::Stream> stream = StreamOver(data, size);
        // The last byte picks the row order, so both ways of storing rows are exercised.
        bool topDown = size == 0 || (data[size - 1] & 1) == 0;
        Vesk::Managed<Reader> reader(new Reader(stream.Get(), topDown));
        if (reader->GetBufferSize() > MaxDecodedBytes)
            return;
        Vesk::Managed<Vesk::Bitmap> bitmap(reader->ReadBitmap());
    }
    catch (const Vesk::Exception&)
    {
        // Refusing a damaged picture with an exception is the expected outcome.
    }
}

} // namespace fuzzing
