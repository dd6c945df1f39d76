// Render targets, textures and the back buffer of the graphics device.
#include "engine_fixture.h"
#include "test_shaders.h"

#include "DX10Wrapper/Drawable.h"
#include "DX10Wrapper/RenderTarget3D.h"
#include "DX10Wrapper/Texture2D.h"
#include "DX10Wrapper/Window.h"

#include <gtest/gtest.h>

namespace
{

using namespace EngineTest;

TEST(RenderTarget2D, ViewsFollowWhatWasAskedFor)
{
    for (bool renderTarget : {false, true})
        for (bool depth : {false, true})
        {
            RenderTarget2D target(D3D(), DXGI_FORMAT_R16G16B16A16_FLOAT, 1280, 720, renderTarget, depth,
                                  DXGI_FORMAT_D32_FLOAT);
            EXPECT_NE(target.view, nullptr);
            EXPECT_EQ(target.targetView != nullptr, renderTarget);
            EXPECT_EQ(target.depthView != nullptr, depth);
            EXPECT_EQ(target.depthTexture != nullptr, depth);
            // Only the render-target flag changes the bind flags; asking for depth leaves them the
            // same, because depth gets its own texture and view.
            EXPECT_EQ(target.desc.BindFlags, renderTarget ? 0x28u : 0x08u);
            const D3D10_VIEWPORT& v = target.viewport;
            EXPECT_EQ(v.TopLeftX, 0);
            EXPECT_EQ(v.TopLeftY, 0);
            EXPECT_EQ(v.Width, 1280u);
            EXPECT_EQ(v.Height, 720u);
            EXPECT_EQ(v.MinDepth, 0.0f);
            EXPECT_EQ(v.MaxDepth, 1.0f);
        }
}

TEST(RenderTarget2D, AColourTextureThatCannotBeMadeFailsWithSourceAndLine)
{
    // Thrown runs the lambda and hands back the Vesk::Exception it raised, so the message, source
    // and line can each be checked.
    Vesk::Exception e = Thrown(
        []
        { RenderTarget2D target(D3D(), DXGI_FORMAT_UNKNOWN, 16, 16, true, false, DXGI_FORMAT_D32_FLOAT); });
    EXPECT_STREQ(e.message.CStr(), "Couldn't create Render Target. Probably too many multisamples");
    EXPECT_STREQ(e.source.CStr(), "System/RenderTarget2D");
    // The line is the one the wrapper records when it throws, not a line of this test.
    EXPECT_EQ(e.line, 25);
}

TEST(RenderTarget3D, AVolumeIsDrawableOnlyWhenAsked)
{
    // The last argument asks for a render-target view; without it the volume is only readable
    // through its shader view.
    DX10Wrapper::RenderTarget3D readOnly(D3D(), DXGI_FORMAT_R32G32B32A32_FLOAT, 8, 8, 8, false);
    EXPECT_NE(readOnly.view, nullptr);
    EXPECT_EQ(readOnly.targetView, nullptr);
    EXPECT_EQ(readOnly.desc.BindFlags, 0x08u);
    DX10Wrapper::RenderTarget3D drawable(D3D(), DXGI_FORMAT_R32G32B32A32_FLOAT, 4, 4, 4, true);
    EXPECT_NE(drawable.targetView, nullptr);
    // size holds the three extents in order, so index 2 is the depth of the 4 x 4 x 4 volume.
    EXPECT_EQ(drawable.size[2], 4);
}

TEST(Texture2D, OneMipLevelPerSurfaceAndAClearFailure)
{
    // One buffer large enough for the top level backs every level; smaller levels read only its
    // start.
    std::vector<unsigned char> pixels(16 * 8 * 4, 200);
    Vesk::Array<Vesk::Surface> levels;
    // Width and height halve together, with height held at 1 once it reaches it: 16x8, 8x4, 4x2,
    // 2x1, 1x1, giving the five levels checked below.
    for (int w = 16, h = 8; w >= 1; w /= 2, h = std::max(1, h / 2))
        levels.Add(Vesk::Surface{w, h, w * 4, pixels.data()});
    DX10Wrapper::Texture2D texture(Device(), DXGI_FORMAT_R8G8B8A8_UNORM, levels);
    D3D10_TEXTURE2D_DESC desc{};
    texture.texture->GetDesc(&desc);
    EXPECT_EQ(desc.MipLevels, 5u);
    EXPECT_EQ(desc.Width, 16u);
    EXPECT_EQ(desc.Height, 8u);
    // The same surfaces with an unknown format must fail with the wrapper's own message rather
    // than crash.
    EXPECT_EQ(ThrownMessage([&] { DX10Wrapper::Texture2D(Device(), DXGI_FORMAT_UNKNOWN, levels); }),
              "Unable to create Texture2D");
}

TEST(GraphicsDevice, BackBufferIsBoundWholeAndClearedByColourOnly)
{
    DX10Wrapper::GraphicsDevice* graphics = Device();
    EXPECT_EQ(graphics->window->width, 64);
    EXPECT_EQ(graphics->depthView, nullptr);
    // The device keeps only the render-target view, so this test must fetch the back buffer itself
    // to read its pixels.
    EXPECT_EQ(graphics->backBuffer, nullptr) << "released once its view exists";
    ID3D10Texture2D* backBuffer = nullptr;
    // GetBuffer adds a reference, which the Release at the end of the test gives back.
    ASSERT_EQ(graphics->swapChain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&backBuffer)),
              S_OK);

    // With no depth view there is only colour to clear; the third colour component shows up as 255
    // in byte 2 of the first pixel.
    graphics->Clear(0, 0, 1, 1, 0.25f);
    EXPECT_EQ(ReadTexture(backBuffer)[2], 255);

    // A screen rectangle drawn after SetBackBufferTarget covers all 64 x 64 pixels.
    ArchiveScope archive{{{"uv.hlsl", Text(uvShader)}}};
    graphics->SetBackBufferTarget();
    const float screen[4] = {-1, -1, 1, 1};
    DX10Wrapper::Drawable drawable(screen, "uv.hlsl", false);
    drawable.Draw();
    Bytes pixels = ReadTexture(backBuffer);
    // Byte 0 of the last pixel is red, i.e. u; at its centre u is 63.5 / 64, about 0.992, and
    // 0.992 * 255 is about 253, so 2 is allowed for rounding.
    EXPECT_NEAR(pixels[(63 * 64 + 63) * 4], 253, 2) << "bottom right";
    // uvShader writes 0 to blue, so byte 2 turning from the cleared 255 to exactly 0 shows that
    // the rectangle covered this corner.
    EXPECT_NEAR(pixels[(63 * 64 + 63) * 4 + 2], 0, 0);
    // Presenting only after the pixels are read keeps the buffer's contents known when it is read.
    graphics->Present(false);
    backBuffer->Release();
}

} // namespace
