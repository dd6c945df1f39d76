// The PNG and JPEG readers, the decoders to RGBA bitmaps, and bitmaps and volumes themselves.
#include "test_pictures.h"
#include "thrown.h"

#include <Vesk/ImageDecoders.h>
#include <Vesk/Map3D.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using testfiles::Bytes;
using testfiles::PngPicture;
using testfiles::StreamOver;
using Vesk::Managed;

namespace
{

// The sample values a picture of `channels` samples per pixel holds, below `limit`.
std::vector<unsigned> Samples(int width, int height, int channels, unsigned limit)
{
    // A fixed pattern reduced below limit, so with limit 4 every value lies in 0 to 3; the first
    // sample is 13 % 4 = 1.
    std::vector<unsigned> samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * channels; ++x)
            samples.push_back((x * 37u + y * 101u + 13u) % limit);
    return samples;
}

Bytes ReadAll(Vesk::ImageReader& reader)
{
    // Adopts the buffer the reader returns, so it is released once its bytes are copied.
    Managed<Vesk::Buffer> buffer(reader.ReadBuffer());
    return Bytes(buffer->data, buffer->data + buffer->size);
}

Managed<Vesk::PngReader> PngOf(const Bytes& file, bool topDown = true)
{
    // topDown chooses the row order of the decoded buffer; the tests show header errors are thrown
    // here, at construction.
    return Managed<Vesk::PngReader>(new Vesk::PngReader(StreamOver(file).Get(), topDown));
}

Managed<Vesk::JpegReader> JpegOf(const Bytes& file, bool topDown = true)
{
    return Managed<Vesk::JpegReader>(new Vesk::JpegReader(StreamOver(file).Get(), topDown));
}

const std::vector<png_color> fourColors = {{10, 20, 30}, {200, 100, 50}, {0, 255, 0}, {255, 255, 255}};

struct PngCase
{
    const char* name;
    PngPicture picture;
    // The reader's GetFormat code; these cases expect 3 for RGB, 4 for RGBA, 17 for grey and 19
    // for grey with alpha.
    int format;
    // The decoded bytes of sample i of the file (i counts the file's samples, not the output's).
    std::function<Bytes(unsigned sample)> expected;
};

Bytes Same(unsigned s)
{
    // One output byte holding the sample itself.
    return {static_cast<unsigned char>(s)};
}
Bytes FromPalette(unsigned s)
{
    // A palette index becomes its colour's three bytes.
    return {fourColors[s].red, fourColors[s].green, fourColors[s].blue};
}

PngPicture Picture(int colorType, int bitDepth, std::vector<png_color> palette = {})
{
    PngPicture picture;
    picture.colorType = colorType;
    picture.bitDepth = bitDepth;
    picture.palette = std::move(palette);
    // Samples fill the whole bit depth, 65536 values at 16 bits, or stay below the palette size.
    unsigned limit = picture.palette.empty() ? 1u << bitDepth : static_cast<unsigned>(picture.palette.size());
    picture.samples = Samples(picture.width, picture.height, testfiles::ChannelsOf(colorType), limit);
    return picture;
}

PngPicture Interlaced(PngPicture picture)
{
    picture.width = 13; // several passes leave out whole rows and columns at this size
    picture.height = 11;
    picture.interlaced = true;
    // Regenerated below 256, which fits the 8-bit types the interlaced cases use.
    picture.samples = Samples(picture.width, picture.height, testfiles::ChannelsOf(picture.colorType), 256);
    return picture;
}

} // namespace

TEST(PngReader, DecodesEveryKindOfPicture)
{
    // Low bit depths are widened to 8 bits by scaling: 1 * 255, 3 * 85 and 15 * 17 all reach 255.
    auto scaled = [](unsigned factor) { return [factor](unsigned s) { return Same(s * factor); }; };
    PngCase cases[] = {
        {"RGB 8", Picture(PNG_COLOR_TYPE_RGB, 8), 3, Same},
        {"RGBA 8", Picture(PNG_COLOR_TYPE_RGB_ALPHA, 8), 4, Same},
        {"RGBA 16", Picture(PNG_COLOR_TYPE_RGB_ALPHA, 16), 4, [](unsigned s) { return Same(s >> 8); }},
        {"grey 8", Picture(PNG_COLOR_TYPE_GRAY, 8), 17, Same},
        {"grey 16", Picture(PNG_COLOR_TYPE_GRAY, 16), 17, [](unsigned s) { return Same(s >> 8); }},
        {"grey 1", Picture(PNG_COLOR_TYPE_GRAY, 1), 17, scaled(255)},
        {"grey 2", Picture(PNG_COLOR_TYPE_GRAY, 2), 17, scaled(85)},
        {"grey 4", Picture(PNG_COLOR_TYPE_GRAY, 4), 17, scaled(17)},
        {"grey alpha 8", Picture(PNG_COLOR_TYPE_GRAY_ALPHA, 8), 19, Same},
        {"palette 1", Picture(PNG_COLOR_TYPE_PALETTE, 1, {fourColors[0], fourColors[1]}), 3, FromPalette},
        {"palette 2", Picture(PNG_COLOR_TYPE_PALETTE, 2, fourColors), 3, FromPalette},
        {"palette 4", Picture(PNG_COLOR_TYPE_PALETTE, 4, fourColors), 3, FromPalette},
        {"palette 8", Picture(PNG_COLOR_TYPE_PALETTE, 8, fourColors), 3, FromPalette},
        {"interlaced RGB", Interlaced(Picture(PNG_COLOR_TYPE_RGB, 8)), 3, Same},
        {"interlaced grey alpha", Interlaced(Picture(PNG_COLOR_TYPE_GRAY_ALPHA, 8)), 19, Same},
    };
    for (const PngCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto reader = PngOf(testfiles::EncodePng(c.picture));
        EXPECT_EQ(c.format, reader->GetFormat());
        EXPECT_EQ(c.picture.width, reader->GetWidth());
        EXPECT_EQ(c.picture.height, reader->GetHeight());
        // A flat picture reports depth 1.
        EXPECT_EQ(1, reader->GetDepth());
        Bytes expected;
        for (unsigned sample : c.picture.samples)
        {
            Bytes bytes = c.expected(sample);
            expected.insert(expected.end(), bytes.begin(), bytes.end());
        }
        // For RGB 8 each sample adds one byte, so the buffer is width * height * 3 bytes.
        EXPECT_EQ(static_cast<int>(expected.size()), reader->GetBufferSize());
        EXPECT_EQ(expected, ReadAll(*reader));
    }
}

TEST(PngReader, TransparencyChunksBecomeAlpha)
{
    PngPicture palette = Picture(PNG_COLOR_TYPE_PALETTE, 2, fourColors);
    palette.paletteAlpha = {0, 128}; // entries past the chunk stay opaque
    auto reader = PngOf(testfiles::EncodePng(palette));
    ASSERT_EQ(4, reader->GetFormat());
    Bytes pixels = ReadAll(*reader);
    for (size_t i = 0; i < palette.samples.size(); ++i)
    {
        unsigned entry = palette.samples[i];
        Bytes expected = FromPalette(entry);
        // Entry 0 gets alpha 0, entry 1 gets 128, and entries 2 and 3, past the chunk, get 255.
        expected.push_back(entry == 0 ? 0 : entry == 1 ? 128 : 255);
        EXPECT_EQ(expected, Bytes(pixels.begin() + 4 * i, pixels.begin() + 4 * i + 4)) << "pixel " << i;
    }

    PngPicture grey = Picture(PNG_COLOR_TYPE_GRAY, 8);
    // Marks the first sample's grey as transparent, which turns the format into 19.
    grey.transparentColor = png_color_16{0, 0, 0, 0, static_cast<png_uint_16>(grey.samples[0])};
    auto greyReader = PngOf(testfiles::EncodePng(grey));
    EXPECT_EQ(19, greyReader->GetFormat());
    Bytes greyPixels = ReadAll(*greyReader);
    // The first pixel is its grey followed by alpha 0.
    EXPECT_EQ(Bytes({static_cast<unsigned char>(grey.samples[0]), 0}),
              Bytes(greyPixels.begin(), greyPixels.begin() + 2));
    EXPECT_THROW(greyReader->ReadBitmap(), Vesk::Exception) << "format 19 has no bitmap";
}

TEST(PngReader, BottomUpPutsTheFirstRowLast)
{
    PngPicture picture = Picture(PNG_COLOR_TYPE_GRAY, 8);
    Bytes file = testfiles::EncodePng(picture);
    Bytes topDown = ReadAll(*PngOf(file, true));
    Bytes bottomUp = ReadAll(*PngOf(file, false));
    // For 8-bit grey a row is width bytes.
    const int row = picture.width;
    for (int y = 0; y < picture.height; ++y)
        EXPECT_EQ(Bytes(topDown.begin() + y * row, topDown.begin() + (y + 1) * row),
                  Bytes(bottomUp.end() - (y + 1) * row, bottomUp.end() - y * row))
            << "row " << y;
}

TEST(PngReader, DamagedFilesFailWithTheReadersError)
{
    // Every kind of damage below ends in this one message from the PNG reader.
    const char* error = "Error while reading from PNG file";
    Bytes good = testfiles::EncodePng(Interlaced(Picture(PNG_COLOR_TYPE_RGB, 8)));

    ExpectThrows(error, "src/media/PngReader", 24,
                 [] { PngOf(testfiles::ToBytes("GIF89a, not a PNG at all")); });
    // An empty file fails as the header is read.
    ExpectThrows(error, "src/media/PngReader", 24, [] { PngOf({}); });

    Bytes truncated(good.begin(), good.end() - 40); // cut inside the picture data
    ExpectThrows(error, "src/media/PngReader", 24, [&] { ReadAll(*PngOf(truncated)); });

    Bytes badCrc = good;
    badCrc[29] ^= 0x01; // the IHDR chunk's CRC
    ExpectThrows(error, "src/media/PngReader", 24, [&] { PngOf(badCrc); });

    Bytes badData = good;
    // Scrambles the bytes from 60 up to 20 before the end, leaving the header intact, so the
    // failure comes while reading.
    for (size_t i = 60; i < badData.size() - 20; ++i)
        badData[i] ^= 0xA5;
    ExpectThrows(error, "src/media/PngReader", 24, [&] { ReadAll(*PngOf(badData)); });
}

TEST(PngReader, AbsurdSizesAreRefusedBeforeAllocating)
{
    const struct
    {
        unsigned width, height;
    } sizes[] = {{16385, 1}, {1, 16385}, {8192, 8193}, {0x7FFFFFFF, 0x7FFFFFFF}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        ExpectThrows("Error while reading from PNG file", "src/media/PngReader", 24,
                     [&] { PngOf(testfiles::PngHeaderClaiming(size.width, size.height)); });
    }
    // The largest accepted header reads fine; only the missing data fails.
    auto reader = PngOf(testfiles::PngHeaderClaiming(16384, 4096));
    EXPECT_EQ(16384, reader->GetWidth());
    // The header claims pixels the file does not hold.
    ExpectThrows("Error while reading from PNG file", "src/media/PngReader", 24, [&] { ReadAll(*reader); });
}

TEST(JpegReader, GreyAndColourPictures)
{
    Bytes grey(16 * 8);
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = i < grey.size() / 2 ? 30 : 220; // top half dark, bottom half light
    auto greyReader = JpegOf(testfiles::EncodeJpeg(16, 8, JCS_GRAYSCALE, 1, grey));
    EXPECT_EQ(17, greyReader->GetFormat());
    EXPECT_EQ(16 * 8, greyReader->GetBufferSize());
    Bytes decoded = ReadAll(*greyReader);
    // JPEG is lossy, so decoded bytes may differ by up to 3.
    for (size_t i = 0; i < grey.size(); ++i)
        ASSERT_NEAR(grey[i], decoded[i], 3) << "pixel " << i;

    Bytes colour(16 * 16 * 3);
    for (size_t i = 0; i < colour.size(); i += 3)
    {
        colour[i] = 200;
        colour[i + 1] = 40;
        colour[i + 2] = 90;
    }
    auto colourReader = JpegOf(testfiles::EncodeJpeg(16, 16, JCS_RGB, 3, colour));
    EXPECT_EQ(3, colourReader->GetFormat());
    // The colour picture goes through ReadBitmap and comes out as RGBA with opaque alpha.
    Managed<Vesk::Bitmap> bitmap(colourReader->ReadBitmap());
    ASSERT_EQ(16, bitmap->width);
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            Vesk::Color pixel = bitmap->At(x, y);
            ASSERT_NEAR(200, pixel.r, 3);
            ASSERT_NEAR(40, pixel.g, 3);
            ASSERT_NEAR(90, pixel.b, 3);
            ASSERT_EQ(255, pixel.a);
        }
    }
}

TEST(JpegReader, BottomUpPutsTheFirstRowLast)
{
    // Top half 20, bottom half 240.
    Bytes grey(8 * 16, 20);
    std::fill(grey.begin() + 8 * 8, grey.end(), 240);
    Bytes decoded = ReadAll(*JpegOf(testfiles::EncodeJpeg(8, 16, JCS_GRAYSCALE, 1, grey), false));
    // Bottom-up, the first byte comes from the last, light row.
    EXPECT_NEAR(240, decoded.front(), 3);
    EXPECT_NEAR(20, decoded.back(), 3);
}

TEST(JpegReader, UnsupportedAndDamagedFiles)
{
    Bytes cmyk(8 * 8 * 4, 100);
    // CMYK is refused already in the constructor.
    ExpectThrows("Unsupported JPEG pixel format", "src/media/JpegReader", 112,
                 [&] { JpegOf(testfiles::EncodeJpeg(8, 8, JCS_CMYK, 4, cmyk)); });

    // Thrown returns the exception when one is thrown, so its fields can be checked one by one.
    std::optional<Vesk::Exception> notJpeg =
        Thrown([] { JpegOf(testfiles::ToBytes("\x89PNG, not a JPEG")); });
    ASSERT_TRUE(notJpeg);
    EXPECT_STREQ("Error while reading JPEG file: Not a JPEG file: starts with 0x89 0x50",
                 notJpeg->message.CStr());
    EXPECT_STREQ("src/media/JpegReader", notJpeg->source.CStr());
    EXPECT_EQ(64, notJpeg->line);

    // An empty stream is completed with an end-of-image marker, which libjpeg rejects as a header.
    ExpectThrows("Error while reading JPEG file: Not a JPEG file: starts with 0xff 0xd9",
                 "src/media/JpegReader", 64, [] { JpegOf({}); });
}

TEST(JpegReader, AStreamEndingEarlyStillDecodes)
{
    Bytes grey(64 * 64);
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<unsigned char>(i * 7);
    Bytes file = testfiles::EncodeJpeg(64, 64, JCS_GRAYSCALE, 1, grey);
    file.resize(file.size() / 2);
    auto reader = JpegOf(file);
    // Half the file is gone, yet reading yields the full 64 * 64 bytes instead of failing.
    EXPECT_EQ(64 * 64, static_cast<int>(ReadAll(*reader).size()));
}

TEST(JpegReader, AbsurdSizesAreRefusedBeforeAllocating)
{
    Bytes file = testfiles::EncodeJpeg(8, 8, JCS_GRAYSCALE, 1, Bytes(64, 128));
    // The baseline frame header: FF C0, length, precision, then height and width.
    size_t frame = 0;
    while (!(file[frame] == 0xFF && file[frame + 1] == 0xC0))
        ++frame;
    const struct
    {
        unsigned width, height;
    } sizes[] = {{16385, 8}, {8, 16385}, {9000, 9000}};
    for (const auto& size : sizes)
    {
        Bytes claiming = file;
        // Offsets from the marker: FF C0 at 0 and 1, length at 2 and 3, precision at 4, height at
        // 5 and 6, width at 7 and 8, each big-endian.
        claiming[frame + 5] = static_cast<unsigned char>(size.height >> 8);
        claiming[frame + 6] = static_cast<unsigned char>(size.height);
        claiming[frame + 7] = static_cast<unsigned char>(size.width >> 8);
        claiming[frame + 8] = static_cast<unsigned char>(size.width);
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        // 16385 in either dimension, or 9000 x 9000 by area, is refused as too large.
        ExpectThrows("Error while reading JPEG file: Picture too large", "src/media/JpegReader", 64,
                     [&] { JpegOf(claiming); });
    }
}

TEST(Decode, ExpandsToRgbaAndSharesRgba)
{
    Managed<Vesk::Buffer> rgba(new Vesk::Buffer(2 * 4));
    const unsigned char pixels[] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(rgba->data, pixels, sizeof(pixels));
    // Format 4, width 2, height 1: RGBA data is used in place.
    Managed<Vesk::Bitmap> shared(Vesk::Decode(4, 2, 1, rgba.Get()));
    EXPECT_EQ(rgba->data, shared->pixels) << "RGBA is not copied";
    // The test's handle and the bitmap each hold a reference.
    EXPECT_EQ(2, rgba->refCount);
    // Two pixels of four bytes make a pitch of 8.
    EXPECT_EQ(8, shared->pitch);
    EXPECT_EQ(Vesk::Color(5, 6, 7, 8), shared->At(1, 0));

    Managed<Vesk::Buffer> rgb(new Vesk::Buffer(2 * 3));
    std::memcpy(rgb->data, pixels, 6);
    // Width 1, height 2, so the second RGB triple is row 1 and alpha is filled with 255.
    Managed<Vesk::Bitmap> expanded(Vesk::Decode(3, 1, 2, rgb.Get()));
    EXPECT_EQ(Vesk::Color(1, 2, 3, 255), expanded->At(0, 0));
    EXPECT_EQ(Vesk::Color(4, 5, 6, 255), expanded->At(0, 1));
    // The RGB source is not kept, because the bitmap holds new RGBA bytes.
    EXPECT_EQ(1, rgb->refCount);

    Managed<Vesk::Buffer> grey(new Vesk::Buffer(3));
    std::memcpy(grey->data, pixels, 3);
    Managed<Vesk::Bitmap> fromGrey(Vesk::Decode(17, 3, 1, grey.Get()));
    EXPECT_EQ(Vesk::Color(3, 3, 3, 255), fromGrey->At(2, 0));
    // Three grey pixels widened to RGBA make a pitch of 12.
    EXPECT_EQ(12, fromGrey->pitch);

    // Grey with alpha (19) and the codes 0 and 5 have no decoder.
    for (int format : {19, 0, 5})
    {
        SCOPED_TRACE(format);
        ExpectThrows("Unsupported pixel format", "src/media/ImageDecoders", 17,
                     [&] { Vesk::Decode(format, 1, 1, grey.Get()); });
    }
}

TEST(Decode, ReadBitmapKeepsTheReadersRowOrder)
{
    PngPicture picture = Picture(PNG_COLOR_TYPE_RGB_ALPHA, 8);
    Bytes file = testfiles::EncodePng(picture);
    Managed<Vesk::Bitmap> topDown(PngOf(file, true)->ReadBitmap());
    Managed<Vesk::Bitmap> bottomUp(PngOf(file, false)->ReadBitmap());
    EXPECT_EQ(1, topDown->buffer->refCount) << "the bitmap holds the only reference to the read buffer";
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            EXPECT_EQ(topDown->At(x, y), bottomUp->At(x, picture.height - 1 - y));
    const unsigned* s = picture.samples.data();
    // The top-left pixel carries the first four samples of the file.
    EXPECT_EQ(Vesk::Color(s[0], s[1], s[2], s[3]), topDown->At(0, 0));
}

TEST(Map3D, LaysCellsOutInRowsAndSlices)
{
    Managed<Vesk::Volume> volume(new Vesk::Volume(4, 3, 2));
    // Cells are four floats, 16 bytes: a row is 4 * 16 = 64, a slice 64 * 3 = 192, and two slices
    // 384.
    EXPECT_EQ(64, volume->rowPitch);
    EXPECT_EQ(192, volume->slicePitch);
    EXPECT_EQ(384, volume->buffer->size);
    volume->At(3, 2, 1) = Vesk::Vector4t<float>(1, 2, 3, 4);
    // Cell (3, 2, 1) is the last one, at 384 - 16.
    const float* last = reinterpret_cast<const float*>(volume->cells + 384 - 16);
    EXPECT_EQ(1.0f, last[0]);
    EXPECT_EQ(4.0f, last[3]);
}

namespace
{

// A stream whose storage fails part way, as a damaged medium might.
class FailingStream : public Vesk::BufferStream
{
public:
    FailingStream(const Bytes& bytes, int failAfter)
        : Vesk::BufferStream(new Vesk::Buffer(static_cast<int>(bytes.size()))), failAfter(failAfter)
    {
        // The stream reads from its own copy of the bytes.
        std::memcpy(GetBuffer()->data, bytes.data(), bytes.size());
    }
    int Read(void* destination, int elementSize, int count) override
    {
        // Fails any read that would end past failAfter bytes.
        if (GetPosition() + elementSize * count > failAfter)
            throw Vesk::Exception("The medium failed");
        return Vesk::BufferStream::Read(destination, elementSize, count);
    }

private:
    int failAfter;
};

} // namespace

TEST(ImageReader, AStreamsOwnExceptionComesOutOfTheLibraryUnchanged)
{
    Bytes png = testfiles::EncodePng(Picture(PNG_COLOR_TYPE_RGB, 8));
    Bytes noise(64 * 64);
    // Noise makes the file larger than 2048 bytes, as the assertion below checks.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<unsigned char>(i * 2654435761u >> 24);
    Bytes jpeg = testfiles::EncodeJpeg(64, 64, JCS_GRAYSCALE, 1, noise);
    ASSERT_GT(jpeg.size(), 2048u) << "the header must come whole in the first 1024-byte block";
    const struct
    {
        const char* name;
        std::function<void()> read;
    } cases[] = {
        {"PNG header",
         [&] { Vesk::PngReader(Managed<FailingStream>(new FailingStream(png, 20)).Get(), true); }},
        {"PNG rows",
         [&]
         {
             Vesk::PngReader reader(Managed<FailingStream>(new FailingStream(png, 100)).Get(), true);
             ReadAll(reader);
         }},
        {"JPEG rows",
         [&]
         {
             Vesk::JpegReader reader(
                 Managed<FailingStream>(new FailingStream(jpeg, static_cast<int>(jpeg.size()) - 10)).Get(),
                 true);
             ReadAll(reader);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The stream's own message, with the source and zero that an exception built from a
        // message alone carries: the readers must pass it through rather than wrap it in their own
        // error.
        ExpectThrows("The medium failed", "<unknown>", 0, c.read);
    }
}
