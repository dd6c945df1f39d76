// The jellyfish's thread geometry apart from the GPU: where the threads hang, the thread mesh read
// from its scene file, its indices replicated for one draw of every thread, and the normals
// rebuilt from the simulated positions. Throws Vesk::Exception for text or meshes it cannot use.
#pragma once

#include "effects/jellyfish/Springs.h"

#include <Vesk/String.h>

namespace Vesk
{
class PsgScene;
}

// Up to 65536 vertices are reachable through 16-bit indices.
constexpr int kMaxIndexedVertices = 65536;

// Space-separated numbers read as consecutive (x, y, z) triples. A count that is not a multiple of
// three is refused, as is any item that is not a number (an empty item between two spaces too).
Vesk::Array<Vesk::Vector3t<float>> ParseAttachmentPoints(const Vesk::String& text);

// The positions of a scene's first mesh (normals zeroed): what the jellyfish keeps of its models
// on the CPU. `model` says which one in messages ("bell", "thread mesh").
void ReadMeshPositions(Vesk::PsgScene& scene, const char* model, Vesk::Array<ThreadVertex>& vertices);

// The first mesh of a thread scene: its positions (normals zeroed, the owner rebuilds them) and
// its 16-bit triangle indices.
void ReadThreadMesh(Vesk::PsgScene& scene, Vesk::Array<ThreadVertex>& vertices,
                    Vesk::Array<unsigned short>& indices);

// Grows a mesh's index list to `copies` copies, copy j being the original plus j * vertexCount,
// so that `copies` meshes laid one after another in one vertex buffer draw in one call. Refuses a
// mesh whose copies would need indices beyond 16 bits.
void ReplicateThreadIndices(Vesk::Array<unsigned short>& indices, int vertexCount, int copies);

// Every vertex's normal becomes the sum of the unit normals of the triangles around it, not
// renormalised.
void RebuildThreadNormals(ThreadVertex* vertices, int vertexCount, const unsigned short* indices,
                          int indexCount);
