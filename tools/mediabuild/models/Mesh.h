// Triangle meshes under construction, and the shapes the model generators assemble them from.
//
// The standard vertex of every model except the squid and the jellyfish thread is
//   "Position" float3 at 0, "Normal" float3 at 12, "TexCoord" float2 at 24 (stride 32),
// with unit normals pointing out of the surface. Winding is not consistent between shapes: the
// demo draws every model without back-face culling, so only the normals carry the orientation.
// Does not simplify; generators choose their own resolutions.
#pragma once

#include "core/Vec.h"
#include "psg/PsgWriter.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace media
{

struct Vertex
{
    Vec3 position;
    Vec3 normal;
    float u = 0, v = 0;
};

struct MeshData
{
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    uint32_t Add(const Vertex& vertex);
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    // Appends other's vertices and triangles, placed by transform (normals follow the rotation).
    void Append(const MeshData& other, const Mat4& transform = Mat4());
    // Displaces every vertex along its normal by offset(position).
    void Displace(const std::function<float(Vec3)>& offset);
    // Recomputes normals from the triangles (area-weighted, per vertex index).
    void RecomputeNormals();
    // Merges the vertices that differ in u alone (the seam of a tube or an ellipsoid), for models
    // whose programs never read u: the vertex stage then shades each point once, not twice or more.
    void WeldAcrossU();
};

// Triangles over a grid of (columns + 1) × (rows + 1) vertices stored row by row from `base`.
void AddGridTriangles(std::vector<uint32_t>& indices, uint32_t base, int columns, int rows);

// A parametric surface over u, v in [0, 1], sampled on (segmentsU + 1) × (segmentsV + 1) vertices
// with texture coordinates (u, v). Normals come from the surface's derivatives; flip turns them.
using SurfaceFunction = std::function<Vec3(float u, float v)>;
MeshData Surface(int segmentsU, int segmentsV, const SurfaceFunction& f, bool flip = false);

// An ellipsoid around the origin with the given radii; v runs from the -Z pole to the +Z pole.
MeshData Ellipsoid(Vec3 radii, int segmentsAround, int segmentsUp);

// A surface of revolution about +Z: profile(t) gives (radius, z) for t in [0, 1]; u runs around.
MeshData Lathe(const std::function<std::pair<float, float>(float t)>& profile, int segmentsAround,
               int segmentsAlong);

// A tube along curve(t), t in [0, 1], with radius(t); frames are carried along the curve without
// twisting. u runs around the tube, v along it. Radius 0 at an end closes that end to a point.
MeshData Tube(const std::function<Vec3(float t)>& curve, const std::function<float(float t)>& radius,
              int segmentsAround, int segmentsAlong);

// An axis-aligned box with flat faces, centred on the origin.
MeshData Box(Vec3 halfExtents);

// The standard vertex layout described above.
PsgMesh ToPsgMesh(const MeshData& mesh);

} // namespace media
