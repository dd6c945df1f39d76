// The edge filter, the sky dome and the post-processing chain drawn for real (offscreen, with the
// built archive) and read back: outlines around a model, the dome behind it, the picture in the
// letterbox.
#include "System/FrameGrabber.h"
#include "System/Globals.h"
#include "System/RenderTarget2D.h"
#include "archive_variant.h"
#include "director/SharedStates.h"
#include "effects/dome/SkyDome.h"
#include "effects/edges/EdgeFilter.h"
#include "effects/jellyfish/JellyFish.h"
#include "effects/particles/FakeSmoke.h"
#include "effects/post/PostProcess.h"
#include "effects/radar/Radar.h"
#include "effects/squid/Squid.h"
#include "effects/squid/SquidSegments.h"
#include "offscreen_demo.h"
#include "still_timer.h"

#include "DX10Wrapper/DrawableScene.h"
#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/Scene.h"
#include "DX10Wrapper/Texture2D.h"
#include "DX10Wrapper/Window.h"
#include "os/Window.h"

#include <Vesk/Camera.h>
#include <Vesk/Exception.h>
#include <sync/Device.h>
#include <sync/SyncValue.h>
#include <sync/Timer.h>

#include <Vesk/Managed.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kSize = 96;

struct Color
{
    float r, g, b;
    float Brightness() const { return r + g + b; }
};

float HalfToFloat(std::uint16_t h)
{
    const int exponent = (h >> 10) & 0x1f, mantissa = h & 0x3ff;
    const float sign = (h & 0x8000) ? -1.0f : 1.0f;
    if (exponent == 0)
        return sign * std::ldexp(float(mantissa), -24);
    return sign * std::ldexp(float(mantissa | 0x400), exponent - 25);
}

// The demo's objects on an offscreen device over the archive the build made.
class Effects : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { OpenOffscreenDemo(kSize); }

    void SetUp() override
    {
        Vesk::sharedCamera = Vesk::Camera();
        Vesk::sharedCamera.aspect = 1.0f;
        const float black[4] = {0, 0, 0, 1};
        g_device->GetDevice()->ClearRenderTargetView(g_mainTarget->targetView, black);
        g_device->GetDevice()->ClearDepthStencilView(g_mainTarget->depthView, D3D10_CLEAR_DEPTH, 1.0f, 0);
        edgeFilter->Clear();
    }

    // A fish 20 units ahead of the camera, drawn through the plain mesh pass.
    static void DrawFish()
    {
        const Vesk::Vector3t<float> at = Vesk::sharedCamera.position + Vesk::sharedCamera.Forward() * 20.0f;
        const auto world = Vesk::Matrix4t<float>::Translation(at.x, at.y, at.z);
        DX10Wrapper::Mesh* fish = g_proxy->GetScene("Data/minifish.psg")->nodes[0].mesh;
        edgeFilter->DrawPlain(world, fish, g_proxy->GetTexture2D("Data/env2.jpg", true, false));
    }

    static std::vector<Color> ReadMainTarget() { return ReadTarget(*g_mainTarget); }

    // Fills the main target with black, and white in the rows (counted from the top) that `white` picks.
    template <class Rows> static void FillMainTargetRows(Rows white)
    {
        constexpr std::uint16_t kHalfOne = 0x3C00;
        std::vector<std::uint16_t> texels(std::size_t(kSize) * kSize * 4);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                for (int c = 0; c < 4; ++c)
                    texels[(std::size_t(y) * kSize + x) * 4 + c] = white(y) || c == 3 ? kHalfOne : 0;
        g_device->GetDevice()->UpdateSubresource(g_mainTarget->texture, 0, nullptr, texels.data(), kSize * 8,
                                                 0);
    }

    static std::vector<Color> ReadTarget(const RenderTarget2D& target)
    {
        const std::vector<std::uint8_t> bytes =
            ReadBack(target.texture, DXGI_FORMAT_R16G16B16A16_FLOAT, kSize, 8);
        std::vector<std::uint16_t> halves(bytes.size() / 2);
        std::memcpy(halves.data(), bytes.data(), bytes.size());
        std::vector<Color> pixels;
        for (std::size_t i = 0; i < halves.size(); i += 4)
            pixels.push_back(
                {HalfToFloat(halves[i]), HalfToFloat(halves[i + 1]), HalfToFloat(halves[i + 2])});
        return pixels;
    }
};

TEST_F(Effects, ComposeOutlinesAModelAndTheDomeStaysBehindIt)
{
    DrawFish();
    edgeFilter->Compose();
    Vesk::Managed<SkyDome> dome(new SkyDome());
    dome->Draw();
    EXPECT_EQ(Vesk::sharedCamera.zFar, 10000.0f) << "the dome's far plane never outlives its draw";

    const std::vector<Color> pixels = ReadMainTarget();
    const Color corner = pixels[0];
    const Color centre = pixels[(kSize / 2) * kSize + kSize / 2];
    EXPECT_GT(corner.b, 0.05f) << "the water fills the background";
    EXPECT_GT(centre.Brightness(), 0.05f) << "the fish is lit";
    EXPECT_GT(std::abs(centre.Brightness() - corner.Brightness()), 0.02f) << "the dome did not paint over the fish";

    // Along the middle row, between the water and the fish, the outline is darker than both.
    float darkest = 10;
    for (int x = 0; x < kSize; ++x)
        darkest = std::min(darkest, pixels[(kSize / 2) * kSize + x].Brightness());
    EXPECT_LT(darkest, 0.5f * std::min(corner.Brightness(), centre.Brightness()));
}

TEST_F(Effects, WithoutComposeNothingOfTheSceneTargetsArrives)
{
    DrawFish();
    for (const Color& c : ReadMainTarget())
        ASSERT_EQ(c.Brightness(), 0.0f);
}

// A constant as the vertex stage of a pass receives it.
float VertexConstant(Drawable& pass, const char* name)
{
    DX10Wrapper::ShaderConstantBuffers& constants = *pass.vertexConstants;
    DX10Wrapper::ShaderConstantBuffers::Loc loc;
    EXPECT_TRUE(constants.locations.TryGetValue(name, loc)) << name;
    float value = 0;
    std::memcpy(&value, constants.shadows[loc.buffer].Data() + loc.offset, sizeof value);
    return value;
}

// A level look along +X at the start of a jellyfish's path ("JellyTime" reads 0 without a sync
// device), from 250 units away.
void LookAt(const JellyFish& jelly)
{
    Vesk::sharedCamera.position = jelly.motion.SwimPosition(0) + Vesk::Vector3t<float>(-250, 0, 30);
}

TEST_F(Effects, JellyfishGlowsWhereItSwimsAndEachBellKeepsItsOwnTime)
{
    std::unique_ptr<JellyFish> jellies[3] = {std::make_unique<JellyFish>(0), std::make_unique<JellyFish>(0),
                                             std::make_unique<JellyFish>(0)};
    g_time = 12.5;
    g_frameDelta = 1.0f / 30;
    LookAt(*jellies[0]);
    jellies[0]->Draw();
    edgeFilter->Compose();

    const std::vector<Color> after = ReadMainTarget();
    const int centre = (kSize / 2) * kSize + kSize / 2;
    EXPECT_GT(after[centre].Brightness(), 0.05f) << "the bell in front of the camera glows";
    const auto clear =
        std::count_if(after.begin(), after.end(), [](const Color& c) { return c.Brightness() == 0; });
    EXPECT_GT(clear, kSize * kSize / 2) << "most of the water around it stays clear";

    for (const std::unique_ptr<JellyFish>& jelly : jellies)
    {
        LookAt(*jelly);
        jelly->Draw();
        const float expected = float(g_time - jelly->motion.params[3]);
        EXPECT_EQ(VertexConstant(*jelly->body->nodes[0].drawable, "Time"), expected);
        EXPECT_EQ(VertexConstant(*jelly->body2->nodes[0].drawable, "Time"), expected);
    }
    EXPECT_NE(jellies[0]->motion.params[3], jellies[1]->motion.params[3]);
}

TEST_F(Effects, PostProcessingFillsOnlyTheLetterbox)
{
    // A picture of uniform grey, shown through a letterbox of half the screen's height.
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    g_device->GetDevice()->ClearRenderTargetView(g_mainTarget->targetView, grey);
    const float rect[4] = {-1, -0.5f, 1, 0.5f};
    std::memcpy(g_viewportRect, rect, sizeof rect);
    PostProcess post; // every track reads 0 without a sync device: no shafts, no radar
    g_device->Clear(0, 0, 0, 0, 1);
    post.Draw();

    FrameGrabber grabber(*g_device, kSize, kSize);
    const std::vector<std::uint8_t>& frame = grabber.Grab();
    auto alpha = [&](int y) { return frame[(std::size_t(y) * kSize + kSize / 2) * 4 + 3]; };
    EXPECT_EQ(alpha(2), 0) << "above the letterbox the clear stays";
    EXPECT_EQ(alpha(kSize / 2), 255) << "the picture lands inside";
    EXPECT_EQ(alpha(kSize - 3), 0) << "below the letterbox the clear stays";
}

// The dome's gradient runs from the abyss (v = 0) to the surface (v = 1) and its sampler wraps: at
// the poles the two ends must not blend. Straight down the middle of the view is no brighter than
// the water around it; straight up it is no darker.
TEST_F(Effects, TheDomeStraightDownIsDarkestAndStraightUpBrightest)
{
    Vesk::Managed<SkyDome> dome(new SkyDome());
    g_time = 0;
    for (float pitch : {90.0f, 270.0f}) // up and down (a negative pitch counts twice)
    {
        SetUp();
        Vesk::sharedCamera.pitch = pitch;
        const bool down = Vesk::sharedCamera.Forward().z < 0;
        dome->Draw();
        const std::vector<Color> pixels = ReadMainTarget();
        auto at = [&](int x, int y) { return pixels[std::size_t(y) * kSize + x].Brightness(); };
        const int c = kSize / 2;
        float middleLeast = 10, middleMost = 0, aroundLeast = 10, aroundMost = 0;
        for (int d = -1; d <= 1; ++d)
        {
            middleLeast = std::min({middleLeast, at(c + d, c), at(c, c + d)});
            middleMost = std::max({middleMost, at(c + d, c), at(c, c + d)});
        }
        for (int dx : {-16, 16})
            for (int dy : {-16, 16})
            {
                aroundLeast = std::min(aroundLeast, at(c + dx, c + dy));
                aroundMost = std::max(aroundMost, at(c + dx, c + dy));
            }
        if (down)
            EXPECT_LE(middleLeast, aroundMost + 0.01f) << "a bright disc straight down";
        else
            EXPECT_GE(middleMost, aroundLeast - 0.01f) << "a dark disc straight up";
    }
}

// Light shafts towards a centre far outside the view: a sampler that clamps reads the border row for
// every tap beyond it, which would draw the border down the whole picture.
TEST_F(Effects, ShaftsFromACentreFarOutsideDrawNoBorderAcrossThePicture)
{
    FillMainTargetRows([](int y) { return y == 0 || y == kSize - 1; });
    RenderTarget2D shafts(g_device->GetDevice(), DXGI_FORMAT_R16G16B16A16_FLOAT, kSize, kSize, true, false,
                          DXGI_FORMAT_D32_FLOAT);
    const float flippedScreen[4] = {-1, 1, 1, -1};
    Drawable blur(flippedScreen, "Data/radialblur.hlsl", false);
    blur.SetTexture("Tex", g_mainTarget->view);
    blur.SetSampler("S", linearClampSampler);
    blur.SetFloat("Range", 0.55f);
    for (float centreY : {-40.0f, 41.0f})
    {
        const float centre[2] = {0.3f, centreY};
        blur.SetVector2("Center", centre);
        ID3D10Device* device = g_device->GetDevice();
        device->OMSetRenderTargets(1, &shafts.targetView, nullptr);
        device->RSSetViewports(1, &shafts.viewport);
        blur.Draw(nullptr);

        const std::vector<Color> pixels = ReadTarget(shafts);
        float brightest = 0;
        for (int y = 3 * kSize / 8; y < 5 * kSize / 8; ++y)
            for (int x = 0; x < kSize; ++x)
                brightest = std::max(brightest, pixels[std::size_t(y) * kSize + x].Brightness());
        EXPECT_LT(brightest, 0.1f) << "the middle of the picture, centre at y " << centreY;
    }
}

// The radar, at a row of its second part ("RadarSize" 2: a scope half the picture's height across),
// drawn over a black back buffer.
class RadarOverlay : public Effects
{
protected:
    void SetUp() override
    {
        Effects::SetUp();
        device = sync::CreatePlayerDevice("sync/smsh", &timer);
        sync::SetSyncDevice(device);
        g_row = 4100;
        g_time = 1;
        const float screen[4] = {-1, -1, 1, 1};
        std::memcpy(g_viewportRect, screen, sizeof screen);
    }

    void TearDown() override
    {
        sync::SetSyncDevice(nullptr);
        delete device;
    }

    static std::vector<std::uint8_t> Draw(Radar& radar, float strength)
    {
        g_device->SetBackBufferTarget();
        g_device->Clear(0, 0, 0, 0, 1);
        radar.Draw(strength);
        return FrameGrabber(*g_device, kSize, kSize).Grab();
    }

    static int Channel(const std::vector<std::uint8_t>& frame, int x, int y, int channel)
    {
        return frame[(std::size_t(y) * kSize + x) * 4 + channel];
    }

    StillTimer timer;
    sync::Device* device = nullptr;
};

TEST_F(RadarOverlay, TheAdditiveScopeFadesWithItsStrength)
{
    Radar radar;
    radar.quad.renderState.SetAdditiveBlending();
    const int full = Channel(Draw(radar, 1.0f), kSize / 2, kSize / 2, 1);
    const int quarter = Channel(Draw(radar, 0.25f), kSize / 2, kSize / 2, 1);
    EXPECT_GT(full, 20);
    EXPECT_LT(quarter, full / 2) << "a quarter of the strength adds as much green as the whole";
}

// The scope shows the picture under it. Through a letterbox of half the screen's height the picture
// is squeezed to half: a white band across its middle tenth covers only the middle twentieth of the
// screen.
TEST_F(RadarOverlay, TheScopeShowsThePictureWhereTheLetterboxPutsIt)
{
    const float letterbox[4] = {-1, -0.5f, 1, 0.5f};
    std::memcpy(g_viewportRect, letterbox, sizeof letterbox);
    Radar radar;
    FillMainTargetRows([](int) { return false; });
    const std::vector<std::uint8_t> dark = Draw(radar, 1.0f);
    FillMainTargetRows([](int y) { return std::abs(y + 0.5 - kSize / 2.0) < kSize * 0.05; });
    const std::vector<std::uint8_t> band = Draw(radar, 1.0f);

    // Blue: the scope's green tint holds little red and does not fill blue up to white.
    auto shown = [&](int y) { return Channel(band, kSize / 2, y, 2) - Channel(dark, kSize / 2, y, 2); };
    EXPECT_GT(shown(kSize / 2), 10) << "the band in the middle of the screen";
    const int outsideBandOnScreen = kSize / 2 + 4; // 0.047 below the middle: inside the band's picture rows
    EXPECT_LT(shown(outsideBandOnScreen), 3) << "the band where it would be without the letterbox";
}

// Three small crossed squares, every vertex naming one squid segment, in the squid's vertex layout.
DX10Wrapper::Mesh* SegmentMarker(float segment)
{
    std::vector<float> vertices;
    auto corner = [&](float x, float y, float z)
    {
        const float v[12] = {x, y, z, 0, 0, 1, 1, 0, 0, 0.5f, 0.5f, segment};
        vertices.insert(vertices.end(), v, v + 12);
    };
    for (int plane = 0; plane < 3; ++plane)
        for (const auto& [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}})
        {
            float p[3] = {0, 0, 0};
            p[plane] = 0.5f * a;
            p[(plane + 1) % 3] = 0.5f * b;
            corner(p[0], p[1], p[2]);
        }
    auto* mesh = new DX10Wrapper::Mesh(g_device);
    const char* semantics[4] = {"Position", "Normal", "Tangent", "TexCoord"};
    for (int k = 0; k < 4; ++k)
        mesh->AddVertexElement(semantics[k], 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12 * k);
    mesh->SetVertexBuffer(0, vertices.data(), 48, int(vertices.size() / 12));
    return mesh;
}

// The squid's program moves a vertex by the matrix of the segment its mesh names: a marker on
// segment 700 shows where that matrix puts it (the middle of a camera aimed there), not where the
// head or any other segment is.
TEST_F(Effects, ASquidVertexLandsWhereItsSegmentMatrixPutsIt)
{
    g_row = 2100.0;
    g_time = g_row * 3.0 / 64.0;
    const int segment = 700;
    const Vesk::Matrix4t<float> m = Demo::SquidSegmentMatrix(segment, g_row, g_time);
    Vesk::sharedCamera.position =
        Vesk::Vector3t<float>(m.m[12] - 12.0f, m.m[13], m.m[14]); // looking along +X

    Squid squid;
    Drawable& pass = *squid.scene->nodes[0].drawable;
    const std::unique_ptr<DX10Wrapper::Mesh> marker(SegmentMarker(float(segment)));
    pass.mesh = marker.get();
    squid.Draw();
    edgeFilter->Compose();

    const std::vector<Color> pixels = ReadMainTarget();
    auto at = [&](int x, int y) { return pixels[y * kSize + x].Brightness(); };
    EXPECT_GT(at(kSize / 2, kSize / 2), 0.05f) << "the marker sits at the segment's origin";
    int lit = 0;
    for (const Color& c : pixels)
        lit += c.Brightness() > 0;
    EXPECT_LT(lit, kSize * kSize / 8) << "and nowhere else";
    EXPECT_EQ(at(2, 2) + at(kSize - 3, kSize - 3), 0.0f);
}
// An effect whose load fails half way frees what it made before (the sanitizer build's leak check
// tells), and the message names what was missing.
TEST_F(Effects, ALoadThatFailsHalfWayFreesWhatCameBefore)
{
    const struct
    {
        const char* missing; // loaded late, after much else
        void (*make)();
    } cases[] = {
        {"Data/squid/normalmapl.jpg", [] { Squid squid; }},
        {"Data/scroller.png", [] { Demo::FakeSmoke particles(1024); }},
        {"Data/jelly/threads.hlsl", [] { JellyFish jelly(0); }},
    };
    for (const auto& c : cases)
    {
        ArchiveVariant archive({c.missing});
        std::string message;
        try
        {
            c.make();
        }
        catch (const Vesk::Exception& e)
        {
            message = e.message.CStr();
        }
        EXPECT_EQ(message, std::string("Couldn't locate file in zip-archive: ") + c.missing);
    }
}
} // namespace
