// The resource proxy over small archives: caching by exact path, picture loading (orientation,
// mip chains, premultiplication, pixel formats) and plain files.
#include "engine_fixture.h"

#include "DX10Wrapper/MipChain.h"
#include "DX10Wrapper/Texture2D.h"

#include <gtest/gtest.h>

namespace
{

using namespace EngineTest;
using DX10Wrapper::Texture2D;

Bytes OnePixel(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    return Png(1, 1, 6, {r, g, b, a});
}

// Reads the whole texture back on every call, four bytes per texel, so `index` counts texels in
// the order ReadTexture returns them; index 0 is the bottom row (see the orientation test below).
Rgba Texel(Texture2D* texture, int index = 0)
{
    Bytes pixels = ReadTexture(texture->texture);
    return Rgba{pixels[index * 4], pixels[index * 4 + 1], pixels[index * 4 + 2], pixels[index * 4 + 3]};
}

TEST(Proxy, AMissingArchiveFailsWithItsName)
{
    // With no archive, constructing the proxy itself throws, before any request, and the message
    // carries the archive's file name.
    ArchiveScope noArchive({}, false);
    EXPECT_EQ(ThrownMessage([] { DX10Wrapper::Proxy proxy(Device()); }),
              "Could not open Zip-archive: deepwell.ffs");
}

TEST(Proxy, TexturesAreCachedByTheExactPathWhateverTheFlags)
{
    ArchiveScope archive{{{"Data/Rock.png", OnePixel(10, 20, 30, 255)}}};
    DX10Wrapper::Proxy& proxy = *archive.proxy;
    Texture2D* first = proxy.GetTexture2D("Data/Rock.png", true, false);
    // A cache hit ignores the flags, so whatever mipMaps and premultiply the first request used
    // stay in effect for later requests of the same path.
    EXPECT_EQ(proxy.GetTexture2D("Data/Rock.png", false, true), first);

    // Letter case does not matter to the archive but does to the cache: the picture loads twice.
    Texture2D* other = proxy.GetTexture2D("data/rock.png", true, false);
    EXPECT_NE(other, first);
    EXPECT_EQ(Texel(other), (Rgba{10, 20, 30, 255}));
    // Two entries: "Data/Rock.png" and "data/rock.png" are different keys although they open the
    // same archive file.
    EXPECT_EQ(proxy.textures.Count(), 2);
}

TEST(Proxy, OnlyLowerCaseJpgAndPngEndingsArePictures)
{
    ArchiveScope archive{{{"Pic.PNG", OnePixel(1, 2, 3, 4)}}};
    const std::string expected = "Unknown texture extension (must be .jpg or .png): Pic.PNG";
    EXPECT_EQ(ThrownMessage([&] { archive.proxy->GetTexture2D("Pic.PNG", true, false); }), expected);
    EXPECT_EQ(ThrownMessage([&] { archive.proxy->GetBitmap("Pic.PNG"); }), expected);
    // The extension check runs before a cache entry is made, so the rejected path can be asked for
    // again and fail again.
    EXPECT_EQ(archive.proxy->textures.Count(), 0) << "a failed request leaves no cache entry";
}

TEST(Proxy, TexturesStoreTheBottomRowFirstAndBitmapsTheTopRowFirst)
{
    // Top row red, bottom row blue.
    ArchiveScope archive{{{"two.png", Png(1, 2, 6, {255, 0, 0, 255, 0, 0, 255, 255})}}};
    // The second round uses a different spelling because a cache hit would return the first
    // texture whatever mipMaps is.
    for (bool mipMaps : {true, false})
    {
        Texture2D* texture = archive.proxy->GetTexture2D(mipMaps ? "two.png" : "Two.png", mipMaps, false);
        // Texel 0 is blue, the PNG's second (bottom) row, on both the mip-mapped and the plain
        // path.
        EXPECT_EQ(Texel(texture, 0), (Rgba{0, 0, 255, 255})) << "mipMaps " << mipMaps;
    }
    Vesk::Bitmap* bitmap = archive.proxy->GetBitmap("two.png");
    // A bitmap keeps the PNG's order: At(0, 0) is the top row, red.
    EXPECT_EQ(bitmap->At(0, 0), (Vesk::Color{255, 0, 0, 255}));
    // Bitmaps are cached too: the second request returns the same pointer.
    EXPECT_EQ(archive.proxy->GetBitmap("two.png"), bitmap);
}

TEST(Proxy, PremultiplyingAppliesOnlyWithMipMaps)
{
    struct Case
    {
        bool mipMaps, premultiply;
        Rgba expected;
    };
    // Premultiplied with alpha 128: 255*128/255 = 128 and 128*128/255 = 64.25, truncated to 64;
    // alpha is kept. Without mip maps, premultiply has no effect.
    const Case cases[] = {
        {true, true, {128, 64, 0, 128}},
        {true, false, {255, 128, 0, 128}},
        {false, true, {255, 128, 0, 128}},
    };
    ArchiveScope archive{{{"glow.png", OnePixel(255, 128, 0, 128)}}};
    // Each case needs its own spelling, or the cache would hand back the first case's texture with
    // its flags.
    const char* spellings[] = {"glow.png", "Glow.png", "GLOW.png"}; // one cache entry each
    for (int i = 0; i < 3; ++i)
    {
        const Case& c = cases[i];
        Texture2D* texture = archive.proxy->GetTexture2D(spellings[i], c.mipMaps, c.premultiply);
        EXPECT_EQ(Texel(texture), c.expected) << "mipMaps " << c.mipMaps << ", premultiply " << c.premultiply;
    }
}

TEST(Proxy, MipMappedTexturesHaveTheWholeChainDownToOnePixel)
{
    ArchiveScope archive{
        {{"wide.png", Png(256, 64, 2, Bytes(256 * 64 * 3, 77))}, {"dot.png", OnePixel(1, 1, 1, 1)}}};
    D3D10_TEXTURE2D_DESC desc{};
    archive.proxy->GetTexture2D("wide.png", true, false)->texture->GetDesc(&desc);
    // The longest side, 256, halves eight times to reach 1, so there are 8 + 1 = 9 levels; a 1 x 1
    // picture gets a single level.
    EXPECT_EQ(desc.MipLevels, 9u);
    // The source is colour type 2, three bytes per pixel, yet the texture is four-channel RGBA.
    EXPECT_EQ(desc.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    archive.proxy->GetTexture2D("dot.png", true, false)->texture->GetDesc(&desc);
    EXPECT_EQ(desc.MipLevels, 1u);
}

TEST(Proxy, PixelFormatsWithoutMipMaps)
{
    ArchiveScope archive{{{"grey.png", Png(1, 1, 0, {90})}, {"greyalpha.png", Png(1, 1, 4, {90, 200})}}};
    // Grey pictures upload as RGBA, like colour ones, so format and bytes agree.
    EXPECT_EQ(Texel(archive.proxy->GetTexture2D("grey.png", false, false)), (Rgba{90, 90, 90, 255}));
    // Grey with alpha fails on both paths, but with different messages depending on mipMaps, so
    // each path does its own format check.
    EXPECT_EQ(ThrownMessage([&] { archive.proxy->GetTexture2D("greyalpha.png", false, false); }),
              "GetTexture2D(): unsupported image format (greyalpha.png)");
    EXPECT_EQ(ThrownMessage([&] { archive.proxy->GetTexture2D("greyalpha.png", true, false); }),
              "Unsupported pixel format (greyalpha.png)");
}

// Of the many pictures and models that can fail alike, the message says which one; a message that
// names its file already is left as it is.
TEST(Proxy, LoadErrorsNameTheArchivePath)
{
    ArchiveScope archive{{{"Data/creds/code.png", Text("not a picture at all")},
                          {"Data/env.jpg", Text("nor this")},
                          {"Data/model.psg", Text("nor a model")}}};
    DX10Wrapper::Proxy& proxy = *archive.proxy;
    // The decoder's message gets the archive path appended in parentheses.
    EXPECT_EQ(ThrownMessage([&] { proxy.GetBitmap("Data/creds/code.png"); }),
              "Error while reading from PNG file (Data/creds/code.png)");
    EXPECT_EQ(ThrownMessage([&] { proxy.GetTexture2D("Data/creds/code.png", false, false); }),
              "Error while reading from PNG file (Data/creds/code.png)");
    const std::string jpeg = ThrownMessage([&] { proxy.GetTexture2D("Data/env.jpg", true, false); });
    // Only the start and end of the JPEG message are fixed; the middle comes from the decoder.
    EXPECT_TRUE(jpeg.starts_with("Error while reading JPEG file: ")) << jpeg;
    EXPECT_TRUE(jpeg.ends_with(" (Data/env.jpg)")) << jpeg;
    const std::string scene = ThrownMessage([&] { proxy.GetScene("Data/model.psg"); });
    EXPECT_TRUE(scene.ends_with(" (Data/model.psg)")) << scene;
    // A missing file already names its path, so no parenthesised suffix is added.
    EXPECT_EQ(ThrownMessage([&] { proxy.GetBitmap("Data/lost.png"); }),
              "Couldn't locate file in zip-archive: Data/lost.png");
}

TEST(Proxy, PlainFilesAreReadAsTheyAre)
{
    // The explicit length 25 keeps the embedded '\0' (8 + 2 + 7 + 1 + 7 bytes); built from a plain
    // C string it would stop at 18.
    const std::string text("line one\r\nwith a \0 inside", 25);
    ArchiveScope archive{{{"Data/notes.txt", Text(text)}}};
    // The upper-case path still finds "Data/notes.txt", because the archive lookup ignores letter
    // case.
    Vesk::String read = archive.proxy->ReadTextFile("DATA/NOTES.TXT");
    // Comparing by Length() checks that the '\0' and the "\r\n" come back unchanged.
    EXPECT_EQ(std::string(read.CStr(), read.Length()), text);
    Vesk::Managed<Vesk::Stream> stream(archive.proxy->OpenFile("Data/notes.txt"));
    EXPECT_EQ(stream->GetLength(), 25);
    EXPECT_EQ(ThrownMessage([&] { archive.proxy->ReadTextFile("missing.txt"); }),
              "Couldn't locate file in zip-archive: missing.txt");
}

// The mip chain on its own, where the pixels are easy to see.
Vesk::Bitmap* Picture(int width, int height, const std::vector<Vesk::Color>& pixels)
{
    // Fills the bitmap row by row: pixel i goes to column i % width and row i / width. The caller
    // owns the result and wraps it in Managed.
    auto* bitmap = new Vesk::Bitmap(width, height);
    for (int i = 0; i < width * height; ++i)
        bitmap->At(i % width, i / width) = pixels[i];
    return bitmap;
}

TEST(MipChain, LevelsHalveRoundingDownToOnePixel)
{
    Vesk::Managed<Vesk::Bitmap> wide(Picture(256, 64, std::vector<Vesk::Color>(256 * 64)));
    DX10Wrapper::MipChain chain(wide.Get());
    const int sizes[9][2] = {{256, 64}, {128, 32}, {64, 16}, {32, 8}, {16, 4},
                             {8, 2},    {4, 1},    {2, 1},   {1, 1}};
    // Each level halves width and height, rounding down but never below 1: height reaches 1 at
    // level 6 while width keeps halving, 4 to 2 to 1, for 9 levels.
    ASSERT_EQ(chain.levels.Count(), 9);
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(chain.levels[i].width, sizes[i][0]) << "level " << i;
        EXPECT_EQ(chain.levels[i].height, sizes[i][1]) << "level " << i;
        // Rows are packed tightly at four bytes per pixel, with no padding.
        EXPECT_EQ(chain.levels[i].pitch, sizes[i][0] * 4) << "level " << i;
    }
}

TEST(MipChain, OddSizesAverageTheTopLeftBlockAndTruncate)
{
    // The third column and row must not reach level 1.
    const Vesk::Color x{255, 255, 255, 255};
    Vesk::Managed<Vesk::Bitmap> picture(Picture(3, 3,
                                                {{10, 0, 0, 3},
                                                 {20, 0, 0, 0},
                                                 x, //
                                                 {30, 1, 0, 0},
                                                 {41, 2, 0, 0},
                                                 x, //
                                                 x,
                                                 x,
                                                 x}));
    DX10Wrapper::MipChain chain(picture.Get());
    // 3 / 2 rounds down to 1, so level 1 is 1 x 1 and the chain has just two levels.
    ASSERT_EQ(chain.levels.Count(), 2);
    const Vesk::Color* level1 = static_cast<const Vesk::Color*>(chain.levels[1].data);
    // Only the top-left 2 x 2 block is averaged; including any white x pixel would push every
    // channel up.
    EXPECT_EQ(*level1, (Vesk::Color{25, 0, 0, 0})); // (10+20+30+41)/4 = 25.25; (1+2)/4 = 0.75; 3/4
}

TEST(MipChain, AOneWideColumnClampsToItsOnlyColumn)
{
    Vesk::Managed<Vesk::Bitmap> column(Picture(1, 2, {{100, 0, 0, 0}, {200, 0, 0, 0}}));
    DX10Wrapper::MipChain chain(column.Get());
    ASSERT_EQ(chain.levels.Count(), 2);
    // 1 / 2 would be 0 and is held at 1, so the horizontal neighbour is the same column: (100 +
    // 100 + 200 + 200) / 4 = 150.
    EXPECT_EQ(static_cast<const Vesk::Color*>(chain.levels[1].data)->r, 150);
}

TEST(MipChain, PremultiplyRoundsDown)
{
    Vesk::Managed<Vesk::Bitmap> picture(Picture(2, 1, {{255, 128, 0, 128}, {200, 100, 50, 255}}));
    DX10Wrapper::PremultiplyAlpha(*picture);
    // Each channel becomes channel*alpha/255, truncated: 128*128/255 = 64.25 gives 64.
    EXPECT_EQ(picture->At(0, 0), (Vesk::Color{128, 64, 0, 128}));
    // Alpha 255 leaves the pixel exactly as it was.
    EXPECT_EQ(picture->At(1, 0), (Vesk::Color{200, 100, 50, 255}));
}

} // namespace
