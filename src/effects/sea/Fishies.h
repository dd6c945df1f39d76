// A school of a hundred small fish that swims towards the point the director gives it, keeps clear
// of the fish close ahead, joins its neighbours and now and then turns at random. The swim runs in
// fixed steps of music time, so the school moves the same at any frame rate and catches up after a
// long frame; it only advances while it is drawn. The whole school is one instanced draw, of the
// fish that are in view.
#pragma once

#include "effects/common/ViewFrustum.h"
#include "effects/sea/FishSchool.h"

#include <Vesk/Array.h>

namespace DX10Wrapper
{
class Mesh;
class Texture2D;
} // namespace DX10Wrapper

namespace Demo
{

class Fishies
{
public:
    // One fish as its instance stream holds it (stride 76).
    struct Instance
    {
        float transform[16];
        float color[3];
    };
    static_assert(sizeof(Instance) == 76, "the fish instance stream has a stride of 76 bytes");

    Fishies();

    // Swims up to the present music time, then draws the school.
    void SwimTowards(float x, float y, float z);
    // Moves the whole school, as if it had always been there.
    void MoveAll(float x, float y, float z);

    DX10Wrapper::Mesh* mesh;
    DX10Wrapper::Texture2D* envMap;
    double simTime = 0; // music seconds up to which the school has swum; the director may skip it ahead
    Vesk::Array<Fish> fish;
    Vesk::Array<Instance> instances;

    Vesk::Array<Instance> visibleInstances; // the instances in view first; only they are drawn
    BoundingSphere bounds;                  // around the fish model, in its own frame
};

} // namespace Demo
