// Writes each frame as DIR/frame_NNNNNN.png (numbered by frame of the timeline, so a range rendered
// with --from keeps the numbers of a full run).
//
// Pictures are opaque RGB: the back buffer's alpha is whatever the clear and the blending left
// (0 in the letterbox bars), and means nothing on screen. A frame is written under a temporary name
// in the same folder and renamed into place, so a failed write (a full disk) never leaves a broken
// picture or replaces a good one (ReplaceFile).
#include "System/capture/FrameSink.h"
#include "System/capture/ReplaceFile.h"

#include <Vesk/Exception.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

void Append(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// The picture as PNG bytes in memory; false when libpng fails.
bool EncodePng(const std::uint8_t* rgba, int width, int height, Bytes& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows(height);
    bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png)) == 0)
    {
        png_set_write_fn(png, &out, Append, NoFlush);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 3);
        for (int y = 0; y < height; ++y)
            rows[y] = const_cast<png_bytep>(rgba + std::size_t(y) * width * 4);
        png_write_info(png, info);
        png_set_filler(png, 0, PNG_FILLER_AFTER); // the rows' fourth byte is dropped
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
    }
    else
        ok = false;
    png_destroy_write_struct(&png, &info);
    return ok;
}

class PngSink : public FrameSink
{
public:
    PngSink(const std::string& directory, int firstNumber) : directory(directory), number(firstNumber)
    {
        std::error_code error;
        std::filesystem::create_directories(directory, error);
        if (error)
            throw Vesk::Exception(("Could not create the folder " + directory).c_str());
    }

    void Write(const std::uint8_t* rgba, int width, int height) override
    {
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%06d.png", number++);
        const std::string path = directory + name;
        Bytes png;
        if (!EncodePng(rgba, width, height, png))
            throw Vesk::Exception(("Could not write " + path + ": the picture could not be encoded").c_str());
        ReplaceFile(path, png);
    }

    void Finish() override {}

private:
    std::string directory;
    int number;
};
} // namespace

std::unique_ptr<FrameSink> OpenPngFrames(const std::string& directory, int firstNumber)
{
    return std::make_unique<PngSink>(directory, firstNumber);
}
