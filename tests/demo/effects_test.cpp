// The edge filter, the sky dome and the post-processing chain drawn for real (offscreen, with the
// built archive) and read back: outlines around a model, the dome behind it, the picture in the
// letterbox.
#include "EdgeFilter.h"
#include "PostProcess.h"
#include "SharedStates.h"
#include "SkyDome.h"
#include "System/FrameGrabber.h"
#include "System/Globals.h"
#include "System/RenderTarget2D.h"

#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/Scene.h"
#include "DX10Wrapper/Texture2D.h"
#include "DX10Wrapper/Window.h"
#include "os/Window.h"

#include <Vesk/Camera.h>

#include <Vesk/Managed.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace
{
// Side in pixels of the square window, the main target and the edge filter.
constexpr int kSize = 96;

struct Color
{
    float r, g, b;
    float Brightness() const { return r + g + b; }
};

// Decodes a 16-bit float: a sign, 5 exponent bits and 10 mantissa bits. With exponent 0 the value
// is the mantissa times 2^-24. Otherwise the hidden bit 0x400 is added and the result scaled by
// 2^(exponent-25), so 0x3800 gives 1024 times 2^-11, that is 0.5, and 0x3C00 gives 1.0.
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
    // Built once for the whole suite: window, device and proxy, then a half-float RGBA main target
    // with 32-bit depth, the shared states and the edge filter, each kSize square.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(chdir(SALTMARSH_RUN_DIR), 0);
        os::UseOffscreenVideo();
        g_window = new DX10Wrapper::Window(kSize, kSize, false);
        g_device = new DX10Wrapper::GraphicsDevice(g_window, false, 60);
        g_proxy = g_includeProxy = new DX10Wrapper::Proxy(g_device);
        g_renderWidth = g_renderHeight = kSize;
        g_mainTarget = new RenderTarget2D(g_device->GetDevice(), DXGI_FORMAT_R16G16B16A16_FLOAT, kSize, kSize, true,
                                          true, DXGI_FORMAT_D32_FLOAT);
        CreateSharedStates(g_device->GetDevice());
        edgeFilter = new EdgeFilter(kSize, kSize);
    }

    // Each test starts from a default camera with square aspect, a black opaque main target, depth
    // cleared to 1 and an empty edge filter, so no picture carries over between tests.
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

    static std::vector<Color> ReadMainTarget()
    {
        // A staging copy in the main target's format gives the CPU a texture it can map for
        // reading.
        D3D10_TEXTURE2D_DESC desc{};
        desc.Width = desc.Height = kSize;
        desc.MipLevels = desc.ArraySize = 1;
        desc.Format = DXGI_FORMAT_R16G16B16A16_FLOAT;
        desc.SampleDesc.Count = 1;
        desc.Usage = D3D10_USAGE_STAGING;
        desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
        ID3D10Texture2D* staging = nullptr;
        EXPECT_EQ(g_device->GetDevice()->CreateTexture2D(&desc, nullptr, &staging), S_OK);
        g_device->GetDevice()->CopyResource(staging, g_mainTarget->texture);
        D3D10_MAPPED_TEXTURE2D mapped{};
        EXPECT_EQ(staging->Map(0, D3D10_MAP_READ, 0, &mapped), S_OK);
        std::vector<Color> pixels;
        for (int y = 0; y < kSize; ++y)
        {
            // Rows are stepped by RowPitch, which may be wider than kSize pixels; each pixel is
            // four half floats, and the fourth, alpha, is dropped.
            const auto* row = reinterpret_cast<const std::uint16_t*>(static_cast<const char*>(mapped.pData) +
                                                                      std::size_t(y) * mapped.RowPitch);
            for (int x = 0; x < kSize; ++x)
                pixels.push_back({HalfToFloat(row[x * 4]), HalfToFloat(row[x * 4 + 1]), HalfToFloat(row[x * 4 + 2])});
        }
        staging->Unmap(0);
        staging->Release();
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
    // Pixels are row-major, so index 48 * 96 + 48 is the centre and index 0 the top-left corner.
    const Color centre = pixels[(kSize / 2) * kSize + kSize / 2];
    EXPECT_GT(corner.b, 0.05f) << "the water fills the background";
    EXPECT_GT(centre.Brightness(), 0.05f) << "the fish is lit";
    EXPECT_GT(std::abs(centre.Brightness() - corner.Brightness()), 0.02f) << "the dome did not paint over the fish";

    // Along the middle row, between the water and the fish, the outline is darker than both.
    float darkest = 10;
    // darkest starts above any brightness the test expects, and must end below half the dimmer of
    // corner and centre.
    for (int x = 0; x < kSize; ++x)
        darkest = std::min(darkest, pixels[(kSize / 2) * kSize + x].Brightness());
    EXPECT_LT(darkest, 0.5f * std::min(corner.Brightness(), centre.Brightness()));
}

TEST_F(Effects, WithoutComposeNothingOfTheSceneTargetsArrives)
{
    DrawFish();
    // DrawPlain alone leaves the main target just as SetUp cleared it, so every pixel sums to 0.
    for (const Color& c : ReadMainTarget())
        ASSERT_EQ(c.Brightness(), 0.0f);
}

TEST_F(Effects, PostProcessingFillsOnlyTheLetterbox)
{
    // A picture of uniform grey, shown through a letterbox of half the screen's height.
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    g_device->GetDevice()->ClearRenderTargetView(g_mainTarget->targetView, grey);
    const float rect[4] = {-1, -0.5f, 1, 0.5f};
    // The letterbox spans clip-space y from -0.5 to 0.5, rows 24 to 71 of 96.
    std::memcpy(g_viewportRect, rect, sizeof rect);
    PostProcess post; // every track reads 0 without a sync device: no shafts, no radar
    // The back buffer is cleared before drawing, so its alpha tells the clear apart from the
    // picture.
    g_device->Clear(0, 0, 0, 0, 1);
    post.Draw();

    FrameGrabber grabber(*g_device, kSize, kSize);
    const std::vector<std::uint8_t>& frame = grabber.Grab();
    // Alpha byte of the middle-column pixel on row y, at four bytes per pixel.
    auto alpha = [&](int y) { return frame[(std::size_t(y) * kSize + kSize / 2) * 4 + 3]; };
    EXPECT_EQ(alpha(2), 0) << "above the letterbox the clear stays";
    EXPECT_EQ(alpha(kSize / 2), 255) << "the picture lands inside";
    EXPECT_EQ(alpha(kSize - 3), 0) << "below the letterbox the clear stays";
}
} // namespace
