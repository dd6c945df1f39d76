/*
 * Reads thread and bell geometry out of Psg scenes and prepares it for the jellyfish. Positions
 * and 16-bit indices come only from a scene's first mesh. Every format, stream index and byte
 * range is checked before anything is copied, and a failed check throws Vesk::Exception naming the
 * model. The readers append to the arrays they are given. Attachment points are parsed from
 * space-separated text. Thread indices are repeated once per thread copy, and face normals are
 * summed for the gathered thread vertices.
 */
#include "effects/jellyfish/ThreadMesh.h"

#include <Vesk/Exception.h>
#include <Vesk/PsgScene.h>
#include <Vesk/StringTools.h>

#include <cstring>

namespace
{
constexpr int kFloat3Format = 4 * 2 + 3; // component type 2 (float), three components

const Vesk::PsgElement* FindElement(const Vesk::PsgMesh& mesh, const char* semantic)
{
    // Attribute i describes element i, and the loop stops at the shorter of the two lists. The
    // first attribute with a matching name wins.
    for (int i = 0; i < mesh.attributes.Count() && i < mesh.elements.Count(); ++i)
        if (mesh.attributes[i].name == semantic)
            return &mesh.elements[i];
    return nullptr;
}

[[noreturn]] void Refuse(const char* model, const char* why)
{
    throw Vesk::Exception(Vesk::String("Unusable jellyfish ") + model + ": " + why);
}
} // namespace

Vesk::Array<Vesk::Vector3t<float>> ParseAttachmentPoints(const Vesk::String& text)
{
    Vesk::List<Vesk::String> items = text.Split(' ');
    // The 99 numbers of kThreadAttachmentText give 33 points.
    if (items.Count() % 3 != 0)
        throw Vesk::Exception("Thread attachment text holds " + Vesk::String(items.Count()) +
                              " numbers, not a multiple of three");
    Vesk::Array<Vesk::Vector3t<float>> points;
    for (int i = 0; i < items.Count(); i += 3)
        points.Add({Vesk::ToFloat(items[i]), Vesk::ToFloat(items[i + 1]), Vesk::ToFloat(items[i + 2])});
    return points;
}

void ReadMeshPositions(Vesk::PsgScene& scene, const char* model, Vesk::Array<ThreadVertex>& vertices)
{
    if (scene.meshes.Count() == 0)
        Refuse(model, "the scene holds no mesh");
    const Vesk::PsgMesh& mesh = *scene.meshes[0];
    const Vesk::PsgElement* position = FindElement(mesh, "Position");
    // The stream index is checked before streams is indexed with it.
    if (!position || position->formatCode != kFloat3Format || position->stream < 0 ||
        position->stream >= mesh.streams.Count())
        Refuse(model, "it has no three-float \"Position\"");
    const Vesk::PsgBuffer& stream = *mesh.streams[position->stream];
    // The byte count is multiplied in long long so that a large stride times vertex count cannot
    // wrap. For example, stride 24 and 100 vertices need at least 2400 bytes.
    if (position->offset < 0 || position->offset + 12 > stream.stride ||
        static_cast<long long>(stream.stride) * mesh.vertexCount > stream.size)
        Refuse(model, "its positions lie outside its vertex stream");

    vertices.Reserve(mesh.vertexCount);
    for (int i = 0; i < mesh.vertexCount; ++i)
    {
        // Only the position is read, and the normal stays zero.
        ThreadVertex vertex{};
        std::memcpy(&vertex.position, stream.data + i * stream.stride + position->offset, 12);
        vertices.Add(vertex);
    }
}

void ReadThreadMesh(Vesk::PsgScene& scene, Vesk::Array<ThreadVertex>& vertices,
                    Vesk::Array<unsigned short>& indices)
{
    // ReadMeshPositions has already refused a scene without meshes, so meshes[0] exists on the
    // next line.
    ReadMeshPositions(scene, "thread mesh", vertices);
    const Vesk::PsgMesh& mesh = *scene.meshes[0];
    if (!mesh.indices || mesh.indices->stride != 2 || mesh.indexCount * 2 > mesh.indices->size)
        Refuse("thread mesh", "it has no 16-bit indices");
    indices.Reserve(mesh.indexCount);
    for (int i = 0; i < mesh.indexCount; ++i)
    {
        unsigned short index;
        // Copied byte by byte, because the index data need not be aligned for unsigned short.
        std::memcpy(&index, mesh.indices->data + 2 * i, 2);
        indices.Add(index);
    }
}

void ReplicateThreadIndices(Vesk::Array<unsigned short>& indices, int vertexCount, int copies)
{
    // The product is formed in long long before any index is written. On failure the indices are
    // left unchanged.
    if (static_cast<long long>(vertexCount) * copies > kMaxIndexedVertices)
        throw Vesk::Exception("Jellyfish thread mesh too large: " + Vesk::String(copies) + " copies of " +
                              Vesk::String(vertexCount) + " vertices do not fit 16-bit indices");
    const int m = indices.Count();
    indices.Reserve(m * copies);
    // Copy j shifts every original index by j × vertexCount, so copy 2 of index 5 with 40 vertices
    // per thread becomes 85. Only the first m entries are read, and those are the originals.
    for (int j = 1; j < copies; ++j)
        for (int k = 0; k < m; ++k)
            indices.Add(static_cast<unsigned short>(indices[k] + j * vertexCount));
}

void RebuildThreadNormals(ThreadVertex* vertices, int vertexCount, const unsigned short* indices,
                          int indexCount)
{
    // Normals are zeroed first because they are accumulated. Each vertex ends with the sum of the
    // unit normals of the triangles that use it.
    for (int i = 0; i < vertexCount; ++i)
        vertices[i].normal = {0, 0, 0};
    // A trailing group of fewer than three indices is skipped.
    for (int i = 0; i + 2 < indexCount; i += 3)
    {
        ThreadVertex& v0 = vertices[indices[i]];
        ThreadVertex& v1 = vertices[indices[i + 1]];
        ThreadVertex& v2 = vertices[indices[i + 2]];
        const Vesk::Vector3t<float> n =
            (v1.position - v0.position).Cross(v2.position - v0.position).Normalized();
        v0.normal = v0.normal + n;
        v1.normal = v1.normal + n;
        v2.normal = v2.normal + n;
    }
}
