// The outlined look of every solid model. Solid models draw colour and normals into two scene
// targets at once, sharing the main target's depth; Compose finds edges in the normals, softens
// them and lays them over the colour in the main target. The filter also owns the passes with
// which the sea models and the fish are drawn, so those effects only hand it meshes and textures.
#pragma once

#include "DX10Wrapper/Drawable.h"

#include <Vesk/Matrix4.h>

class RenderTarget2D;

namespace DX10Wrapper
{
class Mesh;
class Texture2D;
} // namespace DX10Wrapper

class EdgeFilter
{
public:
    EdgeFilter(int width, int height);

    void Clear();
    // Colour as render target 0, normals as 1, with the main target's depth and viewport.
    void BindTargets();

    void DrawPlain(const Vesk::Matrix4t<float>& world, DX10Wrapper::Mesh* mesh, DX10Wrapper::Texture2D* envMap);
    void DrawWobble(const Vesk::Matrix4t<float>& world, DX10Wrapper::Mesh* mesh, DX10Wrapper::Texture2D* envMap);
    void DrawColoredInstances(DX10Wrapper::Mesh* mesh, DX10Wrapper::Texture2D* envMap);
    void DrawDisplacedInstances(DX10Wrapper::Mesh* mesh, DX10Wrapper::Texture2D* envMap,
                                DX10Wrapper::Texture2D* dispMap, float amount);
    void DrawInstances(DX10Wrapper::Mesh* mesh, DX10Wrapper::Texture2D* envMap);

    // Edges and colour into the main target, which stays bound.
    void Compose();

    RenderTarget2D* normalTarget;
    RenderTarget2D* colorTarget;
    RenderTarget2D* edgeTarget;

private:
    void SetCamera(Drawable& pass, bool withView);
    void DrawMeshPass(Drawable& pass, DX10Wrapper::Mesh* mesh, bool instanced);
    void DrawPlaced(Drawable& pass, const Vesk::Matrix4t<float>& world, DX10Wrapper::Mesh* mesh,
                    DX10Wrapper::Texture2D* envMap);
    void DrawInto(RenderTarget2D* target, Drawable& pass);
    void SetUpMeshStates();

    Drawable meshPass;
    Drawable plainPass;
    Drawable instancedPass;
    Drawable coloredPass;
    Drawable displacedPass;
    Drawable wobblePass;
    Drawable blendedPass;
    Drawable findPass;
    Drawable mergePass;
};
