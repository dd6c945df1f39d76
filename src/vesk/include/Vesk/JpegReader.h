// JpegReader: JPEG pictures through libjpeg, as 8-bit greyscale (format 17) or RGB (format 3).
//
// Pulls its input from the stream in 1024-byte blocks; a stream that ends early is completed with
// an end-of-image marker, so the picture decodes with its missing part as libjpeg fills it. A
// library error surfaces as Vesk::Exception; libjpeg's warnings go to its default output. Does not
// scale, change the colour space or decode CMYK.
#pragma once

#include <Vesk/ImageReader.h>

#include <memory>

namespace Vesk
{

class JpegReader : public PictureFileReader
{
public:
    // Takes a reference to `stream` and reads the header. topDown false stores the rows bottom up.
    JpegReader(Stream* stream, bool topDown);
    ~JpegReader() override;

    static JpegReader* Create(Stream* stream, bool topDown) { return new JpegReader(stream, topDown); }

    void Read(void* destination) override;

    struct Decoder; // the libjpeg records, kept out of this header

private:
    std::unique_ptr<Decoder> decoder;
};

} // namespace Vesk
