// Tells which files under a folder were written, for reloading what they feed while the program
// runs. Watches the folder and every folder below it (also those made later). A file counts as
// written when a program that had it open for writing closes it, or when a file is moved or
// renamed to its name (as editors that save through a temporary file do).
// Polled, never blocking; Linux only (inotify).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace os
{

class FolderWatch
{
public:
    // Throws Vesk::Exception when the folder cannot be watched.
    explicit FolderWatch(const std::string& root);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // The files written since the previous call, as paths relative to the root ("Data/blit.hlsl"),
    // each once, in the order first written.
    std::vector<std::string> TakeWrittenFiles();

private:
    void Watch(const std::string& relative);

    std::string root;
    int descriptor = -1;
    std::map<int, std::string> folders; // watch -> folder relative to the root ("" for the root)
};

} // namespace os
