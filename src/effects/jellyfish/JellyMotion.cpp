#include "effects/jellyfish/JellyMotion.h"

#include "effects/jellyfish/ThreadMesh.h"

#include <Vesk/SharedRandom.h>
#include <Vesk/Trig.h>

#include <cmath>

// clang-format off
const char* const kThreadAttachmentText =
    "-0.024559 -14.6169 33.9825 -12.1322 -15.9166 33.9825 0.792341 -26.7497 33.9825 17.7956 -18.5958 33.9825 "
    "10.8791 -28.1784 33.9825 12.3092 -10.0289 33.9825 -4.36631 15.7177 33.9825 -16.4739 14.418 33.9825 "
    "-3.54941 3.58486 33.9825 13.4538 11.7388 33.9825 6.53733 2.1561 33.9825 7.96743 20.3056 33.9825 "
    "30.0467 4.87163 33.9825 26.3127 16.4622 33.9825 18.3333 1.60525 33.9825 29.7736 -13.3853 33.9825 "
    "18.9849 -8.56133 33.9825 37.0462 -6.27185 33.9825 -24.5038 -0.348801 33.9825 -28.2378 11.2418 33.9825 "
    "-36.2172 -3.61518 33.9825 -24.7769 -18.6057 33.9825 -35.5655 -13.7817 33.9825 -17.5043 -11.4923 33.9825 "
    "1.26078 27.4412 33.9825 -10.8468 26.1415 33.9825 19.0809 23.4623 33.9825 13.5945 32.0292 33.9825 "
    "-22.6107 22.9653 33.9825 -16.0687 -25.6274 33.9825 -3.14415 -36.4605 33.9825 13.8591 -28.3066 33.9825 "
    "6.9426 -37.8893 33.9825";
// clang-format on

namespace
{
// The farthest the jellyfish swims from the origin on any axis. The springs square the distances
// between thread points, and a float squares up to about 1.8e19 only: a path time that puts the
// bell farther out than this (or at NaN) comes from a broken track.
constexpr float kFarthestSwim = 1e18f;

Vesk::Vector3t<float> XYZ(const Vesk::Vector4t<float>& v)
{
    return {v.x, v.y, v.z};
}

// False for NaN too.
bool WithinReach(const Vesk::Vector3t<float>& p)
{
    return std::abs(p.x) <= kFarthestSwim && std::abs(p.y) <= kFarthestSwim && std::abs(p.z) <= kFarthestSwim;
}

bool Finite(const Vesk::Vector3t<float>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

JellyMotion::JellyMotion()
{
    for (int i = 0; i < 3; ++i)
        Vesk::SharedRandom::Next();
    for (float& p : params)
        p = Vesk::SharedRandom::NextSignedUnit();
}

JellyMotion::~JellyMotion()
{
    for (Springs* thread : threads)
        delete thread;
}

void JellyMotion::AttachThreads(const Vesk::Array<ThreadVertex>& meshVertices,
                                const Vesk::Array<unsigned short>& meshIndices,
                                const Vesk::Array<Vesk::Vector3t<float>>& points)
{
    threadVertexCount = meshVertices.Count();
    threadIndices = meshIndices;
    ReplicateThreadIndices(threadIndices, threadVertexCount, points.Count());

    // The fixed offset carries the listed points onto the underside of the bell model.
    const Vesk::Vector3t<float> start = SwimPosition(0);
    for (const Vesk::Vector3t<float>& p : points)
    {
        auto* thread =
            new Springs(meshVertices, meshIndices, p.x + 1.94938f, p.y + 0.00003f, p.z + 0.028816f - 10);
        threads.Add(thread);
        thread->anchor = start;
        for (int i = 0; i < kSettlingSteps; ++i)
            thread->Step();
    }

    threadVertices = meshVertices;
    threadVertices.Reserve(threadVertexCount * points.Count());
    threadVertices.count = threadVertexCount * points.Count();
}

Vesk::Vector3t<float> JellyMotion::SwimPosition(double t) const
{
    const double u = 0.04 * t;
    const double angle = params[1] * u - params[2];
    return {static_cast<float>(400 * params[0] * Vesk::Sin(angle) + 400 * params[1]),
            static_cast<float>(400 * params[0] * Vesk::Cos(angle) + 400 * params[0]),
            static_cast<float>(400 * params[2] + 10 * t + 750)};
}

// A path time the path cannot follow holds the bell, its heading and its threads where they were:
// stepped towards a point at infinity, every thread would turn to NaN and stay so when the track
// came back.
void JellyMotion::Update(float jellyTime, float frameDelta)
{
    const int steps = clock.Advance(frameDelta);
    if (Turn(jellyTime))
    {
        for (Springs* thread : threads)
            thread->anchor =
                XYZ(world.Transform({thread->attachment.x, thread->attachment.y, thread->attachment.z, 1}));
        for (int step = 0; step < steps; ++step)
            for (Springs* thread : threads)
                thread->Step();
    }
    GatherThreads();
}

bool JellyMotion::Turn(float jellyTime)
{
    const Vesk::Vector3t<float> p = SwimPosition(jellyTime);
    const Vesk::Vector3t<float> q = SwimPosition(jellyTime - 0.1);
    if (!WithinReach(p) || !WithinReach(q))
        return false;
    // A sum of zero length has no direction: the bell keeps the heading it had.
    const Vesk::Vector3t<float> turned = (heading + (p - q) * 5.0f).Normalized();
    if (Finite(turned))
        heading = turned;

    const Vesk::Vector3t<float> up(0, 0, 1);
    world = Vesk::Matrix4t<float>::Translation(p.x, p.y, p.z);
    const Vesk::Vector3t<float> tilt = heading - up;
    if (tilt.Dot(tilt) > 0)
        world = world * Vesk::Matrix4t<float>::RotationBetween(up, heading);
    world = world * Vesk::Matrix4t<float>::Rotation(0, 0, 1, static_cast<float>(0.1 * jellyTime));
    return true;
}

void JellyMotion::GatherThreads()
{
    const int n = threadVertexCount;
    for (int i = 0; i < threads.Count(); ++i)
        for (int k = 0; k < n; ++k)
            threadVertices[i * n + k] = threads[i]->vertices[k];
    RebuildThreadNormals(threadVertices.data, threadVertices.Count(), threadIndices.data,
                         threadIndices.Count());
    threadBounds = SphereAround(threadVertices.data, threadVertices.Count(), sizeof(ThreadVertex));
}

Vesk::Matrix4t<float> JellyMotion::Placement(int index) const
{
    constexpr float c = 3.1415f, s = 500;
    // Which parameters move and turn each copy; copy 0 is the jellyfish itself.
    static const int kMove[kPlacements][3] = {{0, 0, 0}, {0, 1, 2}, {1, 3, 3}, {2, 2, 1}, {3, 0, 0}};
    static const int kTurn[kPlacements] = {0, 1, 2, 3, 0};
    if (index == 0)
        return Vesk::Matrix4t<float>::Identity();
    const int* move = kMove[index];
    return Vesk::Matrix4t<float>::Translation(s * params[move[0]], s * params[move[1]], s * params[move[2]]) *
           Vesk::Matrix4t<float>::Rotation(0, 0, 1, c * params[kTurn[index]]);
}
