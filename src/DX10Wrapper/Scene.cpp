#include "DX10Wrapper/Scene.h"

#include "DX10Wrapper/Mesh.h"
#include "DX10Wrapper/PsgFormats.h"

#include <Vesk/Exception.h>
#include <Vesk/PsgScene.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace DX10Wrapper
{

namespace
{

// Errors name the resource proxy: that is where a scene request comes from.
constexpr const char* errorSource = "DX10Wrapper/Proxy";

// GL reads whatever lies past a vertex buffer for an index beyond it (Direct3D would read zeros):
// such a model is refused when it is loaded rather than drawn wrong.
bool IndicesWithinVertices(const Vesk::PsgMesh& psg)
{
    for (int i = 0; i < psg.indexCount; ++i)
    {
        uint32_t index = 0;
        std::memcpy(&index, psg.indices->data + i * psg.indices->stride, psg.indices->stride);
        if (index >= static_cast<uint32_t>(psg.vertexCount))
            return false;
    }
    return true;
}

Mesh* BuildMesh(GraphicsDevice* device, Vesk::PsgMesh& psg)
{
    if (psg.primitiveType != 3)
        throw Vesk::Exception("Unsupported primitive type", errorSource, 230);
    if (psg.indexCount != 0 && !IndicesWithinVertices(psg))
        throw Vesk::Exception("Index beyond the vertex count", errorSource, __LINE__);
    auto mesh = std::make_unique<Mesh>(device);
    mesh->topology = D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST;
    if (psg.indexCount != 0)
        mesh->SetIndexBuffer(psg.indices->data, psg.indices->stride, psg.indexCount);
    for (int j = 0; j < psg.streams.Count(); ++j)
        mesh->SetVertexBuffer(j, psg.streams[j]->data, psg.streams[j]->stride, psg.vertexCount);
    for (int k = 0; k < psg.attributes.Count(); ++k)
    {
        const Vesk::PsgElement& element = psg.elements[k];
        DXGI_FORMAT format = PsgElementFormat(element.formatCode);
        if (format == DXGI_FORMAT_UNKNOWN)
            throw Vesk::Exception("Unsupported format", errorSource, 203);
        mesh->AddVertexElement(psg.attributes[k].name, 0, format, element.stream, element.offset);
    }
    return mesh.release();
}

bool IsUsedByNode(const Vesk::PsgScene& psg, int meshIndex)
{
    for (const Vesk::PsgNode& node : psg.nodes)
        if (node.meshIndex == meshIndex)
            return true;
    return false;
}

} // namespace

Scene* Scene::Build(GraphicsDevice* device, Vesk::PsgScene& psg)
{
    // Meshes are built (and so checked) even when no node uses them; those are dropped at once.
    Vesk::Array<Mesh*> meshes;
    Vesk::Managed<Scene> scene(new Scene());
    try
    {
        for (int i = 0; i < psg.meshes.Count(); ++i)
            meshes.Add(BuildMesh(device, *psg.meshes[i]));
    }
    catch (...)
    {
        for (Mesh* mesh : meshes)
            delete mesh;
        throw;
    }
    for (int i = 0; i < meshes.Count(); ++i)
        if (!IsUsedByNode(psg, i))
            delete meshes[i];
    for (const Vesk::PsgNode& node : psg.nodes)
        scene->nodes.Add(Node{meshes[node.meshIndex], psg.transforms[node.transformIndex]->matrix});
    return scene.Detach();
}

Scene::~Scene()
{
    // Several nodes may share a mesh: delete each once.
    for (int i = 0; i < nodes.Count(); ++i)
    {
        bool seenBefore = false;
        for (int j = 0; j < i && !seenBefore; ++j)
            seenBefore = nodes[j].mesh == nodes[i].mesh;
        if (!seenBefore)
            delete nodes[i].mesh;
    }
}

} // namespace DX10Wrapper
