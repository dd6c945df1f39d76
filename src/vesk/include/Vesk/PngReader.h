// PngReader: PNG pictures through libpng, as 8-bit greyscale, greyscale-alpha, RGB or RGBA.
//
// Palettes become RGB, transparency chunks an alpha channel, 16-bit samples 8-bit, and samples
// below 8 bits one byte each; interlaced files decode to the finished picture. A library error
// (a damaged or short file among them) surfaces as Vesk::Exception; libpng's warnings go to its
// default output.
#pragma once

#include <Vesk/ImageReader.h>
#include <Vesk/Managed.h>
#include <Vesk/Stream.h>

#include <memory>

namespace Vesk
{

class PngReader : public ImageReader
{
public:
    // Takes a reference to `stream` and reads the header. topDown false stores the rows bottom up.
    PngReader(Stream* stream, bool topDown);
    ~PngReader() override;

    static PngReader* Create(Stream* stream, bool topDown) { return new PngReader(stream, topDown); }

    int GetWidth() override { return static_cast<int>(width); }
    int GetHeight() override { return static_cast<int>(height); }
    int GetDepth() override { return 1; }
    int GetBufferSize() override { return static_cast<int>(width * height) * components; }
    int GetFormat() override { return format; }
    void Read(void* destination) override;

    struct Decoder; // the libpng records, kept out of this header

private:
    Managed<Stream> stream;
    std::unique_ptr<Decoder> decoder;
    unsigned int width = 0;
    unsigned int height = 0;
    int format = 0;
    int components = 0;
    bool topDown;
};

} // namespace Vesk
