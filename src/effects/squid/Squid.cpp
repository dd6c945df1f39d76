/*
 * Builds and feeds the squid's draw. The constructor loads the shader program, the mesh scene and
 * two proxy textures, sets depth testing with writes and turns culling off. It also creates four
 * dynamic, one-texel-high float textures of kSquidSegments texels, each with a shader view. Draw
 * runs each frame: it refills those textures through FillTransforms, binds the edge filter's
 * targets, then sets camera, light, time, the four transform views, the sampler and the textures
 * on the scene's first node before drawing it. A failed creation throws a Vesk::Exception whose
 * number tells which one failed.
 */
#include "effects/squid/Squid.h"

#include "effects/edges/EdgeFilter.h"
#include "effects/common/LitCamera.h"
#include "effects/common/SceneNodes.h"
#include "director/SharedStates.h"
#include "effects/squid/SquidSegments.h"
#include "System/Globals.h"

#include "DX10Wrapper/Drawable.h"
#include "DX10Wrapper/DrawableScene.h"
#include "DX10Wrapper/GraphicsDevice.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/Texture2D.h"

#include <Vesk/Exception.h>

namespace
{
// Creation failures report the line of the creation that failed: textures 111-114, views 115-118.
constexpr int kFirstCreationLine = 111;

void CreateTransformTable(std::array<ComHolder<ID3D10Texture1D>, 4>& textures,
                          std::array<ComHolder<ID3D10ShaderResourceView>, 4>& views)
{
    ID3D10Device* device = g_device->GetDevice();
    // Width kSquidSegments, one mip and one array slice give one RGBA32F texel per segment.
    // Dynamic usage with CPU write access is what lets FillTransforms map the texture for discard
    // every frame.
    const D3D10_TEXTURE1D_DESC desc{Demo::kSquidSegments,
                                    1,
                                    1,
                                    DXGI_FORMAT_R32G32B32A32_FLOAT,
                                    D3D10_USAGE_DYNAMIC,
                                    D3D10_BIND_SHADER_RESOURCE,
                                    D3D10_CPU_ACCESS_WRITE,
                                    0};
    for (int k = 0; k < 4; ++k)
    {
        ID3D10Texture1D* texture = nullptr;
        if (FAILED(device->CreateTexture1D(&desc, nullptr, &texture)))
            throw Vesk::Exception("Error", "Squid", kFirstCreationLine + k);
        textures[std::size_t(k)].reset(texture);
    }

    D3D10_SHADER_RESOURCE_VIEW_DESC viewDesc{};
    viewDesc.Format = DXGI_FORMAT_R32G32B32A32_FLOAT;
    viewDesc.ViewDimension = D3D10_SRV_DIMENSION_TEXTURE1D;
    viewDesc.Texture1D.MostDetailedMip = 0;
    viewDesc.Texture1D.MipLevels = 1;
    // Every view shares one description: the whole single-mip texture, read as four floats per
    // texel.
    for (int k = 0; k < 4; ++k)
    {
        ID3D10ShaderResourceView* view = nullptr;
        if (FAILED(device->CreateShaderResourceView(textures[std::size_t(k)].get(), &viewDesc, &view)))
            throw Vesk::Exception("Error", "Squid", kFirstCreationLine + 4 + k);
        views[std::size_t(k)].reset(view);
    }
}
} // namespace

Squid::Squid()
{
    DX10Wrapper::Program* program = g_proxy->GetProgram("Data/squid/squid.hlsl", false);
    scene = std::make_unique<DX10Wrapper::DrawableScene>(g_device, SceneWithNodes("Data/squid/squid.psg", 1),
                                                         program);
    normalMap = g_proxy->GetTexture2D("Data/squid/normalmapl.jpg", true, false);
    envMap = g_proxy->GetTexture2D("Data/env.jpg", true, false);

    // Only the scene's first node is configured and drawn. With LESS and full depth writes the
    // nearer surface wins. With culling off, triangles of either winding are drawn.
    DX10Wrapper::RenderState& state = scene->nodes[0].drawable->renderState;
    state.depthStencilDesc.DepthEnable = TRUE;
    state.depthStencilDesc.DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ALL;
    state.depthStencilDesc.DepthFunc = D3D10_COMPARISON_LESS;
    state.rasterizerDesc.CullMode = D3D10_CULL_NONE;

    CreateTransformTable(transformTextures, transformViews);
}

Squid::~Squid() = default;

// Written straight into the mapped textures: one map and one unmap each, no copy.
void Squid::FillTransforms()
{
    float* rows[4];
    // All four textures are mapped before writing because WriteSquidSegments fills one texel in
    // each of them per segment. WRITE_DISCARD drops the old contents, and every texel is written
    // again.
    for (int k = 0; k < 4; ++k)
    {
        void* data = nullptr;
        transformTextures[std::size_t(k)]->Map(0, D3D10_MAP_WRITE_DISCARD, 0, &data);
        rows[k] = static_cast<float*>(data);
    }
    Demo::WriteSquidSegments(g_row, g_time, rows);
    for (const ComHolder<ID3D10Texture1D>& texture : transformTextures)
        texture->Unmap(0);
}

void Squid::Draw()
{
    // The table is refilled before anything is bound, so the views set below hold this frame's
    // matrices for g_row and g_time.
    FillTransforms();
    edgeFilter->BindTargets();

    Drawable& pass = *scene->nodes[0].drawable;
    SetCameraAndLight(pass);
    pass.SetFloat("Time", float(g_time));
    pass.SetTexture("Transform0", transformViews[0].get());
    pass.SetTexture("Transform1", transformViews[1].get());
    pass.SetTexture("Transform2", transformViews[2].get());
    pass.SetTexture("Transform3", transformViews[3].get());
    pass.SetSampler("S", linearClampSampler);
    pass.SetTexture("NormalMap", normalMap->GetResourceView());
    pass.SetTexture("EnvMap", envMap->GetResourceView());
    pass.Draw(nullptr);
}
