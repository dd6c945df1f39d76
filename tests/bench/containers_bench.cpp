// Hot paths of the foundation containers: cache lookups by path and by address, building paths,
// and appending to arrays.
#include <Vesk/Array.h>
#include <Vesk/HashMap.h>
#include <Vesk/String.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

// Archive paths like the resource caches hold.
std::vector<Vesk::String> Paths(int count)
{
    // Each path is distinct, from Data/greets/0.png up to count minus one.
    std::vector<Vesk::String> paths;
    for (int i = 0; i < count; ++i)
        paths.push_back("Data/greets/" + Vesk::String(i) + ".png");
    return paths;
}

void HashMapLookupStringKey(benchmark::State& state)
{
    // range(0) is the Arg value, 16 or 1024 keys.
    const int count = static_cast<int>(state.range(0));
    std::vector<Vesk::String> paths = Paths(count);
    Vesk::HashMap<Vesk::String, int> map;
    for (int i = 0; i < count; ++i)
        map.Add(paths[i], i);
    int value = 0;
    size_t next = 0;
    // Keys are visited in turn and wrap back to the first, so every lookup asks for a key that is
    // in the map.
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(map.TryGetValue(paths[next], value));
        next = next + 1 == paths.size() ? 0 : next + 1;
    }
    // One lookup per iteration, so items per second equals lookups per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(HashMapLookupStringKey)->Arg(16)->Arg(1024);

// Keys are the addresses of separately allocated objects, as with track names and input layouts.
void HashMapLookupPointerKey(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // The objects stay allocated for the whole run, which keeps every key address distinct and
    // live.
    std::vector<std::unique_ptr<char[]>> objects;
    Vesk::HashMap<const void*, int> map;
    for (int i = 0; i < count; ++i)
    {
        objects.emplace_back(new char[24]);
        map.Add(objects.back().get(), i);
    }
    int value = 0;
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(map.TryGetValue(objects[next].get(), value));
        next = next + 1 == objects.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(HashMapLookupPointerKey)->Arg(16)->Arg(1024);

void StringConcatenation(benchmark::State& state)
{
    Vesk::String folder("Data/greets/");
    Vesk::String number(17);
    for (auto _ : state)
    {
        // Two joins build the path each iteration; passing CStr to DoNotOptimize keeps the result
        // in use.
        Vesk::String path = folder + number + ".png";
        benchmark::DoNotOptimize(path.CStr());
    }
}
BENCHMARK(StringConcatenation);

void StringConcatenationShort(benchmark::State& state)
{
    Vesk::String a("ab");
    for (auto _ : state)
    {
        Vesk::String joined = a + "cd"; // stays inline
        benchmark::DoNotOptimize(joined.CStr());
    }
}
BENCHMARK(StringConcatenationShort);

void ArrayAdd(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        // A fresh array each iteration, so growth from empty is timed every time.
        Vesk::Array<int> array;
        for (int i = 0; i < count; ++i)
            array.Add(i);
        benchmark::DoNotOptimize(array.data);
    }
    // count adds per iteration, so with Arg 1000 each iteration counts as 1000 items.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(ArrayAdd)->Arg(4)->Arg(1000);

} // namespace
