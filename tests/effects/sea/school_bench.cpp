// The school's CPU cost: one step of 100 fish (every pair measured twice), and what SwimTowards
// does before it draws after a second without drawing: 100 steps, then the 100 instance transforms.
#include "effects/sea/FishSchool.h"

#include <Vesk/SharedRandom.h>

#include <benchmark/benchmark.h>

namespace
{
float Shared() { return Vesk::SharedRandom::NextSignedUnit(); }

Vesk::Array<Demo::Fish> PlacedSchool()
{
    Vesk::Array<Demo::Fish> school;
    Demo::PlaceSchool(school, Shared);
    return school;
}

void BM_SchoolStep(benchmark::State& state)
{
    Vesk::Array<Demo::Fish> school = PlacedSchool();
    for (auto _ : state)
    {
        Demo::StepSchool(school, {0, 0, 300}, Shared);
        benchmark::DoNotOptimize(school.data);
    }
}
BENCHMARK(BM_SchoolStep);

void BM_SwimTowardsCatchingUpOneSecond(benchmark::State& state)
{
    Vesk::Array<Demo::Fish> school = PlacedSchool();
    double simTime = 0, time = 0;
    Vesk::Matrix4t<float> transforms[Demo::School::kFishCount];
    for (auto _ : state)
    {
        time += 1.0;
        Demo::CatchUp(school, simTime, time, {0, 0, 300}, Shared);
        for (int i = 0; i < school.Count(); ++i)
            transforms[i] = Demo::FishTransform(school[i], i, time);
        benchmark::DoNotOptimize(transforms);
    }
}
BENCHMARK(BM_SwimTowardsCatchingUpOneSecond)->Unit(benchmark::kMillisecond);
} // namespace
