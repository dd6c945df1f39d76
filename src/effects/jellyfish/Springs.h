// One jellyfish thread as a mass-spring system: every distinct triangle edge of a small mesh is a
// spring at the length it had when the thread was made, vertex 13 is pinned to an anchor the owner
// moves, and the rest trails behind under a weak current and a steady sink.
//
// Steps are fixed: the constants are per step, so the owner decides the rate. There are no bending
// constraints, only the edges. Step() allocates nothing; the edge list is built once, here.
#pragma once

#include <Vesk/Array.h>
#include <Vesk/Vector3.h>

// A thread vertex, in memory as the threads' vertex buffer reads it (stride 24).
struct ThreadVertex
{
    Vesk::Vector3t<float> position;
    Vesk::Vector3t<float> normal;
};
static_assert(sizeof(ThreadVertex) == 24, "the threads' vertex buffer has a stride of 24");

class Springs
{
public:
    static constexpr int kPinnedVertex = 13;

    struct Edge
    {
        int a = 0;
        int b = 0;
        float rest = 0;

        // Both orientations of an edge hash and compare alike; the rest length takes no part.
        unsigned int Hash() const { return static_cast<unsigned int>(a) + static_cast<unsigned int>(b); }
        bool operator==(const Edge& o) const { return (a == o.a && b == o.b) || (a == o.b && b == o.a); }
    };

    // Copies the mesh, stretches it along z by a factor drawn from the shared generator, moves it
    // by the attachment offset (x, y, z) and makes a spring of every distinct edge. Throws
    // Vesk::Exception for a mesh it could not simulate: fewer than 14 vertices, an index count that
    // is not a multiple of three, an index past the vertices, or an edge whose two ends coincide
    // (its direction would be undefined).
    Springs(const Vesk::Array<ThreadVertex>& sourceVertices, const Vesk::Array<unsigned short>& sourceIndices,
            float x, float y, float z);

    void Step();

    Vesk::Array<ThreadVertex> vertices; // only positions move; normals are the owner's
    Vesk::Array<Edge> edges;            // in order of first appearance
    Vesk::Array<Vesk::Vector3t<float>> velocities;
    Vesk::Vector3t<float> attachment; // the offset given at construction
    Vesk::Vector3t<float> anchor;     // where vertex 13 is held; the owner sets it before stepping

private:
    void Stretch();
    void AddEdges(const Vesk::Array<unsigned short>& indices);
};
