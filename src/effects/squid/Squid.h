// The long squid of the reef scene. One mesh whose every vertex names the body segment that moves
// it; the vertex program bends the body along the swim path with a table of 1024 segment matrices
// that Draw rebuilds each frame and hands over as four one-dimensional float textures (one matrix
// row each). Draws colour and normals into the edge filter's scene targets like every solid model.
#pragma once

#include "d3d10/d3d10.h"

namespace DX10Wrapper
{
class DrawableScene;
class Texture2D;
} // namespace DX10Wrapper

class Squid
{
public:
    Squid();
    ~Squid();
    Squid(const Squid&) = delete;
    Squid& operator=(const Squid&) = delete;
    void Draw();

    DX10Wrapper::DrawableScene* scene;
    DX10Wrapper::Texture2D* envMap;
    ID3D10Texture1D* transformTextures[4] = {};
    ID3D10ShaderResourceView* transformViews[4] = {};
    DX10Wrapper::Texture2D* normalMap;

private:
    void FillTransforms();
};
