// ImageReader: decodes one picture file from a Stream into raw rows in the file's own pixel format.
//
// A reader reads the header when made and the rows on one Read; it is used once and released.
// Readers refuse pictures wider or taller than MaxPictureSide or larger than MaxPicturePixels
// before allocating anything for them.
#pragma once

#include <Vesk/Buffer.h>
#include <Vesk/Managed.h>
#include <Vesk/Map2D.h>
#include <Vesk/Object.h>
#include <Vesk/Stream.h>

namespace Vesk
{

enum PixelFormat
{
    PixelFormatRGB = 3,             // red, green, blue: 3 bytes
    PixelFormatRGBA = 4,            // red, green, blue, alpha: 4 bytes
    PixelFormatLuminance = 17,      // 1 byte
    PixelFormatLuminanceAlpha = 19, // 2 bytes
};

constexpr int MaxPictureSide = 16384;
constexpr long MaxPicturePixels = 64l * 1024 * 1024;

class ImageReader : public Object
{
public:
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual int GetDepth() = 0;
    // width * height * bytes per pixel of GetFormat().
    virtual int GetBufferSize() = 0;
    virtual int GetFormat() = 0;
    // Decodes every row into `destination` (GetBufferSize() bytes).
    virtual void Read(void* destination) = 0;

    // A new buffer of GetBufferSize() bytes filled by Read.
    Buffer* ReadBuffer();
    // A new RGBA bitmap of the picture (see Decode).
    Bitmap* ReadBitmap();

protected:
    static bool IsAbsurdSize(long width, long height)
    {
        return width > MaxPictureSide || height > MaxPictureSide || width * height > MaxPicturePixels;
    }
};

// What the file readers share: the stream they hold, the picture's size and format, and where
// each decoded row goes.
class PictureFileReader : public ImageReader
{
public:
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    int GetDepth() override { return 1; }
    int GetBufferSize() override { return width * height * components; }
    int GetFormat() override { return format; }

protected:
    // Takes a reference to `stream`. topDown false stores the rows bottom up.
    PictureFileReader(Stream* stream, bool topDown) : stream(Managed<Stream>::Share(stream)), topDown(topDown)
    {
    }

    // Where decoded row i goes in `destination`.
    unsigned char* RowIn(void* destination, long i) const
    {
        long row = topDown ? i : height - 1 - i;
        return static_cast<unsigned char*>(destination) + row * width * components;
    }

    Managed<Stream> stream;
    int width = 0;
    int height = 0;
    int components = 0; // bytes per pixel
    int format = 0;
    bool topDown;
};

} // namespace Vesk
