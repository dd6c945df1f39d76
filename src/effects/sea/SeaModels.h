// The sea floor and what lies on it: ground tiles and a weed field that follow the camera without
// end, the wreck at the origin, squidland where the squid hunts and the giant angler fish that
// rises beyond the title. Everything is drawn through the edge filter's passes, so it is outlined
// with the other solid models; this effect only hands over meshes, matrices and textures.
//
// Whatever lies wholly outside the view is left out of the draw: tiles and weeds are gathered
// into the front of a second instance buffer, placed models are skipped. The floor's relief is
// measured under the tile model once, at load (see SeaFloorRelief).
#pragma once

#include "effects/common/ViewFrustum.h"
#include "effects/sea/SeaFloorLayout.h"

#include <Vesk/Array.h>
#include <Vesk/Matrix4.h>

namespace DX10Wrapper
{
class Mesh;
class Scene;
class Texture2D;
class VertexBuffer;
} // namespace DX10Wrapper

// The weed field's instance stream, rewritten in place every frame it is drawn.
extern Vesk::Array<Demo::Plante> g_weeds;

class SeaModels
{
public:
    SeaModels();

    void DrawTiles(float amount);
    void DrawWeedField();
    void DrawCrash();
    void DrawSquidland();
    void DrawSjefen();

    DX10Wrapper::Mesh* tileMesh;
    Vesk::Array<Vesk::Matrix4t<float>> tileTransforms;
    DX10Wrapper::Mesh* weedMesh;
    DX10Wrapper::Mesh* crashMeshes[3];
    DX10Wrapper::Scene* squidlandScene;
    DX10Wrapper::Mesh* squidlandMeshes[3];
    DX10Wrapper::Scene* sjefenScene;
    DX10Wrapper::Texture2D* envMap;
    DX10Wrapper::Texture2D* envMap2;
    DX10Wrapper::Texture2D* envMap3;
    DX10Wrapper::Texture2D* envMap4;
    DX10Wrapper::Texture2D* dispMap;

    // The same instances as tileTransforms and g_weeds, those in view first; only they are drawn.
    Vesk::Array<Vesk::Matrix4t<float>> visibleTiles;
    Vesk::Array<Demo::Plante> visibleWeeds;
    // Spheres around the models in their own frames, with room for what their shaders move.
    BoundingSphere tileBounds;
    BoundingSphere weedBounds;
    BoundingSphere crashBounds[3];
    BoundingSphere squidlandBounds[3];
    BoundingSphere sjefenBounds[5];

private:
    void LoadBounds();
    void LoadRelief();

    DX10Wrapper::VertexBuffer* reliefMeasuredFor = nullptr; // the tile vertices the relief was measured under
};
