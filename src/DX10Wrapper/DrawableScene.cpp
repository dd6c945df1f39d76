/*
 * Builds one Drawable per scene node, all sharing the given program, each drawing its node's mesh
 * with the node's transform copied alongside.
 */
#include "DX10Wrapper/DrawableScene.h"

#include "DX10Wrapper/Drawable.h"
#include "DX10Wrapper/Scene.h"

namespace DX10Wrapper
{

DrawableScene::DrawableScene(GraphicsDevice* device, Scene* scene, Program* program)
{
    for (const Scene::Node& node : scene->nodes)
        nodes.Add(Node{node.transform, new Drawable(device, program, node.mesh)});
}

DrawableScene::~DrawableScene()
{
    // Only the drawables are deleted; the meshes stay with the scene.
    for (Node& node : nodes)
        delete node.drawable;
}

} // namespace DX10Wrapper
