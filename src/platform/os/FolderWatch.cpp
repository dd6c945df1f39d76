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
constexpr std::uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE;

std::string Join(const std::string& folder, const char* name)
{
    return folder.empty() ? std::string(name) : folder + "/" + name;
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
}

std::vector<std::string> FolderWatch::TakeWrittenFiles()
{
    std::vector<std::string> written;
    alignas(inotify_event) char events[16384];
    for (;;)
    {
        const ssize_t length = read(descriptor, events, sizeof events);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            const auto folder = folders.find(event->wd);
            if (folder == folders.end() || event->len == 0)
                continue;
            const std::string path = Join(folder->second, event->name);
            if (event->mask & IN_ISDIR)
            {
                if (event->mask & (IN_CREATE | IN_MOVED_TO))
                    Watch(path);
                continue;
            }
            // A new file is reported again when it is closed after writing.
            if (event->mask & IN_CREATE)
                continue;
            if (std::find(written.begin(), written.end(), path) == written.end())
                written.push_back(path);
        }
    }
    return written;
}

} // namespace os
