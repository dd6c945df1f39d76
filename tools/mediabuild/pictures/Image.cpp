/*
 * Converts Image pixels between float colours and 8-bit RGBA, and encodes images as PNG and JPEG
 * in memory. Each encoder copies rows of bytes into libpng or libjpeg, which write into a vector
 * or a library buffer, and then returns the bytes. Both libraries report errors through callbacks
 * that throw std::runtime_error, so each encoder catches the error, releases the library state and
 * rethrows.
 */
#include "pictures/Image.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <jpeglib.h>
#include <stdexcept>

namespace media
{
namespace
{

uint8_t ToByte(float v)
{
    // Clamps to [0, 1], then rounds: 0.5 gives 127.5, which rounds to 128, and 1.2 gives 255.
    return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
}

bool HasTransparency(const Image& image)
{
    // Starts at the first pixel's alpha byte and steps one pixel (4 bytes) at a time.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        if (image.pixels[i] != 255)
            return true;
    return false;
}

void PngError(png_structp, png_const_charp message)
{
    // libpng requires its error callback not to return; throwing leaves the encoder through the
    // catch below.
    throw std::runtime_error(std::string("PNG encoding failed: ") + message);
}

void PngWrite(png_structp png, png_bytep data, png_size_t length)
{
    // The io pointer is the output vector that EncodePng registers, and each chunk libpng produces
    // is appended to it.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Output goes to memory, so there is nothing to flush.
void PngFlush(png_structp) {}

[[noreturn]] void JpegError(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    throw std::runtime_error(std::string("JPEG encoding failed: ") + message);
}

} // namespace

void Image::Set(int x, int y, Color c)
{
    uint8_t* p = Pixel(x, y);
    p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = ToByte(c.a);
}

Color Image::Get(int x, int y) const
{
    const uint8_t* p = Pixel(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::vector<uint8_t> EncodePng(const Image& image)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
        throw std::runtime_error("cannot create a PNG writer");
    bool alpha = HasTransparency(image);
    // Fully opaque images are written as RGB, which drops the alpha byte of each pixel.
    int channels = alpha ? 4 : 3;
    try
    {
        png_set_write_fn(png, &out, PngWrite, PngFlush);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
                     8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Maximum zlib effort; this changes only the output size, not the pixels.
        png_set_compression_level(png, 9);
        png_write_info(png, info);
        std::vector<uint8_t> row(static_cast<size_t>(image.width) * channels);
        for (int y = 0; y < image.height; ++y)
        {
            for (int x = 0; x < image.width; ++x)
                for (int c = 0; c < channels; ++c)
                    row[static_cast<size_t>(x) * channels + c] = image.Pixel(x, y)[c];
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    catch (...)
    {
        // Frees both libpng structures on any error before rethrowing.
        png_destroy_write_struct(&png, &info);
        throw;
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> EncodeJpeg(const Image& image, int quality)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    // Replaces libjpeg's default handler, which would end the process, with one that throws.
    error.error_exit = JpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> out;
    try
    {
        jpeg_create_compress(&info);
        // libjpeg allocates `buffer` and sets `size` as it writes. The buffer is freed with free
        // on both the normal and the error path.
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = static_cast<JDIMENSION>(image.width);
        info.image_height = static_cast<JDIMENSION>(image.height);
        // Only the first three bytes of each pixel are read, so alpha never reaches the JPEG.
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        // TRUE limits the quantisation tables to baseline values.
        jpeg_set_quality(&info, quality, TRUE);
        jpeg_start_compress(&info, TRUE);
        std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
        for (int y = 0; y < image.height; ++y)
        {
            for (int x = 0; x < image.width; ++x)
                for (int c = 0; c < 3; ++c)
                    row[static_cast<size_t>(x) * 3 + c] = image.Pixel(x, y)[c];
            JSAMPROW rows[1] = {row.data()};
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
        // Copies the bytes out before the library buffer is freed below.
        out.assign(buffer, buffer + size);
    }
    catch (...)
    {
        jpeg_destroy_compress(&info);
        free(buffer);
        throw;
    }
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

} // namespace media
