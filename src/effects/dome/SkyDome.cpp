#include "effects/dome/SkyDome.h"

#include "director/SharedStates.h"
#include "System/Globals.h"

#include "DX10Wrapper/Drawable.h"
#include "DX10Wrapper/DrawableScene.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/Texture2D.h"

#include <Vesk/Camera.h>

namespace
{
constexpr float kDomeFar = 100000;

// The camera's orientation with the eye at the origin, so the dome travels with the viewer.
Vesk::Matrix4t<float> DomeViewProjection()
{
    const float savedFar = Vesk::sharedCamera.zFar;
    Vesk::sharedCamera.zFar = kDomeFar;
    const Vesk::Vector3t<float> origin(0, 0, 0);
    const Vesk::Matrix4t<float> view =
        Vesk::Matrix4t<float>::LookAt(origin, Vesk::sharedCamera.LookTarget() - Vesk::sharedCamera.position, Vesk::sharedCamera.Up());
    const Vesk::Matrix4t<float> viewProj = Vesk::sharedCamera.Projection() * view;
    Vesk::sharedCamera.zFar = savedFar;
    return viewProj;
}
} // namespace

SkyDome::SkyDome()
{
    gradient = g_proxy->GetTexture2D("Data/skydome-grad.jpg", true, false);
    dots = g_proxy->GetTexture2D("Data/skydome-dots.jpg", true, false);
    // Last: the one object the dome owns, so a load that fails before it leaves nothing behind.
    DX10Wrapper::Program* program = g_proxy->GetProgram("Data/sphere/skydome.hlsl", false);
    scene = new DX10Wrapper::DrawableScene(g_device, g_proxy->GetScene("Data/sphere/sphere.psg"), program);
}

// The textures and the program belong to the proxy's caches.
SkyDome::~SkyDome()
{
    delete scene;
}

void SkyDome::Draw()
{
    Vesk::Matrix4t<float> viewProj = DomeViewProjection();
    for (auto& node : scene->nodes)
    {
        Drawable& pass = *node.drawable;
        pass.renderState.depthStencilDesc.DepthEnable = TRUE;
        pass.renderState.depthStencilDesc.DepthFunc = D3D10_COMPARISON_LESS;
        pass.renderState.depthStencilDesc.DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ZERO;
        pass.renderState.blendDesc.BlendEnable[0] = FALSE;
        pass.renderState.rasterizerDesc.CullMode = D3D10_CULL_NONE;
        pass.SetFloat("Time", float(g_time));
        pass.SetMatrix("World", node.transform.m);
        pass.SetMatrix("ViewProj", viewProj.m);
        pass.SetSampler("MySampler", linearWrapTopMipSampler);
        pass.SetTexture("Grad", gradient->GetResourceView());
        pass.SetTexture("Dots", dots->GetResourceView());
        pass.Draw(nullptr);
    }
}
