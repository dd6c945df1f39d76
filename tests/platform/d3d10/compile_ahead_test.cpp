// Compiling ahead of need: the queue's claims (never the same stage twice at once, never a claimed
// stage later) and the guess of a file's stages from its text and includes.
#include "d3d10/compiler/CompileAhead.h"
#include "d3d10/compiler/ShaderStageGuess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>

namespace
{

using D3D10GL::CompileAhead;

TEST(CompileAhead, AClaimDropsAWaitingJobAndWaitsForARunningOne)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    std::atomic<int> firstDone{0}, secondRuns{0}, laterRuns{0};
    {
        // A queue with one worker thread, so a second job must wait behind the first.
        CompileAhead queue(1);
        // The first job reports that it has started and then blocks until the test releases it, so
        // it is certain to be running during the claims below.
        queue.Add("first",
                  [&]
                  {
                      started.set_value();
                      released.wait();
                      firstDone = 1;
                  });
        queue.Add("second", [&] { ++secondRuns; });
        started.get_future().wait(); // the one thread is busy with "first": "second" waits
        queue.Claim("second");       // taken off the queue: the claimer compiles it
        queue.Claim("later");        // claimed before it is added: never run ahead
        queue.Add("later", [&] { ++laterRuns; });

        // Claimed from another thread because the claim is expected to block until the running job
        // ends; the 50 ms wait checks that it has not returned yet.
        auto claim = std::async(std::launch::async, [&] { queue.Claim("first"); });
        EXPECT_EQ(std::future_status::timeout, claim.wait_for(std::chrono::milliseconds(50)))
            << "a claim waits while its job runs";
        // Releasing the job lets it finish, which must in turn let the claim return.
        release.set_value();
        claim.get();
        EXPECT_EQ(1, firstDone) << "the claim returns once the job is done";
    }
    // Read after the queue has gone out of scope, so neither the claimed waiting job nor the job
    // claimed before it was added ran at any point.
    EXPECT_EQ(0, secondRuns);
    EXPECT_EQ(0, laterRuns);
}

TEST(CompileAhead, AJobThatThrowsLeavesItsThreadWorking)
{
    std::promise<void> after;
    CompileAhead queue(1);
    // The job throws an int, not a std::exception; the next job on the single thread must still
    // run, within a generous 60 s.
    queue.Add("throws", [] { throw 1; });
    queue.Add("after", [&] { after.set_value(); });
    EXPECT_EQ(std::future_status::ready, after.get_future().wait_for(std::chrono::seconds(60)));
}

TEST(ShaderStageGuess, FindsAProgramsStagesThroughItsIncludesAndStandAloneShaders)
{
    const std::map<std::string, std::string> archive = {
        {"fullscreen.hlsl", "float4 vsMain(float4 p : POSITION) : SV_Position { return p; }"},
        {"meshpass.hlsl", "float4 psMain() : SV_Target { return 1; }"},
        {"nested.hlsl", "#include \"meshpass.hlsl\"\n"},
    };
    // Serves includes from the map; an unknown name gives no text, as a missing file would.
    const D3D10GL::IncludeReader read = [&](const std::string& name) -> std::optional<std::string>
    {
        auto file = archive.find(name);
        return file == archive.end() ? std::nullopt : std::optional<std::string>(file->second);
    };
    struct Case
    {
        const char* what;
        std::string text;
        std::vector<std::string> stages; // entry point:profile
    };
    // Expected lists are compared in order: a program's stages come out vertex, geometry, pixel
    // whatever order the text names them in, and the stand-alone case lists gsSort before
    // vsUpdate. A lone pixel stage, a program with a missing include and names that only contain a
    // stage name give nothing, and psExtra, which has no SV_Target, is not listed.
    const Case cases[] = {
        {"a whole program",
         "float4 vsMain() : SV_Position {}\nfloat4 psMain() : SV_Target {}",
         {"vsMain:vs_4_0", "psMain:ps_4_0"}},
        {"vertex stage from an include",
         "#include \"fullscreen.hlsl\"\nfloat4 psMain () : SV_Target {}",
         {"vsMain:vs_4_0", "psMain:ps_4_0"}},
        {"pixel stage two includes down",
         "#include \"nested.hlsl\"\nfloat4 vsMain() : SV_Position {}",
         {"vsMain:vs_4_0", "psMain:ps_4_0"}},
        {"with a geometry stage",
         "vsMain( psMain( [maxvertexcount(3)] void gsMain(",
         {"vsMain:vs_4_0", "gsMain:gs_4_0", "psMain:ps_4_0"}},
        {"an include with one stage is no program", archive.at("meshpass.hlsl"), {}},
        {"a missing include", "#include \"gone.hlsl\"\nfloat4 psMain() : SV_Target {}", {}},
        {"stand-alone stages",
         "void vsUpdate(in P p) {}\nvoid gsSort (point P p[1]) {}\nfloat4 psExtra() {}",
         {"gsSort:gs_4_0", "vsUpdate:vs_4_0"}},
        {"names inside other names",
         "float4 myvsMain(); float4 psMainly; float4 vs_Main(); float4 vsmain();",
         {}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> stages;
        // Each guess is flattened to entry point and profile so one vector comparison checks
        // names, profiles and order.
        for (const D3D10GL::GuessedStage& stage : D3D10GL::GuessStages(c.text, read))
            stages.push_back(stage.entryPoint + ":" + stage.profile);
        EXPECT_EQ(c.stages, stages) << c.what;
    }
}

} // namespace
