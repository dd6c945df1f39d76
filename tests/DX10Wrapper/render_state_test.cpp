// Render states drawn for real: what a fresh state does, the two blending presets, and that the
// state objects are made once.
#include "engine_fixture.h"
#include "test_shaders.h"

#include "DX10Wrapper/Drawable.h"

#include <gtest/gtest.h>

namespace
{

using namespace EngineTest;
using DX10Wrapper::Drawable;

// Left half clockwise, right half counter-clockwise.
const std::vector<float> twoWindings = {-1, -1, 0, 0, -1, 1, 0, 0, 0, 1,  0, 0,
                                        0,  -1, 0, 0, 1,  1, 0, 0, 1, -1, 0, 0};

// `archive` must stay declared before `drawable`, which reads archive.proxy during initialisation.
class RenderStates : public ::testing::Test
{
protected:
    ArchiveScope archive{{{"colour.hlsl", Text(colourShader)}}};
    TestTarget target{16, 16, true};
    Drawable drawable{Device(), archive.proxy->GetProgram("colour.hlsl", false)};

    void SetUp() override
    {
        drawable.mesh->AddVertexElement("Position", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0);
        drawable.mesh->AddVertexElement("TexCoord", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 8);
        // Six vertices of 16 bytes each: two position floats, then two texture floats at byte 8.
        drawable.mesh->SetVertexBuffer(0, twoWindings.data(), 16, 6);
        // Depth cleared to 0: any depth test would reject everything.
        const FLOAT blue[4] = {0, 0, 1, 1};
        D3D()->ClearRenderTargetView(target.target.targetView, blue);
        D3D()->ClearDepthStencilView(target.target.depthView, D3D10_CLEAR_DEPTH, 0.0f, 0);
    }

    void DrawColour(float r, float g, float b, float a)
    {
        const float colour[4] = {r, g, b, a};
        drawable.SetFloats("colour", 4, colour);
        drawable.Draw();
    }
};

TEST_F(RenderStates, FreshStateDrawsOpaqueWithoutCullingOrDepthTest)
{
    DrawColour(1, 0, 0, 0.5f);
    // Alpha 0.5 is written as 128 with no blending, and both windings are drawn, so a fresh state
    // neither culls nor blends.
    EXPECT_EQ(target.At(3, 8), (Rgba{255, 0, 0, 128})) << "clockwise half";
    EXPECT_EQ(target.At(12, 8), (Rgba{255, 0, 0, 128})) << "counter-clockwise half";
    EXPECT_TRUE(drawable.renderState.rasterizerDesc.DepthClipEnable);
}

TEST_F(RenderStates, EditsAfterTheFirstApplyChangeNothing)
{
    DrawColour(0, 1, 0, 1);
    ID3D10BlendState* blend = drawable.renderState.blendState;
    drawable.renderState.SetAlphaBlending();
    drawable.renderState.rasterizerDesc.CullMode = D3D10_CULL_BACK;
    DrawColour(1, 0, 0, 0.5f);
    // The blend object made at the first Draw is kept; the blending preset and back-face culling
    // set afterwards are ignored, as the unblended, unculled pixels show.
    EXPECT_EQ(drawable.renderState.blendState, blend);
    EXPECT_EQ(target.At(3, 8), (Rgba{255, 0, 0, 128}));
    EXPECT_EQ(target.At(12, 8), (Rgba{255, 0, 0, 128}));
}

TEST_F(RenderStates, AlphaBlendingMixesAndAdditiveBlendingAdds)
{
    drawable.renderState.SetAdditiveBlending();
    drawable.renderState.SetAlphaBlending(); // the later preset sets all six factors
    DrawColour(1, 0, 0, 0.5f);
    // Red at alpha 0.5 over blue: r = 0.5 becomes 128 and b = 0.5 becomes 128, while alpha comes
    // to 0.5*0.5 + 1*0.5 = 0.75, or 191. Near allows for rounding.
    EXPECT_TRUE(Near(target.At(3, 8), Rgba{128, 0, 128, 191}));

    // Shares the program and mesh but gets a fresh, unfinalised render state.
    Drawable additive(Device(), drawable.program, drawable.mesh);
    additive.renderState.SetAdditiveBlending();
    const float quarterRed[4] = {0.25f, 0, 0, 0};
    additive.SetFloats("colour", 4, quarterRed);
    additive.Draw();
    additive.Draw();
    // Each draw adds 0.25 red: about 128 + 64 + 64 = 256, held at 255; the zero alpha adds
    // nothing, so 191 stays.
    EXPECT_TRUE(Near(target.At(3, 8), Rgba{255, 0, 128, 191}));
}

TEST_F(RenderStates, FinalizeMakesTheObjectsOnceAndRefusesASecondCall)
{
    drawable.renderState.Finalize();
    ID3D10RasterizerState* rasterizer = drawable.renderState.rasterizerState;
    // An empty message means no throw: Draw does not call Finalize again on a finalised state.
    EXPECT_EQ(ThrownMessage([&] { DrawColour(0, 1, 0, 1); }), "");
    EXPECT_EQ(drawable.renderState.rasterizerState, rasterizer);
    EXPECT_EQ(ThrownMessage([&] { drawable.renderState.Finalize(); }),
              "RenderState already finalized (can not be changed)");
}

TEST(RenderState, RecordsDirect3DRefusesFailWithTheirOwnMessage)
{
    struct Case
    {
        const char* message;
        void (*spoil)(DX10Wrapper::RenderState&);
    };
    // Each case puts an out-of-range enum into one description, so the device refuses to create
    // that state object.
    const Case cases[] = {
        {"Failed to create blend state",
         [](DX10Wrapper::RenderState& s) { s.blendDesc.SrcBlend = D3D10_BLEND(99); }},
        {"Failed to create rasterizer state",
         [](DX10Wrapper::RenderState& s) { s.rasterizerDesc.FillMode = D3D10_FILL_MODE(99); }},
        {"Failed to create depth/stencil state",
         [](DX10Wrapper::RenderState& s)
         {
             s.depthStencilDesc.DepthEnable = TRUE;
             s.depthStencilDesc.DepthFunc = D3D10_COMPARISON_FUNC(99);
         }},
    };
    for (const Case& c : cases)
    {
        DX10Wrapper::RenderState state(Device());
        c.spoil(state);
        EXPECT_EQ(ThrownMessage([&] { state.Finalize(); }), c.message);
        // A failed Finalize leaves `finalized` false.
        EXPECT_FALSE(state.finalized) << c.message;
    }
}

} // namespace
