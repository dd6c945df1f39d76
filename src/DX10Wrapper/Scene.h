// A loaded model: a flat list of nodes, each a GPU mesh placed by a 4 x 4 transform. Nodes built
// from the same Psg mesh share one Mesh.
// Does not draw: a DrawableScene pairs each node with a shader pass.
#pragma once

#include <Vesk/Array.h>
#include <Vesk/Matrix4.h>
#include <Vesk/Object.h>

namespace Vesk
{
class PsgScene;
}

namespace DX10Wrapper
{

class GraphicsDevice;
class Mesh;

class Scene : public Vesk::Object
{
public:
    struct Node
    {
        Mesh* mesh = nullptr;
        Vesk::Matrix4t<float> transform;
    };

    Vesk::Array<Node> nodes;

    // Uploads every mesh of the Psg scene. Throws "Unsupported primitive type" for a mesh that is
    // not a triangle list and "Unsupported format" for an element format without a Direct3D one.
    static Scene* Build(GraphicsDevice* device, Vesk::PsgScene& psg);

    Scene() = default;
    ~Scene() override;
};

} // namespace DX10Wrapper
