// What the CPU keeps of a model's geometry: the GPU scenes hold no positions, so an effect that
// culls or bakes reads the model's file once more while it loads. Positions only; no GPU.
#pragma once

#include "effects/common/ViewFrustum.h"

#include <Vesk/Array.h>
#include <Vesk/Vector3.h>

namespace Vesk
{
class PsgScene;
}

// The positions of the mesh of node `node`, in the mesh's own frame (the node's transform is not
// applied). Throws Vesk::Exception ("Model has no readable positions: <path>") for a node that does
// not exist or a mesh without three-float "Position" values inside its vertex stream.
Vesk::Array<Vesk::Vector3t<float>> NodePositions(const Vesk::PsgScene& scene, int node, const char* path);

// The same, for the model at the archive path, read through the resource proxy.
Vesk::Array<Vesk::Vector3t<float>> ReadNodePositions(const char* path, int node);

// The sphere around every node's mesh of the model at the archive path, in node order, each in its
// mesh's own frame.
Vesk::Array<BoundingSphere> ReadNodeBounds(const char* path);
