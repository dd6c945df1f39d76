// Loading the models that effects draw node by node or copy by instance: a scene with at least the
// nodes the effect draws, the mesh of a model's first node, and a per-instance matrix stream.
#pragma once

namespace DX10Wrapper
{
class Mesh;
class Scene;
} // namespace DX10Wrapper

// The scene at the archive path, through the resource proxy's cache. Throws Vesk::Exception
// ("Model has too few nodes: <path>") when it holds fewer than nodeCount nodes, instead of reading
// past its node list.
DX10Wrapper::Scene* SceneWithNodes(const char* path, int nodeCount);

// The mesh of the first node of the model at the archive path.
DX10Wrapper::Mesh* FirstMesh(const char* path);

// A 4 x 4 matrix per instance in slot 1, as four float4 elements semantic 0 ... 3 at offsets 0, 16,
// 32 and 48, one matrix per instance.
void AddMatrixElements(DX10Wrapper::Mesh* mesh, const char* semantic);
