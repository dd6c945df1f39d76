/*
 * Fetches cached scenes after checking they have enough nodes, and declares per-instance matrix
 * input on a mesh.
 */
#include "effects/common/SceneNodes.h"

#include "System/Globals.h"

#include "DX10Wrapper/Mesh.h"
#include "DX10Wrapper/Proxy.h"
#include "DX10Wrapper/Scene.h"

#include <Vesk/Exception.h>

DX10Wrapper::Scene* SceneWithNodes(const char* path, int nodeCount)
{
    DX10Wrapper::Scene* scene = g_proxy->GetScene(path);
    if (scene->nodes.Count() < nodeCount)
        throw Vesk::Exception(Vesk::String("Model has too few nodes: ") + path);
    return scene;
}

DX10Wrapper::Mesh* FirstMesh(const char* path)
{
    return SceneWithNodes(path, 1)->nodes[0].mesh;
}

void AddMatrixElements(DX10Wrapper::Mesh* mesh, const char* semantic)
{
    // Element i reads bytes 16 * i to 16 * i + 15 of each instance's matrix, so the four elements
    // together cover one 64-byte matrix.
    for (int i = 0; i < 4; ++i)
        mesh->AddInstanceElement(semantic, i, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, 16 * i, 1);
}
