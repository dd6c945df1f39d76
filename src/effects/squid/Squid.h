// The long squid of the reef scene. One mesh whose every vertex names the body segment that moves
// it; the vertex program bends the body along the swim path with a table of 1024 segment matrices
// that Draw rebuilds each frame and hands over as four one-dimensional float textures (one matrix
// row each). Draws colour and normals into the edge filter's scene targets like every solid model.
#pragma once

#include "effects/common/ComHolder.h"

#include "d3d10/d3d10.h"

#include <array>
#include <memory>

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

    std::unique_ptr<DX10Wrapper::DrawableScene> scene;
    DX10Wrapper::Texture2D* envMap = nullptr; // the textures are the proxy's
    std::array<ComHolder<ID3D10Texture1D>, 4> transformTextures;
    std::array<ComHolder<ID3D10ShaderResourceView>, 4> transformViews;
    DX10Wrapper::Texture2D* normalMap = nullptr;

private:
    void FillTransforms();
};
