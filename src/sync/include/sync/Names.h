// The scope that holds every name of the sync library.
//
// It is a struct used as a namespace, not a namespace: glibc's <unistd.h> declares the function
// ::sync(), and a namespace may not share its name with a function, whereas a class may (as
// struct stat and stat() do). A name before "::" only ever finds types and namespaces, so users
// write sync::Track, sync::Device* or sync::GetSyncValue(...) exactly as with a namespace. The one
// cost: every name must be declared here, because a class cannot be reopened.
#pragma once

#include <cstdint>
#include <string>

struct sync
{
    enum KeyType : int32_t;
    struct TrackKey;
    class Track;
    class Device;
    class PlayerDevice;
    class Timer;

    static bool LoadTrack(const std::string& path, Track& track);
    static Device* CreatePlayerDevice(const std::string& baseName, Timer* timer);

    static void SetSyncDevice(Device* device);
    static Device* GetSyncDevice();
    static float GetSyncValue(const char* name, double row);

    sync() = delete;
};
