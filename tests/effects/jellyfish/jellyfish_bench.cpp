// What the jellyfish cost the CPU each frame: one thread's spring step, and one jellyfish's update
// before it draws (anchors, the steps a 30 fps frame owes its 33 threads, the gather into one
// vertex array and the normals rebuilt). Uses the thread mesh of the archive the build made.
#include "effects/jellyfish/JellyMotion.h"
#include "effects/jellyfish/ThreadMesh.h"

#include <Vesk/Managed.h>
#include <Vesk/PsgScene.h>
#include <Vesk/ZipFileSystem.h>

#include <benchmark/benchmark.h>

namespace
{
struct ThreadMeshData
{
    Vesk::Array<ThreadVertex> vertices;
    Vesk::Array<unsigned short> indices;

    ThreadMeshData()
    {
        Vesk::Managed<Vesk::ZipFileSystem> archive(new Vesk::ZipFileSystem(SALTMARSH_RUN_DIR "/deepwell.ffs"));
        Vesk::Managed<Vesk::Stream> stream(archive->OpenFile("Data/jelly/threads.psg"));
        Vesk::Managed<Vesk::PsgScene> scene(Vesk::ReadPsg(stream.Get()));
        ReadThreadMesh(*scene, vertices, indices);
    }
};

const ThreadMeshData& Thread()
{
    static const ThreadMeshData thread;
    return thread;
}

void SpringsStep(benchmark::State& state)
{
    Springs springs(Thread().vertices, Thread().indices, 0, 0, 0);
    springs.anchor = springs.vertices[Springs::kPinnedVertex].position;
    for (auto _ : state)
    {
        springs.Step();
        benchmark::DoNotOptimize(springs.vertices.data);
    }
    state.counters["edges"] = springs.edges.Count();
}
BENCHMARK(SpringsStep);

// At 30 fps a frame owes the threads two steps (rarely three).
void JellyFishUpdate(benchmark::State& state)
{
    JellyMotion motion;
    motion.AttachThreads(Thread().vertices, Thread().indices, ParseAttachmentPoints(kThreadAttachmentText));
    float jellyTime = 0;
    for (auto _ : state)
    {
        motion.Update(jellyTime, 1.0f / 30);
        jellyTime += 0.05f;
        benchmark::DoNotOptimize(motion.threadVertices.data);
    }
}
BENCHMARK(JellyFishUpdate)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
