#include "effects/sea/FishSchool.h"

#include <Vesk/SharedRandom.h>
#include <Vesk/Trig.h>

#include <cmath>
#include <vector>

namespace Demo
{
namespace
{
using Vec3 = Vesk::Vector3t<float>;

constexpr float kNoNeighbourDistance = 100000000;

// The placement's own sequence: the shared recurrence on a state of its own.
struct LocalSequence
{
    int32_t state;
    float Next()
    {
        state = Vesk::SharedRandom::Step(state);
        return Vesk::SharedRandom::UnitOf(Vesk::SharedRandom::ValueOf(state));
    }
};

// crowd[i]: the sum of inverse distances to every other fish. Each pair is measured once; the sums
// still run over j in increasing order, as a loop per fish would.
void MeasureCrowding(const Vesk::Array<Fish>& fish, std::vector<float>& crowd)
{
    crowd.assign(std::size_t(fish.Count()), 0.0f);
    for (int i = 0; i < fish.Count(); ++i)
        for (int j = i + 1; j < fish.Count(); ++j)
        {
            const float closeness = 1.0f / (fish[j].position - fish[i].position).Length();
            crowd[std::size_t(i)] += closeness;
            crowd[std::size_t(j)] += closeness;
        }
}

struct Neighbours
{
    int best = 0;
    float bestScore = 0;
    int nearest = 0;
    float nearestDistance = kNoNeighbourDistance;
    float nearestDot = 0;
};

// The most attractive neighbour (close, ahead and in a crowd) and the nearest one.
Neighbours Scan(const Vesk::Array<Fish>& fish, int i, const std::vector<float>& crowd)
{
    Neighbours n;
    const Fish& self = fish[i];
    for (int j = 0; j < fish.Count(); ++j)
    {
        if (j == i)
            continue;
        const Vec3 offset = fish[j].position - self.position;
        const float distance = offset.Length();
        const float dot = self.direction.Dot(offset * (1.0f / distance));
        const float score = dot / distance + crowd[std::size_t(j)] * School::kCrowdingWeight;
        if (score > n.bestScore)
        {
            n.best = j;
            n.bestScore = score;
        }
        if (distance < n.nearestDistance)
        {
            n.nearest = j;
            n.nearestDistance = distance;
            n.nearestDot = dot;
        }
    }
    return n;
}

void SteerTowards(Fish& fish, const Vec3& goal, float sign)
{
    const Vec3 toGoal = goal - fish.position;
    const float distance = toGoal.Length();
    if (distance > School::kMinimumSteeringDistance)
        fish.direction = (fish.direction + toGoal * (sign * School::kSteering / distance)).Normalized();
}

// A fish close ahead or beside is avoided; a lonely fish, or one with no neighbour worth joining,
// heads for the target; otherwise it joins its best neighbour.
void Steer(Vesk::Array<Fish>& fish, int i, const Neighbours& n, float crowding, const Vec3& target)
{
    if (n.nearestDistance < School::kCollisionDistance && n.nearestDot > School::kCollisionCone)
        SteerTowards(fish[i], fish[n.nearest].position, -1);
    else if (crowding < School::kLonelyBelow || n.bestScore < School::kAttractionBelow)
        SteerTowards(fish[i], target, +1);
    else
        SteerTowards(fish[i], fish[n.best].position, +1);
}
} // namespace

void PlaceSchool(Vesk::Array<Fish>& fish, const SignedUnitSource& speedSource)
{
    fish.Clear();
    LocalSequence sequence{School::kPlacementSeed};
    for (int i = 0; i < School::kFishCount; ++i)
    {
        float u[6];
        for (float& value : u)
            value = sequence.Next();
        Fish f;
        f.position = Vec3(100 * u[2], 100 * u[1], 100 * (u[0] + 2));
        f.direction = Vec3(u[5], u[4], u[3]).Normalized();
        f.speed = 1 + 0.2f * speedSource();
        fish.Add(f);
    }
}

void StepSchool(Vesk::Array<Fish>& fish, const Vec3& target, const SignedUnitSource& random)
{
    std::vector<float> crowd;
    MeasureCrowding(fish, crowd);
    for (int i = 0; i < fish.Count(); ++i)
    {
        const Neighbours n = Scan(fish, i, crowd);
        Fish& self = fish[i];
        if (random() > School::kRandomTurnAbove)
        {
            const float a = random(), b = random(), c = random();
            self.direction = (self.direction - Vec3(c, b, a) * School::kRandomTurnStrength).Normalized();
            // The turn is the fish's whole decision for this step: it swims on along the new heading
            // without steering, so a turn is never undone by the goal in the same step.
        }
        else
        {
            Steer(fish, i, n, crowd[std::size_t(i)], target);
        }
        self.position = self.position + self.direction * self.speed * School::kStride;
    }
}

int CatchUp(Vesk::Array<Fish>& fish, double& simTime, double time, const Vec3& target,
            const SignedUnitSource& random)
{
    int steps = 0;
    while (time > simTime)
    {
        simTime += School::kStepSeconds;
        StepSchool(fish, target, random);
        ++steps;
    }
    return steps;
}

Vesk::Matrix4t<float> FishTransform(const Fish& fish, int index, double time)
{
    using Matrix = Vesk::Matrix4t<float>;
    const float roll = float(Vesk::Sin(double(index) + time));
    const float s = School::kDrawnScale;
    return Matrix::Translation(fish.position.x, fish.position.y, fish.position.z) * Matrix::Scaling(s, s, s) *
           Matrix::RotationBetween(Vec3(1, 0, 0), fish.direction) * Matrix::Rotation(1, 0, 0, roll);
}

} // namespace Demo
