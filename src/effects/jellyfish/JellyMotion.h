// Everything a jellyfish computes before it draws, apart from the GPU: its path, the heading its
// bell turns to, the bell's transform, the five places it is drawn at, and its 33 threads stepped
// at a fixed rate on the frame clock and gathered into one vertex array with fresh normals.
//
// The shared random generator decides the path: construction draws seven values, and every thread
// one more, so the order in which jellyfish are made matters.
#pragma once

#include "effects/jellyfish/Springs.h"
#include "effects/common/ViewFrustum.h"

#include <Vesk/Matrix4.h>

// The 99 numbers of the 33 thread attachment points, (x, y, z) after each other.
extern const char* const kThreadAttachmentText;

// Counts the fixed steps that wall-clock time owes a simulation. The first call always owes one.
struct FixedStepClock
{
    static constexpr double kStep = 0.016;

    double simTime = 0;
    double wallTime = 0;

    int Advance(float frameDelta)
    {
        wallTime += frameDelta;
        int steps = 0;
        for (; simTime <= wallTime; simTime += kStep)
            ++steps;
        return steps;
    }
};

class JellyMotion
{
public:
    static constexpr int kPlacements = 5;
    static constexpr int kSettlingSteps = 500;

    // Draws the path's parameters from the shared generator.
    JellyMotion();
    ~JellyMotion();
    JellyMotion(const JellyMotion&) = delete;
    JellyMotion& operator=(const JellyMotion&) = delete;

    // One thread per point, made from the thread mesh, hung where the path starts and settled.
    // Throws Vesk::Exception when the copies of the mesh would not fit 16-bit indices, or when a
    // thread cannot be simulated (see Springs).
    void AttachThreads(const Vesk::Array<ThreadVertex>& meshVertices,
                       const Vesk::Array<unsigned short>& meshIndices,
                       const Vesk::Array<Vesk::Vector3t<float>>& points);

    Vesk::Vector3t<float> SwimPosition(double t) const;

    // One frame at path time jellyTime, frameDelta seconds after the previous one: turns the bell,
    // moves the anchors, steps the threads as often as the clock owes, gathers their vertices. A
    // path time that puts the bell at NaN, at infinity or beyond any scene holds everything where
    // it was for that frame; the steps the clock owed are dropped.
    void Update(float jellyTime, float frameDelta);

    // Where copy `index` (0 to 4) of the whole jellyfish is drawn, relative to its path.
    Vesk::Matrix4t<float> Placement(int index) const;

    float params[4] = {};
    Vesk::Vector3t<float> heading{0, 0, 1};
    Vesk::Matrix4t<float> world = Vesk::Matrix4t<float>::Identity();
    FixedStepClock clock;
    Vesk::Array<Springs*> threads;
    int threadVertexCount = 0;                 // n, the vertices of one thread
    Vesk::Array<ThreadVertex> threadVertices;  // every thread's n vertices after each other
    Vesk::Array<unsigned short> threadIndices; // the mesh's triangles once per thread
    BoundingSphere threadBounds;               // around every thread vertex, as gathered

private:
    // False, changing nothing, when the path at jellyTime is out of reach.
    bool Turn(float jellyTime);
    void GatherThreads();
};
