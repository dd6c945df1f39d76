/*
 * Watches a folder tree with inotify and sorts its events into written and deleted file paths
 * relative to the root. The constructor adds a watch for the root and each existing subfolder,
 * recording in folders which relative folder each watch descriptor stands for; Take adds watches
 * for folders created or moved in later. TakeChanges drains the non-blocking descriptor, passes
 * each event to Take, then drops deletions whose file exists again. Problems gathered by Watch and
 * Take go out with the next TakeChanges.
 */
#include "os/FolderWatch.h"

#include <Vesk/Exception.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace os
{
namespace
{
// Close-after-write and move-in mark files written, create is needed to see new subfolders, and
// delete and move-out mark files deleted.
constexpr std::uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;

std::string Join(const std::string& folder, const char* name)
{
    // Paths in the root get no leading separator: folder "" and name "a.hlsl" give "a.hlsl".
    return folder.empty() ? std::string(name) : folder + "/" + name;
}

void AddOnce(std::vector<std::string>& paths, const std::string& path)
{
    if (std::find(paths.begin(), paths.end(), path) == paths.end())
        paths.push_back(path);
}

void Remove(std::vector<std::string>& paths, const std::string& path)
{
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
}
} // namespace

FolderWatch::FolderWatch(const std::string& root) : root(root)
{
    descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0 || !std::filesystem::is_directory(root))
        throw Vesk::Exception(("Cannot watch the folder " + root).c_str());
    Watch("");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_directory())
            Watch(std::filesystem::relative(entry.path(), root).string());
}

FolderWatch::~FolderWatch()
{
    if (descriptor >= 0)
        close(descriptor);
}

void FolderWatch::Watch(const std::string& relative)
{
    const std::string path = relative.empty() ? root : root + "/" + relative;
    const int watch = inotify_add_watch(descriptor, path.c_str(), kFolderEvents);
    if (watch >= 0)
        folders[watch] = relative;
    else if (errno != ENOENT) // a folder already gone again has nothing to watch
        problems.push_back("cannot watch " + path + " (" + std::strerror(errno) + "): changes there are not seen");
}

FolderChanges FolderWatch::TakeChanges()
{
    FolderChanges changes;
    // Aligned so that each event can be read in place.
    alignas(inotify_event) char events[16384];
    for (;;)
    {
        const ssize_t length = read(descriptor, events, sizeof events);
        // The descriptor is non-blocking, so an empty queue ends the loop with -1 instead of
        // waiting.
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            // Each record is the fixed header plus len bytes of name, so the next event starts
            // there.
            at += ssize_t(sizeof(inotify_event) + event->len);
            Take(*event, changes);
        }
    }
    // Editors that save by moving the old file away write the new one a moment later.
    changes.deleted.erase(std::remove_if(changes.deleted.begin(), changes.deleted.end(),
                                         [this](const std::string& path)
                                         { return std::filesystem::exists(root + "/" + path); }),
                          changes.deleted.end());
    changes.problems = std::move(problems);
    problems.clear();
    return changes;
}

void FolderWatch::Take(const inotify_event& event, FolderChanges& changes)
{
    if (event.mask & IN_Q_OVERFLOW)
    {
        AddOnce(problems, "too many changes at once: some were missed");
        return;
    }
    const auto folder = folders.find(event.wd);
    if (folder == folders.end() || event.len == 0)
        return;
    const std::string path = Join(folder->second, event.name);
    if (event.mask & IN_ISDIR)
    {
        if (event.mask & (IN_CREATE | IN_MOVED_TO))
            Watch(path);
        return;
    }
    // A new file is reported again when it is closed after writing.
    if (event.mask & IN_CREATE)
        return;
    if (event.mask & (IN_DELETE | IN_MOVED_FROM))
    {
        Remove(changes.written, path);
        AddOnce(changes.deleted, path);
        return;
    }
    // Any other event is a close-after-write or a move-in; a file written after being deleted
    // counts only as written.
    Remove(changes.deleted, path);
    AddOnce(changes.written, path);
}

} // namespace os
