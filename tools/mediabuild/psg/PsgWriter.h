// Writes model files in the demo's binary scene format ("PSG", version 0.1).
//
// A scene is a list of 4 × 4 transforms, a list of meshes and a list of nodes pairing one transform
// with one mesh. Every mesh written here is a triangle list with one interleaved vertex stream
// (stream 0) and no attribute decoders; indices are 16-bit when every vertex can be reached with
// them and 32-bit otherwise. Does not read model files: the tests read them back with the demo's own
// reader, so the two sides are checked against each other rather than against themselves.
#pragma once

#include "core/Vec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace media
{

// Element format codes of the scene format: 4 × component type + component count.
enum PsgFormat : int
{
    kPsgFloat1 = 9,
    kPsgFloat2 = 10,
    kPsgFloat3 = 11,
    kPsgFloat4 = 12,
};

struct PsgElement
{
    std::string semantic; // the vertex semantic the shader reads, e.g. "Position"
    int format;           // a PsgFormat code
    int offset;           // bytes from the start of a vertex
};

struct PsgMesh
{
    std::vector<PsgElement> elements;
    int stride = 0;
    int vertexCount = 0;
    std::vector<uint8_t> vertexBytes; // stride × vertexCount
    std::vector<uint32_t> indices;    // triangle list
    bool forceWideIndices = false;
};

struct PsgNode
{
    int transform;
    int mesh;
};

struct PsgScene
{
    std::vector<Mat4> transforms;
    std::vector<PsgMesh> meshes;
    std::vector<PsgNode> nodes;

    // Appends a mesh with its own transform and a node that pairs them; returns the node index.
    int AddNode(PsgMesh mesh, const Mat4& transform = Mat4());
};

// Component count of a PsgFormat code.
int PsgComponents(int format);
std::vector<uint8_t> WritePsg(const PsgScene& scene);

} // namespace media
