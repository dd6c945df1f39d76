/*
 * Runs named jobs on a fixed set of worker threads, taking them in the order added, while Claim
 * lets the thread that needs a stage take its name back. All of waiting, running, claimed and
 * stopping are read and changed only under the one mutex. The one condition variable wakes both
 * idle workers and claimers whenever the queue or the running set changes.
 */
#include "CompileAhead.h"

#include <algorithm>

namespace D3D10GL
{

CompileAhead::CompileAhead(unsigned threads)
{
    // At least one worker is started, even when asked for zero threads.
    for (unsigned i = 0; i < std::max(threads, 1u); ++i)
        workers.emplace_back([this] { Work(); });
}

CompileAhead::~CompileAhead()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        // Cleared under the lock so that every woken worker sees stopping and exits; a job already
        // running finishes first, since join waits for it.
        waiting.clear();
    }
    changed.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

void CompileAhead::Add(const std::string& name, std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A claimed name stays in claimed for the object's whole life, so adding it again later
        // never queues it.
        if (stopping || claimed.count(name))
            return;
        waiting.push_back({name, std::move(job)});
    }
    changed.notify_all();
}

void CompileAhead::Claim(const std::string& name)
{
    std::unique_lock<std::mutex> lock(mutex);
    claimed.insert(name);
    waiting.erase(
        std::remove_if(waiting.begin(), waiting.end(), [&](const Job& job) { return job.name == name; }),
        waiting.end());
    // Sleeps until no worker runs a job of this name; Work notifies after each job, which wakes
    // this wait.
    changed.wait(lock, [&] { return running.count(name) == 0; });
}

void CompileAhead::Work()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;)
    {
        changed.wait(lock, [&] { return stopping || !waiting.empty(); });
        if (stopping)
            return;
        Job job = std::move(waiting.front());
        waiting.pop_front();
        // A multiset, because two jobs of one name added before any claim can run on two workers
        // at once; erasing through the returned iterator removes only this job's entry.
        const auto mine = running.insert(job.name);
        lock.unlock();
        try
        {
            job.run();
        }
        catch (...)
        {
            // Ahead of need, a failure is nobody's: the stage compiles again when it is asked for,
            // and reports its error then.
        }
        lock.lock();
        running.erase(mine);
        changed.notify_all();
    }
}

} // namespace D3D10GL
