// A sync device hands out tracks by name and is told the current row once per frame.
// It owns the tracks it hands out; how it finds their keys is up to the implementation.
#pragma once

#include <sync/Track.h>

class sync::Device
{
public:
    explicit Device(const std::string& baseName) : baseName(baseName) {}
    virtual ~Device() = default;

    // The track of that name; the same track for every request of the same name.
    virtual Track* GetTrack(const std::string& name) = 0;
    // False when the demo should stop.
    virtual bool Update(float row) = 0;

    std::string baseName;
};
