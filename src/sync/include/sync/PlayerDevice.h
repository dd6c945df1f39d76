// The device used when playing the demo: each track is read from its own file
// (baseName + "_" + name + ".track") on its first request. A track without a file exists all the
// same and reads 0 everywhere. It keeps the timer it is given but never drives it.
// sync::CreatePlayerDevice(baseName, timer) returns a new one.
#pragma once

#include <sync/Device.h>
#include <sync/Timer.h>

#include <vector>

class sync::PlayerDevice : public sync::Device
{
public:
    PlayerDevice(const std::string& baseName, Timer* timer) : Device(baseName), timer(timer) {}
    ~PlayerDevice() override;

    PlayerDevice(const PlayerDevice&) = delete;
    PlayerDevice& operator=(const PlayerDevice&) = delete;

    Track* GetTrack(const std::string& name) override;
    bool Update(float row) override;

    std::vector<Track*> tracks; // owned, in the order of first request
    Timer* timer;               // not owned
};
