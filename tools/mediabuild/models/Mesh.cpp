/*
 * Builds the meshes the model generators assemble. Vertices are only ever appended, and each index
 * names a position in `vertices`. The grid shapes (Surface, Ellipsoid, Lathe, Tube) sample rows of
 * segments + 1 points and index them with AddGridTriangles, while Box emits four vertices per
 * face. Append, WeldAcrossU and RecomputeNormals work on an existing mesh, and ToPsgMesh packs the
 * result into the 32-byte standard vertex. Anything that reorders vertices, as WeldAcrossU does,
 * must rewrite the indices in the same step.
 */
#include "models/Mesh.h"

#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace media
{

// The returned index is the vertex's position, so it stays valid only while vertices are appended
// and not removed or reordered.
uint32_t MeshData::Add(const Vertex& vertex)
{
    vertices.push_back(vertex);
    return static_cast<uint32_t>(vertices.size() - 1);
}

void MeshData::Triangle(uint32_t a, uint32_t b, uint32_t c)
{
    indices.insert(indices.end(), {a, b, c});
}

void MeshData::Append(const MeshData& other, const Mat4& transform)
{
    // Offsets other's indices past the existing vertices: with 100 vertices already here, other's
    // triangle (0, 1, 2) becomes (100, 101, 102).
    uint32_t base = static_cast<uint32_t>(vertices.size());
    for (Vertex vertex : other.vertices)
    {
        vertex.position = transform.Point(vertex.position);
        // Direction ignores the translation column; renormalising undoes any length change from
        // scaling.
        vertex.normal = Normalized(transform.Direction(vertex.normal));
        vertices.push_back(vertex);
    }
    for (uint32_t index : other.indices)
        indices.push_back(base + index);
}

void MeshData::Displace(const std::function<float(Vec3)>& offset)
{
    for (Vertex& vertex : vertices)
        vertex.position += vertex.normal * offset(vertex.position);
}

void MeshData::WeldAcrossU()
{
    // Points that a generator computed twice agree to rounding: compare them on a fine grid.
    auto key = [](const Vertex& x)
    {
        auto q = [](float value) { return std::lround(double(value) * 1e5); };
        // u is left out of the key, so vertices that differ only in u merge, and the first one met
        // keeps its u.
        return std::make_tuple(q(x.position.x), q(x.position.y), q(x.position.z), q(x.normal.x),
                               q(x.normal.y), q(x.normal.z), q(x.v));
    };
    std::map<decltype(key(vertices[0])), uint32_t> first;
    std::vector<Vertex> kept;
    std::vector<uint32_t> remap(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        // try_emplace leaves an existing entry untouched, so every duplicate maps to the index of
        // the first vertex with that key.
        const auto [at, isNew] = first.try_emplace(key(vertices[i]), uint32_t(kept.size()));
        if (isNew)
            kept.push_back(vertices[i]);
        remap[i] = at->second;
    }
    for (uint32_t& index : indices)
        index = remap[index];
    // Kept vertices stay in order of first occurrence, and the indices were already rewritten
    // against this new order.
    vertices = std::move(kept);
}

void MeshData::RecomputeNormals()
{
    std::vector<Vec3> sums(vertices.size());
    // A trailing incomplete triple is skipped.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        Vec3 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
             c = vertices[indices[i + 2]].position;
        // The cross product is not normalised, so its length (twice the triangle's area) weights
        // each face's share.
        Vec3 n = Cross(b - a, c - a);
        for (int k = 0; k < 3; ++k)
            sums[indices[i + k]] += n;
    }
    for (size_t i = 0; i < vertices.size(); ++i)
        if (Length(sums[i]) > 0)
            vertices[i].normal = Normalized(sums[i]);
}

void AddGridTriangles(std::vector<uint32_t>& indices, uint32_t base, int columns, int rows)
{
    // Vertex (i, j) sits at base + j·(columns + 1) + i. With columns = 2, the quad at a gives (a,
    // a+1, a+4) and (a, a+4, a+3).
    uint32_t row = static_cast<uint32_t>(columns + 1);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
        {
            uint32_t a = base + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
            indices.insert(indices.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
        }
}

MeshData Surface(int segmentsU, int segmentsV, const SurfaceFunction& f, bool flip)
{
    MeshData mesh;
    // Derivative samples at u ± h and v ± h fall slightly outside [0, 1], so f must accept such
    // arguments.
    const float h = 1e-3f;
    for (int j = 0; j <= segmentsV; ++j)
        for (int i = 0; i <= segmentsU; ++i)
        {
            float u = static_cast<float>(i) / static_cast<float>(segmentsU);
            float v = static_cast<float>(j) / static_cast<float>(segmentsV);
            Vec3 p = f(u, v);
            // Central differences; at a pole the u derivative vanishes, so step the v sample inwards.
            Vec3 n{};
            // Tries v, then v + 0.01, then v − 0.01. At v = 1 the second try steps outside the
            // range, and the third steps inwards. If all three fail, the last n is normalised, and
            // a zero vector becomes (0, 0, 1).
            for (float inset : {0.0f, 0.01f, -0.01f})
            {
                float vv = v + inset;
                Vec3 du = f(u + h, vv) - f(u - h, vv), dv = f(u, vv + h) - f(u, vv - h);
                n = Cross(du, dv);
                if (Length(n) > 1e-9f * (Length(du) + Length(dv) + 1e-6f))
                    break;
            }
            n = Normalized(n);
            // Row-major order with segmentsU + 1 points per row matches AddGridTriangles. The u =
            // 0 and u = 1 columns are separate vertices at the seam.
            mesh.Add({p, flip ? n * -1.0f : n, u, v});
        }
    AddGridTriangles(mesh.indices, 0, segmentsU, segmentsV);
    return mesh;
}

MeshData Ellipsoid(Vec3 radii, int segmentsAround, int segmentsUp)
{
    return Surface(segmentsAround, segmentsUp,
                   [radii](float u, float v)
                   {
                       float around = u * 2 * kPi, up = (v - 0.5f) * kPi;
                       return Vec3{radii.x * std::cos(up) * std::cos(around),
                                   radii.y * std::cos(up) * std::sin(around), radii.z * std::sin(up)};
                   });
}

MeshData Lathe(const std::function<std::pair<float, float>(float t)>& profile, int segmentsAround,
               int segmentsAlong)
{
    return Surface(segmentsAround, segmentsAlong,
                   [&profile](float u, float t)
                   {
                       // Clamped because Surface's derivative and inset samples reach past [0, 1].
                       auto [r, z] = profile(std::fmin(std::fmax(t, 0.0f), 1.0f));
                       float around = u * 2 * kPi;
                       return Vec3{r * std::cos(around), r * std::sin(around), z};
                   });
}

MeshData Tube(const std::function<Vec3(float t)>& curve, const std::function<float(float t)>& radius,
              int segmentsAround, int segmentsAlong)
{
    MeshData mesh;
    std::vector<Vec3> centres, tangents;
    for (int j = 0; j <= segmentsAlong; ++j)
    {
        float t = static_cast<float>(j) / static_cast<float>(segmentsAlong);
        centres.push_back(curve(t));
        // Near the ends the clamp makes the difference one-sided, so the first and last tangents
        // still point along the curve.
        tangents.push_back(Normalized(curve(std::fmin(t + 1e-3f, 1.0f)) - curve(std::fmax(t - 1e-3f, 0.0f))));
    }
    Vec3 side = Perpendicular(tangents[0]);
    for (int j = 0; j <= segmentsAlong; ++j)
    {
        // Parallel transport: remove the new tangent's component, so the frame turns only as the curve does.
        side = Normalized(side - tangents[j] * Dot(side, tangents[j]));
        Vec3 up = Cross(tangents[j], side);
        float t = static_cast<float>(j) / static_cast<float>(segmentsAlong);
        float r = radius(t);
        for (int i = 0; i <= segmentsAround; ++i)
        {
            float a = static_cast<float>(i) / static_cast<float>(segmentsAround) * 2 * kPi;
            Vec3 n = side * std::cos(a) + up * std::sin(a);
            // i runs up to segmentsAround inclusive, repeating the seam point with u = 1.
            mesh.Add({centres[j] + n * r, n, static_cast<float>(i) / static_cast<float>(segmentsAround), t});
        }
    }
    AddGridTriangles(mesh.indices, 0, segmentsAround, segmentsAlong);
    return mesh;
}

MeshData Box(Vec3 e)
{
    MeshData mesh;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals)
    {
        // For n = (0, 0, 1), a = (0, −1, 0) and b = (1, 0, 0); the two span the face.
        Vec3 a = Perpendicular(n), b = Cross(n, a);
        Vec3 centre{n.x * e.x, n.y * e.y, n.z * e.z};
        auto scale = [&e](Vec3 d) { return Vec3{d.x * e.x, d.y * e.y, d.z * e.z}; };
        uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners)
            mesh.Add({centre + scale(a * c[0] + b * c[1]), n, (c[0] + 1) / 2, (c[1] + 1) / 2});
        mesh.Triangle(base, base + 1, base + 2);
        mesh.Triangle(base, base + 2, base + 3);
    }
    return mesh;
}

PsgMesh ToPsgMesh(const MeshData& mesh)
{
    PsgMesh out;
    // Eight floats at 4 bytes each fill the 32-byte stride; memcpy writes them in host byte order.
    out.elements = {{"Position", kPsgFloat3, 0}, {"Normal", kPsgFloat3, 12}, {"TexCoord", kPsgFloat2, 24}};
    out.stride = 32;
    out.vertexCount = static_cast<int>(mesh.vertices.size());
    out.vertexBytes.resize(mesh.vertices.size() * 32);
    uint8_t* p = out.vertexBytes.data();
    for (const Vertex& v : mesh.vertices)
    {
        const float values[8] = {v.position.x, v.position.y, v.position.z, v.normal.x,
                                 v.normal.y,   v.normal.z,   v.u,          v.v};
        std::memcpy(p, values, sizeof values);
        p += sizeof values;
    }
    out.indices = mesh.indices;
    return out;
}

} // namespace media
