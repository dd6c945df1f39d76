// Writes each frame as DIR/frame_NNNNNN.png (numbered by frame of the timeline, so a range rendered
// with --from keeps the numbers of a full run).
#include "System/capture/FrameSink.h"

#include <Vesk/Exception.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace
{
void WritePng(const std::string& path, const std::uint8_t* rgba, int width, int height)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw Vesk::Exception(("Could not write " + path).c_str());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows(height);
    bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 3);
        for (int y = 0; y < height; ++y)
            rows[y] = const_cast<png_bytep>(rgba + std::size_t(y) * width * 4);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
    }
    else
        ok = false;
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0 || !ok)
        throw Vesk::Exception(("Could not write " + path).c_str());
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
        WritePng(directory + name, rgba, width, height);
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
