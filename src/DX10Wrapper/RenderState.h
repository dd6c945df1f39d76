// The fixed-function state of one shader pass: blending, rasterisation and depth testing, kept as
// editable Direct3D description records until the first Apply (or an explicit Finalize) turns them
// into the three immutable state objects.
// Does not follow edits made after that: the state objects are made exactly once.
#pragma once

#include "d3d10/d3d10.h"

namespace DX10Wrapper
{

class GraphicsDevice;

class RenderState
{
public:
    ID3D10Device* device = nullptr;
    ID3D10DepthStencilState* depthStencilState = nullptr;
    ID3D10BlendState* blendState = nullptr;
    ID3D10RasterizerState* rasterizerState = nullptr;
    bool finalized = false;
    D3D10_BLEND_DESC blendDesc{};
    D3D10_RASTERIZER_DESC rasterizerDesc{};
    D3D10_DEPTH_STENCIL_DESC depthStencilDesc{};

    // Opaque, no culling, counter-clockwise front faces, no depth test or writes.
    explicit RenderState(GraphicsDevice* device);
    ~RenderState();
    RenderState(const RenderState&) = delete;
    RenderState& operator=(const RenderState&) = delete;

    void SetAlphaBlending();
    void SetAdditiveBlending();
    // Throws "RenderState already finalized (can not be changed)" the second time.
    void Finalize();
    void Apply();

private:
    void SetBlending(D3D10_BLEND source, D3D10_BLEND destination);
};

} // namespace DX10Wrapper

using DX10Wrapper::RenderState;
