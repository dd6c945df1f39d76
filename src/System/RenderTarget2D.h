// An off-screen 2-D colour surface that can be drawn into and then sampled, optionally with its
// own 32-bit float depth buffer. Users bind targetView, depthView and viewport themselves.
// Does not multisample, and a target made without renderTarget can only be read.
#pragma once

#include "d3d10/d3d10.h"

class RenderTarget2D
{
public:
    int size[2] = {0, 0}; // width, height
    ID3D10Device* device = nullptr;
    D3D10_TEXTURE2D_DESC desc{};
    ID3D10Texture2D* texture = nullptr;
    ID3D10Texture2D* depthTexture = nullptr; // null without a depth buffer
    ID3D10ShaderResourceView* view = nullptr;
    ID3D10DepthStencilView* depthView = nullptr;  // null without a depth buffer
    ID3D10RenderTargetView* targetView = nullptr; // null when made as a texture only
    D3D10_VIEWPORT viewport{};                    // the whole target, depth 0 to 1

    // Throws "Couldn't create Render Target. Probably too many multisamples" (System/RenderTarget2D,
    // line 25) when the colour texture cannot be made, and Vesk::Exception when a view cannot.
    RenderTarget2D(ID3D10Device* device, DXGI_FORMAT format, int width, int height, bool renderTarget,
                   bool depthBuffer, DXGI_FORMAT depthFormat);
    ~RenderTarget2D();
    RenderTarget2D(const RenderTarget2D&) = delete;
    RenderTarget2D& operator=(const RenderTarget2D&) = delete;

private:
    void CreateDepthBuffer(DXGI_FORMAT depthFormat);
    void CreateViews(DXGI_FORMAT format, bool renderTarget);
};
