// PngReader: libpng driven from a Vesk::Stream.
//
// libpng reports errors through the error function, which must not return. Unwinding a C++
// exception through libpng's C frames is undefined, so the error function jumps back (longjmp,
// through libpng's own png_jmpbuf) to the reader's frame that made the library call, and the
// exception is thrown from there. Only trivially destructible objects live in the frames that a
// jump skips.
#include <Vesk/Exception.h>
#include <Vesk/PngReader.h>

#include "PendingException.h"

#include <climits>
#include <csetjmp>

#include <png.h>

namespace Vesk
{

struct PngReader::Decoder
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    Stream* stream = nullptr;
    PendingException streamFailure; // what the stream threw, thrown again once out of libpng
    int passes = 1;

    ~Decoder()
    {
        if (png)
            png_destroy_read_struct(&png, &info, nullptr);
    }
};

namespace
{

using Decoder = PngReader::Decoder;

// libpng's message is not shown: every libpng error reads the same to the user.
[[noreturn]] void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ReadFromStream(png_structp png, png_bytep data, size_t count)
{
    Decoder& decoder = *static_cast<Decoder*>(png_get_io_ptr(png));
    if (count > INT_MAX)
        png_error(png, "read too large");
    int delivered = 0;
    bool completed = decoder.streamFailure.Capture(
        [&] { delivered = decoder.stream->Read(data, 1, static_cast<int>(count)); });
    // A short read would leave libpng working on bytes that were never filled in.
    if (!completed || delivered != static_cast<int>(count))
        png_error(png, "unexpected end of stream");
}

// Runs `step` (which calls into libpng) so that an error inside it becomes an Exception here.
template <class Step> void Guarded(Decoder& decoder, Step step)
{
    if (setjmp(png_jmpbuf(decoder.png)) == 0)
    {
        step();
        return;
    }
    decoder.streamFailure.RethrowIfAny();
    throw Exception("Error while reading from PNG file", "src/media/PngReader", 24);
}

void SetTransformations(png_structp png, png_infop info)
{
    int bitDepth = png_get_bit_depth(png, info);
    int colorType = png_get_color_type(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (bitDepth < 8)
        png_set_packing(png);
}

struct FormatOfColorType
{
    int colorType;
    int format;
    int components;
};

constexpr FormatOfColorType formats[] = {
    {PNG_COLOR_TYPE_GRAY, PixelFormatLuminance, 1},
    {PNG_COLOR_TYPE_RGB, PixelFormatRGB, 3},
    {PNG_COLOR_TYPE_GRAY_ALPHA, PixelFormatLuminanceAlpha, 2},
    {PNG_COLOR_TYPE_RGB_ALPHA, PixelFormatRGBA, 4},
};

} // namespace

PngReader::PngReader(Stream* stream, bool topDown)
    : PictureFileReader(stream, topDown), decoder(new Decoder())
{
    Decoder& d = *decoder;
    d.stream = stream;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, nullptr);
    if (!d.png)
        throw Exception("Not a PNG file", "src/media/PngReader", 36);
    d.info = png_create_info_struct(d.png);
    if (!d.info)
    {
        png_destroy_read_struct(&d.png, nullptr, nullptr);
        throw Exception("Not a PNG file", "src/media/PngReader", 43);
    }
    png_set_read_fn(d.png, &d, ReadFromStream);
    png_set_user_limits(d.png, MaxPictureSide, MaxPictureSide);

    png_uint_32 pictureWidth = 0;
    png_uint_32 pictureHeight = 0;
    int bitDepth = 0;
    int colorType = 0;
    Guarded(d,
            [&]
            {
                png_read_info(d.png, d.info);
                SetTransformations(d.png, d.info);
                d.passes = png_set_interlace_handling(d.png);
                png_read_update_info(d.png, d.info);
                png_get_IHDR(d.png, d.info, &pictureWidth, &pictureHeight, &bitDepth, &colorType, nullptr,
                             nullptr, nullptr);
            });
    if (IsAbsurdSize(pictureWidth, pictureHeight))
        throw Exception("Error while reading from PNG file", "src/media/PngReader", 24);
    width = static_cast<int>(pictureWidth);
    height = static_cast<int>(pictureHeight);

    for (const FormatOfColorType& known : formats)
    {
        if (known.colorType == colorType && bitDepth == 8)
        {
            format = known.format;
            components = known.components;
        }
    }
    if (components == 0 || png_get_rowbytes(d.png, d.info) != static_cast<size_t>(width) * components)
        throw Exception("Unsupported PNG pixel format", "src/media/PngReader", 88);
}

PngReader::~PngReader() = default;

void PngReader::Read(void* destination)
{
    Decoder& d = *decoder;
    // An interlaced file delivers each row once per pass; each pass fills in its own pixels.
    Guarded(d,
            [this, &d, destination]
            {
                for (int pass = 0; pass < d.passes; ++pass)
                {
                    for (int i = 0; i < height; ++i)
                        png_read_row(d.png, RowIn(destination, i), nullptr);
                }
                png_read_end(d.png, nullptr);
            });
}

} // namespace Vesk
