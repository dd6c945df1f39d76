// The preview's live reload on an offscreen device over the built archive, with a scratch copy of
// content/: a shader saved there is drawn at the next frame (pixels read back), a broken one keeps
// the old program and says why, and tracks, the camera path and the pictures of text follow their
// sources.
#include "effects/camera/CameraTracker.h"
#include "System/FrameGrabber.h"
#include "System/Globals.h"
#include "System/preview/ContentFileSystem.h"
#include "System/preview/ContentReload.h"
#include "System/preview/GuardedFrame.h"

#include "DX10Wrapper/Drawable.h"
#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/Mesh.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/Scene.h"
#include "DX10Wrapper/Window.h"
#include "os/Window.h"

#include <sync/PlayerDevice.h>
#include <sync/SyncValue.h>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
constexpr int kSize = 32;

void Write(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A full-screen pass whose colour comes from an included file and is scaled by a constant that is
// set once, before any reload.
const char* const kProbe = R"(#include "Data/fullscreen.hlsl"
#include "Data/probe_colour.hlsl"
cbuffer Probe { float Gain; };
float4 psMain(ScreenOut i) : SV_Target { return float4(Gain * Colour(), 1.0); }
)";

// The same with another constant in front of the gain, which moves it in its buffer.
const char* const kProbeWithTint = R"(#include "Data/fullscreen.hlsl"
#include "Data/probe_colour.hlsl"
cbuffer Probe { float4 Tint; float Gain; };
float4 psMain(ScreenOut i) : SV_Target { return float4(Gain * Colour() + Tint.rgb, 1.0); }
)";

// Fed by a mesh of Position and Normal, where the probe's screen rectangle has Position and TexCoord.
const char* const kProbeOfAnotherMesh = R"(struct ProbeIn { float2 position : Position; float2 uv : Normal; };
struct ProbeOut { float4 position : SV_Position; float2 uv : TexCoord; };
ProbeOut vsMain(ProbeIn i) { ProbeOut o; o.position = float4(i.position, 0, 1); o.uv = i.uv; return o; }
cbuffer Probe { float Gain; };
float4 psMain(ProbeOut i) : SV_Target { return float4(0, 0, Gain, 1); }
)";

std::string Colour(const char* rgb)
{
    return std::string("float3 Colour() { return float3(") + rgb + "); }\n";
}

class PreviewReload : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(chdir(SALTMARSH_RUN_DIR), 0);
        os::UseOffscreenVideo();
        g_window = new DX10Wrapper::Window(kSize, kSize, false);
        g_device = new DX10Wrapper::GraphicsDevice(g_window, false, 60);
        g_proxy = g_includeProxy = new DX10Wrapper::Proxy(g_device);
        sync::SetSyncDevice(sync::CreatePlayerDevice("sync/smsh", nullptr));
    }

    void SetUp() override
    {
        char folder[] = "/tmp/saltmarsh-content.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        content = folder;
        fs::copy(SALTMARSH_CONTENT_DIR, content, fs::copy_options::recursive);
        Write(content / "Data/probe.hlsl", kProbe);
        Write(content / "Data/probe_colour.hlsl", Colour("1, 0, 0"));
        archive = g_proxy->fileSystem;
        files = new Preview::ContentFileSystem(content.string(), archive.Get());
        g_proxy->fileSystem = Vesk::Managed<Vesk::FileSystem>(files);
        camera = std::make_unique<Demo::CameraTracker>();
        reload = std::make_unique<Preview::ContentReload>(content.string(), *files, *camera);
    }

    void TearDown() override
    {
        g_proxy->fileSystem = archive;
        fs::remove_all(content);
    }

    // The centre pixel of the probe drawn over the whole back buffer.
    static std::array<int, 3> DrawProbe(Drawable& probe)
    {
        g_device->Clear(0, 0, 0, 0, 1);
        probe.Draw();
        FrameGrabber grabber(*g_device, kSize, kSize);
        const std::vector<std::uint8_t>& frame = grabber.Grab();
        const std::size_t at = (std::size_t(kSize / 2) * kSize + kSize / 2) * 4;
        return {frame[at], frame[at + 1], frame[at + 2]};
    }

    fs::path content;
    Vesk::Managed<Vesk::FileSystem> archive;
    Preview::ContentFileSystem* files = nullptr; // owned by the proxy
    std::unique_ptr<Demo::CameraTracker> camera;
    std::unique_ptr<Preview::ContentReload> reload;
};

using Rgb = std::array<int, 3>;

TEST_F(PreviewReload, ASavedShaderIsDrawnAtTheNextFrameAndABrokenOneKeepsTheOld)
{
    const float screen[4] = {-1, -1, 1, 1};
    Drawable probe(screen, "Data/probe.hlsl", false);
    probe.SetFloat("Gain", 1.0f);
    EXPECT_EQ(DrawProbe(probe), (Rgb{255, 0, 0}));

    // An included file changed: the program that includes it follows.
    Write(content / "Data/probe_colour.hlsl", Colour("0, 1, 0"));
    reload->Poll();
    EXPECT_EQ(DrawProbe(probe), (Rgb{0, 255, 0}));

    // The program's own file changed and its constants moved: what was set stays set.
    Write(content / "Data/probe.hlsl", kProbeWithTint);
    reload->Poll();
    EXPECT_EQ(DrawProbe(probe), (Rgb{0, 255, 0}));
    EXPECT_EQ(reload->Status().find("FAILED"), std::string::npos) << reload->Status();

    Write(content / "Data/probe_colour.hlsl", "float3 Colour() { return float3(0, 0, 1) }\n");
    reload->Poll();
    EXPECT_EQ(reload->Status().rfind("FAILED: Data/probe.hlsl", 0), 0u) << reload->Status();
    EXPECT_NE(reload->Status().find("compile error"), std::string::npos) << reload->Status();
    EXPECT_EQ(DrawProbe(probe), (Rgb{0, 255, 0})) << "the old program is kept";

    // Mended, it is used again.
    Write(content / "Data/probe_colour.hlsl", Colour("0, 0, 1"));
    reload->Poll();
    EXPECT_EQ(DrawProbe(probe), (Rgb{0, 0, 255}));
}

// Edits that compile but cannot be drawn, that crash the compiler library or have a mistake on a
// line: each keeps the old program drawing and says why, on standard error and in the status.
TEST_F(PreviewReload, AnEditThatCannotBeUsedKeepsTheOldProgram)
{
    const float screen[4] = {-1, -1, 1, 1};
    Drawable probe(screen, "Data/probe.hlsl", false);
    probe.SetFloat("Gain", 1.0f);
    EXPECT_EQ(DrawProbe(probe), (Rgb{255, 0, 0}));

    std::string withoutSemicolon = kProbe;
    withoutSemicolon.replace(withoutSemicolon.find("1.0); }"), 7, "1.0) }");
    const struct
    {
        const char* what;
        std::string source;
        const char* said;
    } cases[] = {
        {"a vertex input the mesh does not have", kProbeOfAnotherMesh,
         "Data/probe.hlsl: the vertex shader's inputs no longer fit a mesh it draws; the old program stays"},
        {"an unnamed entry parameter", R"(#include "Data/fullscreen.hlsl"
float4 psMain(ScreenOut i, float2 : TEXCOORD1) : SV_Target { return float4(0, 0, 1, 1); }
)",
         "the compiler crashed on Data/probe.hlsl"},
        {"a missing semicolon on line 4", withoutSemicolon, "Data/probe.hlsl:4:"},
    };
    for (const auto& c : cases)
    {
        Write(content / "Data/probe.hlsl", c.source);
        testing::internal::CaptureStderr();
        reload->Poll();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
        EXPECT_EQ(reload->Status().rfind("FAILED: ", 0), 0u) << c.what << ": " << reload->Status();
        EXPECT_NE(reload->Status().find(c.said), std::string::npos) << c.what << ": " << reload->Status();
        EXPECT_EQ(DrawProbe(probe), (Rgb{255, 0, 0})) << c.what << ": the old program is kept";
    }

    Write(content / "Data/probe_colour.hlsl", Colour("0, 1, 0"));
    Write(content / "Data/probe.hlsl", kProbe);
    reload->Poll();
    EXPECT_EQ(DrawProbe(probe), (Rgb{0, 255, 0})) << "mended, the edit is drawn";
}

// Code can only be checked against the meshes its program has drawn: a mesh first drawn after the
// edit that does not fit fails that frame, which the preview says, and the next frame draws.
TEST_F(PreviewReload, AFrameThatCannotDrawIsSaidAndTheNextDraws)
{
    const float screen[4] = {-1, -1, 1, 1};
    Drawable probe(screen, "Data/probe.hlsl", false);
    probe.SetFloat("Gain", 1.0f);
    DX10Wrapper::Mesh positionsOnly(g_device);
    positionsOnly.AddVertexElement("Position", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0);
    const float corners[3][2] = {{-1, -1}, {-1, 3}, {3, -1}};
    positionsOnly.SetVertexBuffer(0, corners, 8, 3);

    Preview::GuardedFrame frame;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(frame.Run([&] { probe.Draw(&positionsOnly); }));
    EXPECT_FALSE(frame.Run([&] { probe.Draw(&positionsOnly); }));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "preview: FAILED drawing: Input layout creation failed\n") << "said once";
    EXPECT_EQ(frame.Failure(), "FAILED drawing: Input layout creation failed");

    EXPECT_TRUE(frame.Run([&] { EXPECT_EQ(DrawProbe(probe), (Rgb{255, 0, 0})); }));
    EXPECT_EQ(frame.Failure(), "");
}

TEST_F(PreviewReload, TracksAndTheCameraPathFollowTheirSources)
{
    Write(content / "sync/Exp.txt", "0 7.5 step\n");
    Write(content / "camera/path.txt", "rows 100\n0 1 2 3 0 360 0 45 step\n");
    reload->Poll();
    EXPECT_EQ(GetSyncValue("Exp", 10.0), 7.5f);
    const Demo::CameraTracker::Values at = camera->Evaluate(5);
    EXPECT_EQ((std::array<float, 3>{at[0], at[1], at[2]}), (std::array<float, 3>{1, 2, 3}));

    // A source with a mistake keeps what was there and names the line.
    Write(content / "sync/Exp.txt", "0 seven step\n");
    reload->Poll();
    EXPECT_EQ(GetSyncValue("Exp", 10.0), 7.5f);
    EXPECT_NE(reload->Status().find("Exp.txt:1"), std::string::npos) << reload->Status();

    // So does a camera path longer than any the demo reads: the old path stays in use.
    Write(content / "camera/path.txt", "rows 2000000\n0 9 9 9 0 360 0 45 step\n");
    reload->Poll();
    EXPECT_EQ(reload->Status().rfind("FAILED: ", 0), 0u) << reload->Status();
    EXPECT_NE(reload->Status().find("path.txt:1"), std::string::npos) << reload->Status();
    EXPECT_EQ(camera->Evaluate(5)[0], 1.0f);
}

// The reader of a track is handed its compiled bytes as a file: when it cannot open it, or the
// source is deleted, the keys in use stay and the status says why.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBuiltWithSanitizers = true;
#else
constexpr bool kBuiltWithSanitizers = false;
#endif

void PollWithOneDescriptorLeft(Preview::ContentReload& reload)
{
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const int lowestFree = dup(0);
    close(lowestFree);
    rlimit tight = limit;
    tight.rlim_cur = rlim_t(lowestFree + 1);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    reload.Poll();
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
}

TEST_F(PreviewReload, ATrackThatCannotBeReadOrIsGoneKeepsItsKeys)
{
    Write(content / "sync/Exp.txt", "0 7.5 step\n");
    reload->Poll();
    ASSERT_EQ(GetSyncValue("Exp", 10.0), 7.5f);

    // The descriptor for the bytes is the last this process may open: the reader's own open fails.
    // The sanitizers probe memory through a pipe before they check a virtual call, so a process
    // without a spare descriptor cannot run under them: that step is the plain build's.
    if (!kBuiltWithSanitizers)
    {
        Write(content / "sync/Exp.txt", "0 2.5 step\n");
        PollWithOneDescriptorLeft(*reload);
        EXPECT_EQ(GetSyncValue("Exp", 10.0), 7.5f);
        EXPECT_EQ(reload->Status().rfind("FAILED: sync/Exp.txt: cannot hand the track Exp to its reader", 0), 0u)
            << reload->Status();
    }

    fs::remove(content / "sync/Exp.txt");
    reload->Poll();
    EXPECT_EQ(GetSyncValue("Exp", 10.0), 7.5f);
    EXPECT_EQ(reload->Status().rfind("FAILED: sync/Exp.txt was deleted", 0), 0u) << reload->Status();
}

// R reads every part on its own: a content folder without tracks fails that part, not the preview.
TEST_F(PreviewReload, ReloadingEverythingWithoutATrackFolderGoesOn)
{
    fs::remove_all(content / "sync");
    EXPECT_NO_THROW(reload->ReloadAll());
    EXPECT_EQ(reload->Status().rfind("FAILED: the tracks: cannot read the folder", 0), 0u) << reload->Status();
}

// Models are code: the build makes the archive again, and a reload takes its scenes into the meshes
// the effects already hold, keeping what an effect added to them (here, instance data as the
// school's).
TEST_F(PreviewReload, ModelsAreReadAgainIntoTheMeshesInUse)
{
    DX10Wrapper::Mesh* fish = g_proxy->GetScene("Data/minifish.psg")->nodes[0].mesh;
    const float colours[2][3] = {{1, 0, 0}, {0, 1, 0}};
    fish->AddInstanceElement("Color", 0, DXGI_FORMAT_R32G32B32_FLOAT, 1, 0, 1);
    fish->SetInstanceBuffer(1, colours, 12, 2);
    DX10Wrapper::VertexBuffer* instances = fish->GetVertexBuffer(1);
    DX10Wrapper::VertexLayout* layout = fish->GetVertexLayout();
    const int elements = layout->elements.Count();
    const int vertices = fish->vertexCount;
    DX10Wrapper::VertexBuffer* before = fish->GetVertexBuffer(0);

    reload->ReloadAll();
    EXPECT_NE(reload->Status().find("model(s) read again"), std::string::npos) << reload->Status();
    EXPECT_NE(reload->Status().find("jellyfish's threads and bells and where a model's parts sit need a restart"),
              std::string::npos)
        << "what is not read again is said: " << reload->Status();
    EXPECT_EQ(g_proxy->GetScene("Data/minifish.psg")->nodes[0].mesh, fish);
    EXPECT_NE(fish->GetVertexBuffer(0), before) << "the geometry was built again";
    EXPECT_EQ(fish->vertexCount, vertices);
    EXPECT_EQ(fish->GetVertexLayout(), layout);
    EXPECT_EQ(layout->elements.Count(), elements);
    EXPECT_EQ(fish->GetVertexBuffer(1), instances);
    EXPECT_EQ(fish->instanceCount, 2);
}

TEST_F(PreviewReload, PicturesOfTextAreMadeAgainInPlace)
{
    Vesk::Bitmap* title = g_proxy->GetBitmap("Data/deepwell.png");
    const int width = title->width;
    std::ifstream in(content / "text/pictures.txt");
    std::string pictures{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t at = pictures.find("SALTMARSH");
    ASSERT_NE(at, std::string::npos);
    Write(content / "text/pictures.txt", pictures.replace(at, 9, "SALTMARSH AND MORE"));
    reload->Poll();
    EXPECT_EQ(g_proxy->GetBitmap("Data/deepwell.png"), title) << "the same bitmap, changed in place";
    EXPECT_GT(title->width, width);
}
} // namespace
