// How the school of fish moves, apart from how it is drawn: where the fish start, one fixed step of
// the swim (avoid the fish close ahead, join the most attractive neighbour, head for the target
// when lonely, now and then turn at random) and the catching up with the music in such steps.
//
// Randomness comes in through a callback so the demo can hand in the shared generator (whose
// sequence the creation order fixes) and tests their own values. No GPU, no globals.
#pragma once

#include <Vesk/Array.h>
#include <Vesk/Matrix4.h>
#include <Vesk/Vector3.h>

#include <functional>

namespace Demo
{

struct Fish
{
    Vesk::Vector3t<float> position;
    Vesk::Vector3t<float> direction{1, 0, 0}; // unit length
    float speed = 0;
};

// Hands out signed unit values in [-1, 1].
using SignedUnitSource = std::function<float()>;

namespace School
{
constexpr int kFishCount = 100;
constexpr double kStepSeconds = 0.01;
constexpr float kRandomTurnAbove = 0.995f;
constexpr float kRandomTurnStrength = 0.2f;
constexpr float kCollisionDistance = 15;
constexpr float kCollisionCone = -0.3f;
constexpr float kCrowdingWeight = 0.0015f;
constexpr float kLonelyBelow = 0.01f;
constexpr float kAttractionBelow = 0.0012f;
constexpr float kSteering = 0.1f;
constexpr float kMinimumSteeringDistance = 0.01f;
constexpr float kStride = 0.5f;
constexpr float kDrawnScale = 0.1f;
constexpr int kPlacementSeed = 1337;
} // namespace School

// Fills the school with kFishCount fish in the box x, y in [-100, 100), z in [100, 300), headed
// every way. Positions and directions come from a fixed local sequence; each fish's speed takes
// one value of speedSource.
void PlaceSchool(Vesk::Array<Fish>& fish, const SignedUnitSource& speedSource);

// One step of the swim, fish by fish in index order. Crowding is measured before anyone moves;
// everything else sees the fish already moved in this step.
void StepSchool(Vesk::Array<Fish>& fish, const Vesk::Vector3t<float>& target, const SignedUnitSource& random);

// Runs steps until simTime has reached time; returns how many ran.
int CatchUp(Vesk::Array<Fish>& fish, double& simTime, double time, const Vesk::Vector3t<float>& target,
            const SignedUnitSource& random);

// Where fish `index` is drawn at music time `time`: turned from +X to its heading and rolling about
// its own length.
Vesk::Matrix4t<float> FishTransform(const Fish& fish, int index, double time);

} // namespace Demo
