#include <sync/PlayerDevice.h>

sync::PlayerDevice::~PlayerDevice()
{
    for (Track* track : tracks)
        delete track;
}

// A linear search is enough: callers cache the tracks they get (see GetSyncValue).
sync::Track* sync::PlayerDevice::GetTrack(const std::string& name)
{
    for (Track* track : tracks)
        if (track->name == name)
            return track;

    Track* track = new Track(name);
    tracks.push_back(track);
    // A missing file is not an error: the track stays empty and reads 0.
    LoadTrack(baseName + "_" + name + ".track", *track);
    return track;
}

bool sync::PlayerDevice::Update(float)
{
    return true;
}

sync::Device* sync::CreatePlayerDevice(const std::string& baseName, Timer* timer)
{
    return new PlayerDevice(baseName, timer);
}
