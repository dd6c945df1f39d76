/*
 * Builds and steps one thread's mass-spring simulation. The constructor copies the mesh, rejects
 * one too small to have the pinned vertex, and sizes the velocities. It then stretches and offsets
 * the positions, zeroing every velocity, and only then turns the triangle edges into springs, so
 * each rest length is measured on the stretched thread. Step holds vertex 13 at the anchor,
 * applies spring impulses, then current, sink, movement and damping, and pins the vertex again.
 * Any check that fails throws Vesk::Exception out of the constructor.
 */
#include "effects/jellyfish/Springs.h"

#include <Vesk/Exception.h>
#include <Vesk/HashMap.h>
#include <Vesk/SharedRandom.h>
#include <Vesk/Trig.h>

#include <cmath>

namespace
{
constexpr float kSpringGain = 0.002f;
constexpr float kCurrentGain = 0.0005f;
constexpr float kSink = 0.001f;
constexpr float kDamping = 0.995f;

[[noreturn]] void Refuse(const Vesk::String& why)
{
    throw Vesk::Exception("Unusable jellyfish thread mesh: " + why);
}
} // namespace

Springs::Springs(const Vesk::Array<ThreadVertex>& sourceVertices,
                 const Vesk::Array<unsigned short>& sourceIndices, float x, float y, float z)
    : vertices(sourceVertices), attachment(x, y, z)
{
    if (vertices.Count() <= kPinnedVertex)
        Refuse("it needs at least 14 vertices, vertex 13 being the pinned one");
    // The count is set by hand after reserving, so Stretch can write each velocity by index.
    velocities.Reserve(vertices.Count());
    velocities.count = vertices.Count();
    // Stretch runs before AddEdges, so every spring's rest length already includes the stretch and
    // a new thread starts without spring forces.
    Stretch();
    AddEdges(sourceIndices);
}

void Springs::Stretch()
{
    // The product in extended precision, as the length factor has always been computed.
    const float r = Vesk::SharedRandom::NextSignedUnit();
    // For r = -1, 0 and 1 the factor is 1.0, 1.3 and 1.6.
    const float k = static_cast<float>(static_cast<long double>(r) * 0.3f + 1.3f);
    for (int i = 0; i < vertices.Count(); ++i)
    {
        Vesk::Vector3t<float>& p = vertices[i].position;
        p.z *= k;
        p = p + attachment;
        velocities[i] = {0, 0, 0};
    }
}

void Springs::AddEdges(const Vesk::Array<unsigned short>& indices)
{
    // Left-over indices would be no spring here but join two threads where the owner draws them all.
    const int count = indices.Count();
    if (count % 3 != 0)
        Refuse("its " + Vesk::String(count) + " indices do not make whole triangles");
    // Every index is checked before any edge is made, so vertices[a] and vertices[b] inside add
    // stay in range.
    for (int i = 0; i < count; ++i)
        if (indices[i] >= vertices.Count())
            Refuse("index " + Vesk::String(indices[i]) + " is past its " + Vesk::String(vertices.Count()) +
                   " vertices");

    Vesk::HashMap<Edge, int> known;
    auto add = [&](int a, int b)
    {
        // Edge hashing and equality ignore the rest length, so (b, a) is found as a duplicate of
        // (a, b).
        Edge edge{a, b, (vertices[a].position - vertices[b].position).Length()};
        if (known.ContainsKey(edge))
            return;
        // Written as a negation so that a NaN length is refused too. A zero-length spring would
        // have no direction to normalise in Step.
        if (!(edge.rest > 0))
            Refuse("vertices " + Vesk::String(a) + " and " + Vesk::String(b) + " of an edge coincide");
        known.Add(edge, edges.Add(edge));
    };
    for (int i = 0; i < count; i += 3)
    {
        add(indices[i], indices[i + 1]);
        add(indices[i + 1], indices[i + 2]);
        add(indices[i + 2], indices[i]);
    }
}

void Springs::Step()
{
    ThreadVertex* v = vertices.data;
    Vesk::Vector3t<float>* velocity = velocities.data;
    v[kPinnedVertex].position = anchor;

    // Impulses edge by edge: a later edge sees the velocities the earlier ones changed.
    for (const Edge& edge : edges)
    {
        const Vesk::Vector3t<float> d = v[edge.b].position - v[edge.a].position;
        const float length = d.Length();
        const Vesk::Vector3t<float> n = d.Normalized();
        // Positive when the spring is compressed: a loses f and b gains it along a-to-b, so they
        // move apart. For rest 2 and length 1.5, f has length 0.5 × 0.002 = 0.001.
        const float amount = edge.rest - length;
        const Vesk::Vector3t<float> f(n.x * amount * kSpringGain, n.y * amount * kSpringGain,
                                      n.z * amount * kSpringGain);
        velocity[edge.a] = velocity[edge.a] - f;
        velocity[edge.b] = velocity[edge.b] + f;
    }

    const int count = velocities.Count();
    for (int i = 0; i < count; ++i)
    {
        Vesk::Vector3t<float>& p = v[i].position;
        Vesk::Vector3t<float>& u = velocity[i];
        u.x += Vesk::Sin(p.x) * kCurrentGain;
        u.y += Vesk::Cos(p.y) * kCurrentGain;
        u.z -= kSink;
        // Velocity moves the point first and is then damped by 0.995 each step.
        p = p + u;
        u = u * kDamping;
    }

    // The loop moved vertex 13 by its velocity as well, so it is put back exactly on the anchor
    // before the owner gathers it.
    v[kPinnedVertex].position = anchor;
}
