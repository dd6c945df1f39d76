// CPU costs of the squid and the plant: the squid's 1024 segment matrices, rebuilt every frame it
// draws, and the plant's growth, done once at start-up. Run by hand:
//   squid_plant_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "effects/plant/PlantGrowth.h"
#include "effects/squid/SquidSegments.h"

#include <Vesk/SharedRandom.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
void SquidSegmentTable(benchmark::State& state)
{
    std::vector<float> table(4 * 4 * Demo::kSquidSegments);
    float* const rows[4] = {&table[0], &table[4096], &table[8192], &table[12288]};
    double row = 2100;
    for (auto _ : state)
    {
        Demo::WriteSquidSegments(row, row * 3 / 64, rows);
        benchmark::DoNotOptimize(table.data());
        row += 0.7;
    }
    state.SetItemsProcessed(state.iterations() * Demo::kSquidSegments);
}
BENCHMARK(SquidSegmentTable)->Unit(benchmark::kMicrosecond);

// Growth and grouping from the generator's seed, as the plant's constructor does them.
void PlantGrowthAndGrouping(benchmark::State& state)
{
    for (auto _ : state)
    {
        int32_t seed = 1;
        Demo::PlantGrowth growth(
            [&seed]
            {
                seed = Vesk::SharedRandom::Step(seed);
                return Vesk::SharedRandom::ValueOf(seed);
            });
        const Vesk::Array<Demo::KeyMeta> segments = growth.Grow();
        Demo::PlantGroups groups = growth.Group(segments);
        benchmark::DoNotOptimize(groups[0].data());
    }
}
BENCHMARK(PlantGrowthAndGrouping)->Unit(benchmark::kMicrosecond);
} // namespace
