// A scene with one shader pass per node, all of one program, so an effect can draw a whole model
// by walking the nodes. Several drawable scenes may share one scene's meshes.
#pragma once

#include <Vesk/Array.h>
#include <Vesk/Matrix4.h>
#include <Vesk/Object.h>

namespace DX10Wrapper
{

class Drawable;
class GraphicsDevice;
class Program;
class Scene;

class DrawableScene : public Vesk::Object
{
public:
    struct Node
    {
        Vesk::Matrix4t<float> transform; // copied from the scene node
        Drawable* drawable = nullptr;    // draws the scene node's mesh
    };

    Vesk::Array<Node> nodes;

    DrawableScene(GraphicsDevice* device, Scene* scene, Program* program);
    ~DrawableScene() override;
};

} // namespace DX10Wrapper
