// The one lookup through which the demo reads a track at a row, and the process-wide device behind
// it: sync::SetSyncDevice, sync::GetSyncDevice and sync::GetSyncValue (declared in Names.h).
//
// The program sets the device once at start-up; this library never creates one itself, and does
// not own it. Tracks are cached by the address of the name text, not its characters: callers pass
// string literals, so each frame's lookup is one pointer-keyed probe. Setting a device forgets the
// tracks cached from the previous one. While no device is set every track reads 0.
#pragma once

#include <sync/Device.h>

// The demo's effects call the lookup unqualified.
inline float GetSyncValue(const char* name, double row)
{
    return sync::GetSyncValue(name, row);
}
