// Test helpers: PNG and JPEG files encoded in memory with libpng's and libjpeg's own writers, and
// header-only PNGs that claim any size.
#pragma once

#include "test_files.h"

#include <Vesk/BufferStream.h>
#include <Vesk/Managed.h>

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace testfiles
{

// The defaults describe a 5×3, 8-bit RGB picture without interlacing. samples must then hold width
// × height × channels values, 45 in that case.
struct PngPicture
{
    int width = 5;
    int height = 3;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;           // a tRNS chunk for palette pictures
    std::optional<png_color_16> transparentColor; // a tRNS chunk for grey and RGB pictures
    // One value per sample, row after row, at the picture's bit depth.
    std::vector<unsigned> samples;
};

// Grey and palette pictures fall to the default of one sample per pixel.
inline int ChannelsOf(int colorType)
{
    switch (colorType)
    {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// Builds the file in memory. The header is written first, then the optional palette and
// transparency chunks, then every row for each interlace pass, then the end chunk.
inline Bytes EncodePng(const PngPicture& picture)
{
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The callback appends each block libpng hands it to the vector reached through the io
    // pointer. No flush function is given because the output is in memory.
    png_set_write_fn(
        png, &file,
        [](png_structp p, png_bytep data, size_t size)
        {
            auto* out = static_cast<Bytes*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colorType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!picture.palette.empty())
        png_set_PLTE(png, info, picture.palette.data(), static_cast<int>(picture.palette.size()));
    if (!picture.paletteAlpha.empty())
        png_set_tRNS(png, info, picture.paletteAlpha.data(), static_cast<int>(picture.paletteAlpha.size()),
                     nullptr);
    if (picture.transparentColor)
        png_set_tRNS(png, info, nullptr, 0, &*picture.transparentColor);
    png_write_info(png, info);
    // libpng packs these rows down to the real depth as it writes them, so the row layout is the
    // same at depths 1, 2, 4 and 8.
    if (picture.bitDepth < 8)
        png_set_packing(png); // rows below are one byte per sample
    // This returns 7 for Adam7 and 1 otherwise. libpng takes each pass's pixels from full rows,
    // which is why every row is handed over once per pass.
    int passes = png_set_interlace_handling(png);

    // perRow counts samples, not bytes. A 5-wide RGB picture has 15 samples per row, which take 30
    // bytes at 16 bits.
    const int perRow = picture.width * ChannelsOf(picture.colorType);
    const int bytesPerSample = picture.bitDepth == 16 ? 2 : 1;
    std::vector<Bytes> rows(picture.height, Bytes(perRow * bytesPerSample));
    for (int y = 0; y < picture.height; ++y)
    {
        for (int i = 0; i < perRow; ++i)
        {
            unsigned sample = picture.samples[y * perRow + i];
            if (bytesPerSample == 2)
            {
                // 16-bit samples go high byte first, as PNG stores them: 0x1234 becomes 0x12,
                // 0x34.
                rows[y][2 * i] = static_cast<png_byte>(sample >> 8);
                rows[y][2 * i + 1] = static_cast<png_byte>(sample);
            }
            else
            {
                rows[y][i] = static_cast<png_byte>(sample);
            }
        }
    }
    for (int pass = 0; pass < passes; ++pass)
        for (Bytes& row : rows)
            png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

// colorSpace JCS_GRAYSCALE (1 component), JCS_RGB (3) or JCS_CMYK (4); pixels row after row.
inline Bytes EncodeJpeg(int width, int height, J_COLOR_SPACE colorSpace, int components, const Bytes& pixels)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest lets libjpeg allocate and grow the output buffer. memory and size hold the
    // finished file only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = colorSpace;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // next_scanline counts the rows written so far, so it selects the start of the next row in
        // pixels. Row 2 of a 4-wide RGB picture starts at byte 2 × 4 × 3 = 24.
        JSAMPROW row = const_cast<unsigned char*>(pixels.data()) + info.next_scanline * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The bytes are copied out before the compressor is destroyed and the buffer freed.
    Bytes file(memory, memory + size);
    jpeg_destroy_compress(&info);
    free(memory);
    return file;
}

inline void AppendBigEndian(Bytes& file, unsigned long value)
{
    // Only the low 32 bits are written, most significant first: 13 becomes 0, 0, 0, 13.
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(static_cast<unsigned char>(value >> shift));
}

// The signature, an IHDR chunk of an 8-bit RGB picture of any size and an empty IDAT chunk, so
// that the header reads completely and the picture data is missing.
inline Bytes PngHeaderClaiming(unsigned width, unsigned height)
{
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    AppendBigEndian(file, width);
    AppendBigEndian(file, height);
    for (unsigned char byte : {8, 2, 0, 0, 0})
        file.push_back(byte);
    // A PNG chunk CRC covers the chunk type and data but not the length. Here that starts at
    // offset 12 and runs 4 + 13 = 17 bytes.
    AppendBigEndian(file, crc32(0, file.data() + 12, 17));
    const unsigned char emptyData[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T'};
    file.insert(file.end(), std::begin(emptyData), std::end(emptyData));
    // The IDAT chunk has no data, so its CRC covers only its 4 type bytes.
    AppendBigEndian(file, crc32(0, emptyData + 4, 4));
    return file;
}

inline Vesk::Managed<Vesk::Stream> StreamOver(const Bytes& bytes)
{
    // The stream reads from a copy of the bytes in a Vesk::Buffer. For empty input the buffer has
    // length 0 and nothing is copied.
    auto* buffer = new Vesk::Buffer(static_cast<int>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(buffer->data, bytes.data(), bytes.size());
    return Vesk::Managed<Vesk::Stream>(new Vesk::BufferStream(buffer));
}

} // namespace testfiles
