// The sky dome: a sphere of radius 50000 around the origin, one node, identity transform.
//
// The dome is drawn with the eye at its centre and a far plane of 100000, so it lies beyond every
// other model (their far plane is 10000) and inside its own. Z is up. Normals point inwards, at the
// viewer. TexCoord u runs once around (from +X towards +Y), v from 0 at the bottom pole (-Z) to 1 at
// the top pole (+Z): a gradient indexed by v is darkest below and brightest overhead.
#include "models/Mesh.h"
#include "models/Models.h"

namespace media
{

PsgScene MakeSphere()
{
    MeshData dome = Ellipsoid({50000, 50000, 50000}, 48, 24);
    for (Vertex& vertex : dome.vertices)
        vertex.normal = vertex.normal * -1.0f;
    PsgScene scene;
    scene.AddNode(ToPsgMesh(dome));
    return scene;
}

} // namespace media
