// The sea floor and the school drawn for real (offscreen, with the built archive), read back from the
// edge filter's colour target.
#include "System/Globals.h"
#include "System/RenderTarget2D.h"
#include "effects/edges/EdgeFilter.h"
#include "effects/sea/Fishies.h"
#include "effects/sea/SeaModels.h"
#include "offscreen_demo.h"

#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/Mesh.h"

#include <Vesk/Camera.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// The 64 by 64 target gives 4096 pixels; coverage thresholds below are fractions of this.
constexpr int kSize = 64;

class SeaEffects : public ::testing::Test
{
protected:
    // Models and school are built once and shared by every test, so fish positions and simTime
    // carry from one test to the next.
    static void SetUpTestSuite()
    {
        OpenOffscreenDemo(kSize);
        seaModels = new SeaModels();
        fishies = new Demo::Fishies();
    }

    // Each test starts from a default camera with square aspect and cleared targets.
    void SetUp() override
    {
        Vesk::sharedCamera = Vesk::Camera();
        Vesk::sharedCamera.aspect = 1.0f;
        ClearScene();
    }

    static void ClearScene()
    {
        // Depth is cleared to 1 and the edge filter's targets are cleared; every comparison of two
        // pictures calls this before each draw.
        g_device->GetDevice()->ClearDepthStencilView(g_mainTarget->depthView, D3D10_CLEAR_DEPTH, 1.0f, 0);
        edgeFilter->Clear();
    }

    // How many pixels of the colour scene target a model covers (anything not the black clear).
    static int CoveredPixels()
    {
        const std::vector<std::uint32_t> pixels = Colors();
        // Colors has already masked alpha, so a pixel counts as covered when any of red, green or
        // blue is non-zero.
        return int(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t c) { return c != 0; }));
    }

    // The colour scene target as 0xAABBGGRR words with alpha masked off.
    static std::vector<std::uint32_t> Colors()
    {
        const std::vector<std::uint8_t> bytes =
            ReadBack(edgeFilter->colorTarget->texture, DXGI_FORMAT_R8G8B8A8_UNORM, kSize, 4);
        // Four RGBA bytes are copied into each word. Masking the top byte drops alpha, so a write
        // that only changes alpha is not counted as coverage.
        std::vector<std::uint32_t> pixels(bytes.size() / 4);
        std::memcpy(pixels.data(), bytes.data(), bytes.size());
        for (auto& p : pixels)
            p &= 0x00ffffffu;
        return pixels;
    }

    static void LookAtTheSchool()
    {
        // The camera stands 200 units back along -X at height 200 with the default heading; g_time
        // is set to 0.5 so the school has music time to catch up to.
        Vesk::sharedCamera.position = {-200, 0, 200};
        g_time = 0.5;
    }

    static inline SeaModels* seaModels = nullptr;
    static inline Demo::Fishies* fishies = nullptr;
};

bool SameFish(const Demo::Fish& a, const Demo::Fish& b)
{
    // Exact equality is used because a fish that was not stepped must be unchanged bit for bit.
    return a.position == b.position && a.direction == b.direction && a.speed == b.speed;
}

TEST_F(SeaEffects, SwimTowardsTwiceAtOneMusicTimeSwimsOnceButDrawsBothTimes)
{
    LookAtTheSchool();
    // simTime is set 0.1 behind g_time, so the first call must step the school until simTime
    // reaches at least 0.5.
    fishies->simTime = 0.4;
    fishies->SwimTowards(0, 0, 200);
    EXPECT_GE(fishies->simTime, 0.5);
    const std::vector<std::uint32_t> first = Colors();
    const Vesk::Array<Demo::Fish> swum = fishies->fish;
    const double swumTo = fishies->simTime;

    ClearScene();
    // At the same g_time simTime is no longer behind, so no step runs, but the school is still
    // drawn.
    fishies->SwimTowards(0, 0, 200);
    EXPECT_EQ(fishies->simTime, swumTo);
    for (int i = 0; i < swum.Count(); ++i)
        ASSERT_TRUE(SameFish(fishies->fish[i], swum[i]))
            << "fish " << i << " moved without music time passing";
    EXPECT_EQ(Colors(), first) << "the same school is drawn again";
    EXPECT_GT(CoveredPixels(), 20) << "the school is in view";
}

TEST_F(SeaEffects, MoveAllMovesEveryFishAndNothingElse)
{
    const Vesk::Array<Demo::Fish> before = fishies->fish;
    const double simTime = fishies->simTime;
    // MoveAll offsets only positions; directions, speeds and simTime are expected untouched.
    fishies->MoveAll(1, -1000, 0.5f);
    EXPECT_EQ(fishies->simTime, simTime);
    for (int i = 0; i < before.Count(); ++i)
    {
        Demo::Fish expected = before[i];
        expected.position = expected.position + Vesk::Vector3t<float>(1, -1000, 0.5f);
        ASSERT_TRUE(SameFish(fishies->fish[i], expected)) << "fish " << i;
    }
    // The shift is undone because the school is shared with later tests.
    fishies->MoveAll(-1, 1000, -0.5f);
}

TEST_F(SeaEffects, FloorAndWeedsFollowTheCameraAnywhere)
{
    // A camera far from the origin, looking down at 60 degrees, shows whether the tiles are placed
    // around the camera rather than at fixed spots.
    Vesk::sharedCamera.position = {123456, -65432, 40};
    Vesk::sharedCamera.pitch = -60;
    seaModels->DrawTiles(1.0f);
    EXPECT_GT(CoveredPixels(), kSize * kSize / 3) << "the floor lies under a camera far from the origin";

    ClearScene();
    // Lower and at a shallower pitch, the weeds near the camera come into view.
    Vesk::sharedCamera.position.z = 100;
    Vesk::sharedCamera.pitch = -15;
    seaModels->DrawWeedField();
    EXPECT_GT(CoveredPixels(), 0) << "weeds grow around it too";
}

// Leaving out what lies outside the view changes no pixel: each instanced draw, culled, against
// the same instances all drawn, seen from places where the view's edges cut through them.
TEST_F(SeaEffects, CullingLeavesThePictureAsItWas)
{
    const struct
    {
        Vesk::Vector3t<float> at;
        float yaw, pitch;
    } poses[] = {
        {{100, 200, 100}, 30, -20},
        {{-3000, 5000, 60}, 200, -5},
        {{0, 0, 400}, 0, -80},
        {{740, -260, 20}, 95, 10},
    };
    for (const auto& pose : poses)
    {
        Vesk::sharedCamera.position = pose.at;
        Vesk::sharedCamera.yaw = pose.yaw;
        Vesk::sharedCamera.pitch = pose.pitch;
        // For each draw, compare first runs the culled draw, which must lower the mesh's
        // instanceCount, and keeps that picture. It then refills the instance buffer with every
        // instance, draws them all through the edge filter directly and requires the same pixels.
        const auto compare =
            [&](const char* what, auto culled, DX10Wrapper::Mesh* mesh, const auto& all, auto drawAll)
        {
            ClearScene();
            // The count is reset to the full count first, so a reduced count left by an earlier
            // pose does not carry into this culled draw.
            mesh->instanceCount = all.Count();
            culled();
            EXPECT_LT(mesh->instanceCount, all.Count()) << what << ": some lie outside the view";
            const std::vector<std::uint32_t> shown = Colors();
            ClearScene();
            // The stride is the element size; this overwrites the culled subset with every
            // instance before the unculled draw.
            mesh->SetInstanceBuffer(1, all.data, int(sizeof(all[0])), all.Count());
            drawAll();
            EXPECT_EQ(shown, Colors())
                << what << " from (" << pose.at.x << ", " << pose.at.y << ", " << pose.at.z << ")";
        };
        compare(
            "the floor", [] { seaModels->DrawTiles(0.8f); }, seaModels->tileMesh, seaModels->tileTransforms,
            [] {
                edgeFilter->DrawDisplacedInstances(seaModels->tileMesh, seaModels->envMap2,
                                                   seaModels->dispMap, 0.8f);
            });
        compare(
            "the weeds", [] { seaModels->DrawWeedField(); }, seaModels->weedMesh, g_weeds,
            [] { edgeFilter->DrawColoredInstances(seaModels->weedMesh, seaModels->envMap); });
        // The school, gathered round the camera.
        fishies->MoveAll(pose.at.x - fishies->fish[0].position.x, pose.at.y - fishies->fish[0].position.y,
                         pose.at.z - fishies->fish[0].position.z);
        // With simTime equal to g_time, SwimTowards steps nothing, so both draws show the school
        // at the same positions.
        fishies->simTime = g_time;
        compare(
            "the school", [&] { fishies->SwimTowards(pose.at.x, pose.at.y, pose.at.z); }, fishies->mesh,
            fishies->instances, [] { edgeFilter->DrawInstances(fishies->mesh, fishies->envMap); });
    }
}

TEST_F(SeaEffects, ThePlacedModelsStandWhereTheDemoLooksForThem)
{
    const struct
    {
        const char* name;
        // A pointer to a member function lets one loop draw each placed model.
        void (SeaModels::*draw)();
        Vesk::Vector3t<float> at;
    } cases[] = {
        {"the wreck at the origin", &SeaModels::DrawCrash, {0, 0, 10}},
        {"squidland from (200, 0, 10) along +X", &SeaModels::DrawSquidland, {260, 0, 20}},
        {"the giant at (0, -4000, 400)", &SeaModels::DrawSjefen, {0, -4000, 400}},
    };
    for (const auto& c : cases)
    {
        // Seen from 400 units along -X, then with the camera turned away.
        Vesk::sharedCamera.position = c.at - Vesk::Vector3t<float>(400, 0, 0);
        ClearScene();
        (seaModels->*c.draw)();
        // The model must cover more than 1/50 of the target, which is 81 of 4096 pixels.
        EXPECT_GT(CoveredPixels(), kSize * kSize / 50) << c.name;
        // Turned 180 degrees, the model lies behind the camera and must cover nothing.
        Vesk::sharedCamera.yaw = 180;
        ClearScene();
        (seaModels->*c.draw)();
        EXPECT_EQ(CoveredPixels(), 0) << c.name << ", looking away";
        // Only yaw needs restoring, since the position is set again for each case.
        Vesk::sharedCamera.yaw = 0;
    }
}
} // namespace
