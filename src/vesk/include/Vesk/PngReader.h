// PngReader: PNG pictures through libpng, as 8-bit greyscale, greyscale-alpha, RGB or RGBA.
//
// Palettes become RGB, transparency chunks an alpha channel, 16-bit samples 8-bit, and samples
// below 8 bits one byte each; interlaced files decode to the finished picture. A library error
// (a damaged or short file among them) surfaces as Vesk::Exception; libpng's warnings go to its
// default output.
#pragma once

#include <Vesk/ImageReader.h>

#include <memory>

namespace Vesk
{

class PngReader : public PictureFileReader
{
public:
    // Takes a reference to `stream` and reads the header. topDown false stores the rows bottom up.
    PngReader(Stream* stream, bool topDown);
    ~PngReader() override;

    static PngReader* Create(Stream* stream, bool topDown) { return new PngReader(stream, topDown); }

    void Read(void* destination) override;

    struct Decoder; // the libpng records, kept out of this header

private:
    std::unique_ptr<Decoder> decoder;
};

} // namespace Vesk
