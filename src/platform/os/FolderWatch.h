// Tells which files under a folder were written or deleted, for reloading what they feed while the
// program runs. Watches the folder and every folder below it (also those made later). A file counts
// as written when a program that had it open for writing closes it, or when a file is moved or
// renamed to its name (as editors that save through a temporary file do); as deleted when it is
// removed or moved away and is not there again when the changes are taken.
// What the watch itself missed (a full event queue, a folder it could not watch) is said in words.
// Polled, never blocking; Linux only (inotify).
#pragma once

#include <map>
#include <string>
#include <vector>

struct inotify_event;

namespace os
{

struct FolderChanges
{
    // Paths relative to the root ("Data/blit.hlsl"), each once, in the order first seen.
    std::vector<std::string> written;
    std::vector<std::string> deleted;
    // Why changes may have gone unseen, one sentence each.
    std::vector<std::string> problems;
};

class FolderWatch
{
public:
    // Throws Vesk::Exception when the folder cannot be watched.
    explicit FolderWatch(const std::string& root);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // What changed since the previous call.
    FolderChanges TakeChanges();

private:
    void Watch(const std::string& relative);
    void Take(const inotify_event& event, FolderChanges& changes);

    std::string root;
    int descriptor = -1;
    std::map<int, std::string> folders; // watch -> folder relative to the root ("" for the root)
    std::vector<std::string> problems;  // not yet handed out
};

} // namespace os
