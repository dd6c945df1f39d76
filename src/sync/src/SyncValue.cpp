#include <sync/SyncValue.h>

#include <unordered_map>

namespace
{

using TrackCache = std::unordered_map<const char*, sync::Track*>;

sync::Device* syncDevice = nullptr;

// Created on first use and never freed: tracks are read every frame until the process ends.
TrackCache& Cache()
{
    static TrackCache* cache = new TrackCache();
    return *cache;
}

} // namespace

void sync::SetSyncDevice(Device* device)
{
    syncDevice = device;
    Cache().clear();
}

sync::Device* sync::GetSyncDevice()
{
    return syncDevice;
}

float sync::GetSyncValue(const char* name, double row)
{
    if (!syncDevice)
        return 0.0f;
    TrackCache& cache = Cache();
    auto found = cache.find(name);
    if (found == cache.end())
        found = cache.emplace(name, syncDevice->GetTrack(name)).first;
    return found->second->GetValue(static_cast<float>(row));
}
