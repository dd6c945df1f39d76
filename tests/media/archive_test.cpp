// The built data archive: every entry the demo loads is there under its exact name, and every
// picture decodes with the demo's own readers into what its effect samples.
#include "built_media.h"

#include <Vesk/BufferStream.h>
#include <Vesk/ImageDecoders.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Every archive entry the demo opens, by the effect that opens it. The squid, particle, plant and
// jellyfish programs join the list with their effects; their models and pictures are here already.
const char* const kLoadedEntries[] = {
    // director and camera
    "Data/camera.sync",
    // post-processing and radar
    "Data/postproc.hlsl", "Data/postproc_rays.hlsl", "Data/radialblur.hlsl", "Data/radialblur_scene.hlsl",
    "Data/lightmask.hlsl", "Data/blit.hlsl", "Data/radar/radar.hlsl",
    "Data/radar/a.jpg", "Data/radar/b.jpg", "Data/radar/c.jpg",
    // sky dome
    "Data/sphere/sphere.psg", "Data/sphere/skydome.hlsl", "Data/skydome-grad.jpg", "Data/skydome-dots.jpg",
    // edge filter
    "Data/edgefilter/edgemesh.hlsl", "Data/edgefilter/edgemesh_plain.hlsl", "Data/edgefilter/edgemesh_plain_instanced.hlsl",
    "Data/edgefilter/edgemesh_plain_instanced_colored.hlsl", "Data/edgefilter/edgemesh_plain_instanced_displaced.hlsl",
    "Data/edgefilter/edgemesh_plain_wobble.hlsl", "Data/edgefilter/findblurredges.hlsl",
    "Data/edgefilter/mergeblurrededges.hlsl",
    // squid
    "Data/squid/squid.psg", "Data/squid/squid.hlsl", "Data/squid/normalmapl.jpg", "Data/env.jpg",
    // particles
    "Data/FakeSmoke.hlsl", "Data/bubble.png", "Data/deepwell.png", "Data/lumenfold.png", "Data/creds/code.png",
    "Data/creds/kestrel.png", "Data/creds/heron.png", "Data/creds/music.png", "Data/creds/plover.png",
    "Data/creds/3dgraphics.png", "Data/creds/osprey.png", "Data/greets/0.png", "Data/greets/1.png", "Data/greets/2.png",
    "Data/greets/3.png", "Data/greets/4.png", "Data/greets/5.png", "Data/greets/6.png", "Data/greets/7.png",
    "Data/greets/8.png", "Data/greets/9.png", "Data/greets/10.png", "Data/greets/11.png", "Data/greets/12.png",
    "Data/greets/13.png", "Data/greets/14.png", "Data/greets/15.png", "Data/greets/16.png", "Data/greets/17.png",
    "Data/greets/18.png", "Data/greets/19.png", "Data/greets/20.png", "Data/greets/21.png", "Data/greets/22.png",
    "Data/scroller.png",
    // sea models and fish
    "Data/plante.psg", "Data/chocolate.psg", "Data/sjefen.psg", "Data/crash/crash.psg", "Data/squidland.psg",
    "Data/env2.jpg", "Data/env3.jpg", "Data/env4.jpg", "Data/disp.jpg", "Data/minifish.psg",
    // plants
    "Data/plante/ding0.psg", "Data/plante/ding1.psg", "Data/plante/ding2.psg", "Data/plante/ding4.psg",
    "Data/plante/plante.hlsl", "Data/disp.jpg",
    // jellyfish
    "Data/jelly/threads.psg", "Data/jelly/jelly.psg", "Data/jelly/jelly.hlsl", "Data/jelly/jelly2.hlsl",
    "Data/jelly/bell.hlsl", "Data/jelly/threads.hlsl",
};

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Decodes a picture as the demo's resource proxy does: the reader by extension, top row first.
Vesk::Managed<Vesk::Bitmap> DecodePicture(const std::string& name, Vesk::Stream* stream)
{
    Vesk::Managed<Vesk::ImageReader> reader;
    if (EndsWith(name, ".png"))
        reader.Reset(Vesk::PngReader::Create(stream, true));
    else
        reader.Reset(Vesk::JpegReader::Create(stream, true));
    return Vesk::Managed<Vesk::Bitmap>(reader->ReadBitmap());
}

Vesk::Managed<Vesk::Bitmap> DecodeEntry(const std::string& name)
{
    Vesk::Managed<Vesk::Stream> stream = mediatest::OpenEntry(name);
    return DecodePicture(name, stream.Get());
}

Vesk::Managed<Vesk::Bitmap> DecodeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(bytes.empty()) << path;
    auto* buffer = new Vesk::Buffer(static_cast<int>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer->data);
    Vesk::Managed<Vesk::Stream> stream(new Vesk::BufferStream(buffer));
    return DecodePicture(path, stream.Get());
}

TEST(Archive, HoldsEveryEntryTheDemoLoads)
{
    for (const char* name : kLoadedEntries) {
        try {
            mediatest::OpenEntry(name);
        } catch (const Vesk::Exception& error) {
            ADD_FAILURE() << name << ": " << mediatest::Message(error);
        }
    }
}

TEST(Archive, EveryPictureDecodesWithTheDemosReaders)
{
    for (const char* name : kLoadedEntries) {
        std::string entry = name;
        if (!EndsWith(entry, ".jpg") && !EndsWith(entry, ".png")) continue;
        SCOPED_TRACE(entry);
        try {
            Vesk::Managed<Vesk::Bitmap> bitmap = DecodeEntry(entry);
            EXPECT_GE(bitmap->width, 32);
            EXPECT_GE(bitmap->height, 32);
        } catch (const Vesk::Exception& error) {
            ADD_FAILURE() << mediatest::Message(error);
        }
    }
}

// The particles are born where byte 0 (red) is bright: each text picture needs bright text on a
// dark ground, with nothing bright at its border (a stray edge would become a line of particles).
TEST(Archive, TextPicturesAreBrightTextOnBlack)
{
    for (const char* name : kLoadedEntries) {
        std::string entry = name;
        if (!EndsWith(entry, ".png") || entry == "Data/bubble.png") continue;
        SCOPED_TRACE(entry);
        Vesk::Managed<Vesk::Bitmap> bitmap = DecodeEntry(entry);
        long lit = 0, total = static_cast<long>(bitmap->width) * bitmap->height;
        for (int y = 0; y < bitmap->height; ++y)
            for (int x = 0; x < bitmap->width; ++x) {
                unsigned char red = bitmap->At(x, y).r;
                lit += red > 128;
                bool border = x == 0 || y == 0 || x == bitmap->width - 1 || y == bitmap->height - 1;
                if (border) {
                    ASSERT_LT(red, 16) << "at " << x << ", " << y;
                }
            }
        EXPECT_GT(lit, total / 100) << "too little text";
        EXPECT_LT(lit, total / 2) << "the ground should be dark";
    }
}

TEST(Archive, BubbleSpriteFadesOutToTransparentEdges)
{
    Vesk::Managed<Vesk::Bitmap> bubble = DecodeEntry("Data/bubble.png");
    EXPECT_EQ(bubble->At(0, 0).a, 0);
    EXPECT_GT(bubble->At(bubble->width / 2, bubble->height / 2).a, 128);
}

TEST(LauncherArt, BannerAndIconHaveTheDialogsSizes)
{
    const std::string dir = SALTMARSH_LAUNCHER_ART_DIR;
    Vesk::Managed<Vesk::Bitmap> banner = DecodeFile(dir + "/banner.png");
    Vesk::Managed<Vesk::Bitmap> icon = DecodeFile(dir + "/icon.png");
    EXPECT_EQ(banner->width, 450);
    EXPECT_EQ(banner->height, 190);
    EXPECT_EQ(icon->width, 48);
    EXPECT_EQ(icon->height, 48);
}

} // namespace
