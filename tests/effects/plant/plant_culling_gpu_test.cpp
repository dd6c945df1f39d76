// The grown plant drawn for real from cameras that see all of it, part of it and none of it: leaving
// out the segments outside the view must not change a pixel.
#include "System/Globals.h"
#include "effects/plant/GrowingPlant.h"
#include "offscreen_demo.h"
#include "still_timer.h"

#include <Vesk/Camera.h>
#include <sync/Device.h>
#include <sync/SyncValue.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// A small square target keeps the readback quick; each of the two targets is read as 4 bytes per
// texel.
constexpr int kSize = 160;
constexpr double kGrownRow = 3560; // late in the plant's section: every segment born, the water moving

class PlantCulling : public ::testing::Test
{
protected:
    // These run once per suite. The offscreen device and plant are built once, and a player sync
    // device driven by the still clock is installed globally, so the plant's tracks take their
    // values from it.
    static void SetUpTestSuite()
    {
        OpenOffscreenDemo(kSize);
        plant = new GrowingPlant();
        tracks = sync::CreatePlayerDevice("sync/smsh", &clock);
        sync::SetSyncDevice(tracks);
    }

    static void TearDownTestSuite()
    {
        // The global device is cleared before it is deleted, so nothing is left pointing at a
        // freed device.
        sync::SetSyncDevice(nullptr);
        delete tracks;
    }

    // The scene's colour and normal targets after drawing the plant alone.
    static std::vector<std::uint8_t> Drawn(bool cull, int& segments)
    {
        // Depth and the edge filter's targets are cleared before every draw, so the culled and
        // unculled draws start from the same state. The colour bytes are then followed by the
        // normal bytes, so one comparison covers both targets.
        g_device->GetDevice()->ClearDepthStencilView(g_mainTarget->depthView, D3D10_CLEAR_DEPTH, 1.0f, 0);
        edgeFilter->Clear();
        plant->cullOutsideView = cull;
        plant->Draw();
        // drawnSegments is read straight after Draw, so it counts the segments submitted by this
        // draw only.
        segments = plant->drawnSegments;
        std::vector<std::uint8_t> texels = ReadBack(edgeFilter->colorTarget->texture, DXGI_FORMAT_R8G8B8A8_UNORM, kSize, 4);
        const std::vector<std::uint8_t> normals =
            ReadBack(edgeFilter->normalTarget->texture, DXGI_FORMAT_R8G8B8A8_UNORM, kSize, 4);
        texels.insert(texels.end(), normals.begin(), normals.end());
        return texels;
    }

    static inline GrowingPlant* plant = nullptr;
    static inline StillTimer clock;
    static inline sync::Device* tracks = nullptr;
};

TEST_F(PlantCulling, SegmentsOutsideTheViewAreLeftOutWithoutChangingAPixel)
{
    // The time is derived from the row through kRowsPerSecond, so row-based and time-based tracks
    // agree on the same moment.
    g_row = kGrownRow;
    g_time = kGrownRow / kRowsPerSecond;
    struct View
    {
        const char* what;
        float x, y, z, yaw, pitch;
        bool someLeftOut;
    };
    const View views[] = {
        {"from afar", -300, -40, 60, 0, -5, false},
        {"close, its ends out of the picture", -60, -40, 50, 0, -10, true},
        {"turned half away", -100, -40, 50, 25, 0, true},
        {"from above, close", 20, -40, 140, 0, -80, true},
        {"looking away", -100, -40, 50, 180, 0, true},
    };
    for (const View& view : views)
    {
        // The camera is reset for each view so no yaw or pitch carries over; an aspect of 1
        // matches the square target.
        Vesk::sharedCamera = Vesk::Camera();
        Vesk::sharedCamera.aspect = 1.0f;
        Vesk::sharedCamera.position = {view.x, view.y, view.z};
        Vesk::sharedCamera.yaw = view.yaw;
        Vesk::sharedCamera.pitch = view.pitch;
        int all = 0, kept = 0;
        const std::vector<std::uint8_t> everything = Drawn(false, all);
        const std::vector<std::uint8_t> culled = Drawn(true, kept);
        // This guards against an ungrown plant, which would make the pixel equality pass
        // trivially.
        ASSERT_GT(all, 4000) << view.what << ": the plant has grown by this row";
        EXPECT_TRUE(everything == culled) << view.what;
        // The view from afar only checks equality, since nothing need be left out there.
        if (view.someLeftOut)
            EXPECT_LT(kept, all) << view.what;
    }
}
} // namespace
