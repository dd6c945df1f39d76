// Compiles started before anyone asks for them, on threads of their own, so that a program's
// stages may be ready (in the compile cache, CompileCache.h) by the time it is loaded. Whoever is
// about to compile a stage claims its name first: a job of that name still waiting is dropped (the
// caller compiles it at once rather than wait for a thread to come free), one already running is
// waited for, so no stage is compiled twice at the same time, and a name claimed before its job
// was added is never run ahead at all.
// Does not: hand results over. A job leaves its result where the caller will look (the cache); a
// job that fails or guessed wrong only cost time.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace D3D10GL
{

class CompileAhead
{
public:
    explicit CompileAhead(unsigned threads);
    // Drops the jobs still waiting and waits for the running ones.
    ~CompileAhead();
    CompileAhead(const CompileAhead&) = delete;
    CompileAhead& operator=(const CompileAhead&) = delete;

    // Jobs run in the order added. A job that throws is as good as one that failed.
    void Add(const std::string& name, std::function<void()> job);
    void Claim(const std::string& name);

private:
    struct Job
    {
        std::string name;
        std::function<void()> run;
    };

    void Work();

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> waiting;
    std::multiset<std::string> running;
    std::set<std::string> claimed;
    bool stopping = false;
    std::vector<std::thread> workers;
};

} // namespace D3D10GL
