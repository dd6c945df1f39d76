/*
 * Serializes a PsgScene into the scene format's bytes: a tag and version bytes, then the
 * transforms, meshes and nodes, each list preceded by its count. WriteMesh checks a mesh before
 * writing any of it. It then writes the counts, the attribute and element tables, the one
 * interleaved vertex stream and the index buffer. AddNode grows the three lists together so that a
 * new node points at the entries appended with it. Inconsistent input raises std::logic_error.
 */
#include "psg/PsgWriter.h"

#include "core/Bytes.h"

#include <stdexcept>

namespace media
{
namespace
{

// Codes written into the file: the primitive type, the transform kind and the attribute decoder.
constexpr int kTriangleList = 3;
constexpr int kMatrixTransform = 0;
constexpr int kNoDecoder = 0;

void WriteMesh(ByteWriter& out, const PsgMesh& mesh)
{
    if (mesh.vertexBytes.size() != static_cast<size_t>(mesh.stride) * static_cast<size_t>(mesh.vertexCount))
        throw std::logic_error("mesh vertex data does not match stride × vertex count");
    if (mesh.indices.size() % 3 != 0)
        throw std::logic_error("mesh indices are not whole triangles");
    // All indices are checked before any output, so an exception leaves no partial mesh.
    for (uint32_t index : mesh.indices)
        if (index >= static_cast<uint32_t>(mesh.vertexCount))
            throw std::logic_error("mesh index out of range");

    out.Tag("Mesh");
    out.Int(kTriangleList);
    out.Int(mesh.vertexCount);
    out.Int(static_cast<int32_t>(mesh.indices.size()));

    // Attributes and elements pair up by position: attribute k names element k's semantic.
    out.Int(static_cast<int32_t>(mesh.elements.size()));
    for (const PsgElement& element : mesh.elements)
    {
        out.Int(static_cast<int32_t>(element.semantic.size()));
        out.Tag(element.semantic);
        out.Int(PsgComponents(element.format));
        out.Int(kNoDecoder);
    }
    out.Int(static_cast<int32_t>(mesh.elements.size()));
    for (const PsgElement& element : mesh.elements)
    {
        out.Int(element.format);
        out.Int(0); // stream
        out.Int(element.offset);
    }

    out.Int(1); // one interleaved stream
    out.Int(mesh.stride);
    out.Raw(mesh.vertexBytes.data(), mesh.vertexBytes.size());

    // A mesh without indices also gets no index-size field.
    if (mesh.indices.empty())
        return;
    // 16-bit indices reach 0–65535, so a vertex count of 65536 still fits. forceWideIndices
    // chooses 4-byte indices regardless.
    bool wide = mesh.forceWideIndices || mesh.vertexCount > 65536;
    out.Int(wide ? 4 : 2);
    for (uint32_t index : mesh.indices)
    {
        if (wide)
            out.UInt(index);
        else
        {
            // Every index is below vertexCount, which is at most 65536 here, so the cast keeps its
            // value.
            uint16_t narrow = static_cast<uint16_t>(index);
            out.Raw(&narrow, 2);
        }
    }
}

} // namespace

int PsgComponents(int format)
{
    // Undoes 4 × type + count: kPsgFloat3 = 11 gives 10 % 4 + 1 = 3, and kPsgFloat4 = 12 gives 11
    // % 4 + 1 = 4.
    return (format - 1) % 4 + 1;
}

int PsgScene::AddNode(PsgMesh mesh, const Mat4& transform)
{
    transforms.push_back(transform);
    meshes.push_back(std::move(mesh));
    // The node refers to the transform and mesh just appended, so its indices are always in range.
    nodes.push_back({static_cast<int>(transforms.size()) - 1, static_cast<int>(meshes.size()) - 1});
    return static_cast<int>(nodes.size()) - 1;
}

std::vector<uint8_t> WritePsg(const PsgScene& scene)
{
    ByteWriter out;
    out.Tag("PSG");
    // Version bytes, major then minor.
    out.Byte(0);
    out.Byte(1);
    out.Tag("Scene");
    out.Int(static_cast<int32_t>(scene.transforms.size()));
    for (const Mat4& transform : scene.transforms)
    {
        out.Int(kMatrixTransform);
        out.Raw(transform.m, sizeof transform.m);
    }
    out.Int(static_cast<int32_t>(scene.meshes.size()));
    for (const PsgMesh& mesh : scene.meshes)
        WriteMesh(out, mesh);
    out.Int(static_cast<int32_t>(scene.nodes.size()));
    for (const PsgNode& node : scene.nodes)
    {
        // Nodes added directly rather than through AddNode are checked here. An out-of-range node
        // aborts the whole write.
        if (node.transform < 0 || node.transform >= static_cast<int>(scene.transforms.size()) ||
            node.mesh < 0 || node.mesh >= static_cast<int>(scene.meshes.size()))
            throw std::logic_error("scene node refers to a missing transform or mesh");
        out.Int(node.transform);
        out.Int(node.mesh);
    }
    return out.bytes;
}

} // namespace media
