// A keyframed sync track: values at integer rows, interpolated between keys by the kind of the key
// that starts each segment, and the loader of the binary ".track" file that holds one track.
// Standard library only. Does not know where track files live (the device builds their names) and
// never changes a track after loading.
#pragma once

#include <sync/Names.h>

#include <map>

// How the segment from a key to the next key is interpolated; any other value behaves as Step.
enum sync::KeyType : int32_t
{
    Step = 0,
    Linear = 1,
    Smooth = 2,
    Ramp = 3,
};

struct sync::TrackKey
{
    float value = 0.0f;
    int32_t type = Step;
};

class sync::Track
{
public:
    explicit Track(const std::string& name) : name(name) {}

    // The curve at a fractional row: flat before the first key and after the last, 0 when empty.
    float GetValue(float row) const;

    std::map<uint32_t, TrackKey> keys;
    std::string name;
};

// sync::LoadTrack(path, track) fills the track's keys from a ".track" file. False, and the track
// untouched, when the file cannot be opened. A file that ends inside a key keeps the keys before it.
