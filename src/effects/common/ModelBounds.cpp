/*
 * Reads a model file's scene on the CPU, checks that a node's position element can be read within
 * its vertex stream, and copies the positions out. Every failed check throws the same exception
 * naming the path. ReadNodeBounds reads the scene once and turns each node's positions into a
 * sphere with SphereAround.
 */
#include "effects/common/ModelBounds.h"

#include "System/Globals.h"

#include "DX10Wrapper/Proxy.h"

#include <Vesk/Exception.h>
#include <Vesk/Managed.h>
#include <Vesk/PsgScene.h>
#include <Vesk/Stream.h>

#include <cstring>

namespace
{
// Four times the component type plus the component count: 4 * 2 + 3 = 11.
constexpr int kFloat3Format = 4 * 2 + 3; // component type 2 (float), three components

[[noreturn]] void Refuse(const char* path)
{
    throw Vesk::Exception(Vesk::String("Model has no readable positions: ") + path);
}

const Vesk::PsgElement* PositionElement(const Vesk::PsgMesh& mesh)
{
    // Attributes and elements are paired by index, and the loop stops at the shorter list. The
    // first attribute named "Position" wins.
    for (int i = 0; i < mesh.attributes.Count() && i < mesh.elements.Count(); ++i)
        if (mesh.attributes[i].name == "Position")
            return &mesh.elements[i];
    return nullptr;
}

Vesk::PsgScene* ReadScene(const char* path)
{
    Vesk::Managed<Vesk::Stream> stream(g_proxy->OpenFile(path));
    return Vesk::ReadPsg(*stream);
}
} // namespace

Vesk::Array<Vesk::Vector3t<float>> NodePositions(const Vesk::PsgScene& scene, int node, const char* path)
{
    if (node < 0 || node >= scene.nodes.Count())
        Refuse(path);
    const Vesk::PsgMesh& mesh = *scene.meshes[scene.nodes[node].meshIndex];
    const Vesk::PsgElement* position = PositionElement(mesh);
    if (!position || position->formatCode != kFloat3Format || position->stream < 0 ||
        position->stream >= mesh.streams.Count())
        Refuse(path);
    const Vesk::PsgBuffer& stream = *mesh.streams[position->stream];
    // Twelve bytes at the offset must fit in one vertex, and all vertices must fit in the stream.
    // The product is taken in 64 bits so a large count cannot wrap. For example, stride 32 with
    // offset 24 needs 36 bytes and is refused.
    if (position->offset < 0 || position->offset + 12 > stream.stride ||
        static_cast<long long>(stream.stride) * mesh.vertexCount > stream.size)
        Refuse(path);

    Vesk::Array<Vesk::Vector3t<float>> positions;
    positions.Reserve(mesh.vertexCount);
    for (int i = 0; i < mesh.vertexCount; ++i)
    {
        Vesk::Vector3t<float> p;
        // Copied byte-wise because the position may sit at any offset within the stride.
        std::memcpy(&p, stream.data + static_cast<long long>(i) * stream.stride + position->offset, sizeof p);
        positions.Add(p);
    }
    return positions;
}

Vesk::Array<Vesk::Vector3t<float>> ReadNodePositions(const char* path, int node)
{
    Vesk::Managed<Vesk::PsgScene> scene(ReadScene(path));
    return NodePositions(*scene, node, path);
}

Vesk::Array<BoundingSphere> ReadNodeBounds(const char* path)
{
    Vesk::Managed<Vesk::PsgScene> scene(ReadScene(path));
    Vesk::Array<BoundingSphere> bounds;
    for (int node = 0; node < scene->nodes.Count(); ++node)
    {
        // One unreadable node throws, and no bounds are returned for any node.
        const Vesk::Array<Vesk::Vector3t<float>> positions = NodePositions(*scene, node, path);
        bounds.Add(SphereAround(positions.data, positions.Count(), sizeof(Vesk::Vector3t<float>)));
    }
    return bounds;
}
