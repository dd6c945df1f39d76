/*
 * Tests two parts of the sync layer: the player device, which builds each requested track from a
 * file named after the device's base path and the track name, and GetSyncValue, which looks tracks
 * up on the device installed with SetSyncDevice and caches them per name pointer. The PlayerDevice
 * fixture writes track files into a fresh temporary directory before asking for them. The
 * SyncValue fixture installs a CountingDevice that hands out one in-memory track and counts
 * requests, so tests can see when the lookup asks the device again. Tests that install a device
 * set it back to null afterwards.
 */
#include "track_file.h"

#include <sync/PlayerDevice.h>
#include <sync/SyncValue.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{

class PlayerDeviceTest : public ::testing::Test
{
protected:
    void WriteTrack(const std::string& name, float value)
    {
        // One key at row 0. The name "smsh_<track>.track" matches the base path "<dir>/smsh" given
        // to the device below.
        WriteFile(dir.path / ("smsh_" + name + ".track"), TrackBytes({{0, value, 0}}));
    }
    TempDir dir;
    // Declared after dir, so the temporary directory exists when the device is created and is
    // removed only after the device is destroyed.
    std::unique_ptr<sync::Device> device{sync::CreatePlayerDevice((dir.path / "smsh").string(), nullptr)};
    // The tests read the device's tracks list directly, which needs the concrete type that
    // CreatePlayerDevice is expected to return.
    sync::PlayerDevice& player = static_cast<sync::PlayerDevice&>(*device);
};

TEST_F(PlayerDeviceTest, LoadsEachTrackFromItsFileOnce)
{
    WriteTrack("Exit", 11.0f);
    sync::Track* exit = device->GetTrack("Exit");
    EXPECT_EQ(exit->name, "Exit");
    // With its only key at row 0, any later row such as 3 reads that key's value.
    EXPECT_EQ(exit->GetValue(3.0f), 11.0f);

    WriteTrack("Exit", 1.0f); // not read again
    // The same pointer comes back, so the device keeps tracks by name and ignores the rewritten
    // file holding 1.0.
    EXPECT_EQ(device->GetTrack("Exit"), exit);
    EXPECT_EQ(exit->GetValue(3.0f), 11.0f);
}

TEST_F(PlayerDeviceTest, NamesAreCaseSensitiveAndMissingFilesGiveEmptyTracks)
{
    WriteTrack("Gamma", 2.0f);
    sync::Track* gamma = device->GetTrack("Gamma");
    sync::Track* lower = device->GetTrack("gamma");
    EXPECT_NE(gamma, lower);
    // "gamma" has no file, yet the device still returns a usable track with no keys.
    EXPECT_TRUE(lower->keys.empty());
    EXPECT_EQ(lower->GetValue(100.0f), 0.0f);
    // Both requests made entries, the failed load included.
    ASSERT_EQ(player.tracks.size(), 2u);
    EXPECT_EQ(player.tracks[0], gamma); // in the order of first request
}

TEST_F(PlayerDeviceTest, UpdateAlwaysReturnsTrue)
{
    for (float row : {0.0f, 5036.0f, -1.0f})
        EXPECT_TRUE(device->Update(row));
}

// Counts how often the lookup asks the device, to observe the cache.
class CountingDevice : public sync::Device
{
public:
    // The base name is never used, because GetTrack is overridden.
    CountingDevice() : Device("unused") {}
    sync::Track* GetTrack(const std::string& name) override
    {
        ++requests;
        // Every request gets the same object, renamed to the most recent name.
        track.name = name;
        return &track;
    }
    bool Update(float) override { return true; }

    int requests = 0;
    sync::Track track{""};
};

class SyncValueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Linear from 0.0 at row 0 to 1.0 at row 10, so row 5 reads 0.5 and row 2.5 reads 0.25.
        device.track.keys = {{0, {0.0f, sync::Linear}}, {10, {1.0f, sync::Step}}};
        sync::SetSyncDevice(&device);
    }
    void TearDown() override { sync::SetSyncDevice(nullptr); }
    CountingDevice device;
};

TEST_F(SyncValueTest, SameNameTextIsLookedUpOnce)
{
    // Static, so the array keeps one address across calls; the cache is keyed by that address.
    static const char name[] = "Exp";
    EXPECT_FLOAT_EQ(GetSyncValue(name, 5.0), 0.5f);
    EXPECT_FLOAT_EQ(GetSyncValue(name, 2.5), 0.25f);
    EXPECT_EQ(device.requests, 1);
    EXPECT_EQ(device.track.name, "Exp");
}

TEST_F(SyncValueTest, EqualTextsAtDifferentAddressesAreSeparateEntries)
{
    static const char first[] = "Exp";
    static const char second[] = "Exp";
    GetSyncValue(first, 0.0);
    GetSyncValue(second, 0.0);
    GetSyncValue(first, 0.0);
    // The two arrays hold equal text but have different addresses, so two requests; the third call
    // hits the cache.
    EXPECT_EQ(device.requests, 2);
}

TEST_F(SyncValueTest, SettingADeviceForgetsTheCachedTracks)
{
    static const char name[] = "Radar";
    GetSyncValue(name, 1.0);
    CountingDevice other;
    other.track.keys = {{0, {7.0f, sync::Step}}};
    // Installing another device must drop cached tracks; otherwise name would still resolve to the
    // first device's track.
    sync::SetSyncDevice(&other);
    EXPECT_EQ(GetSyncValue(name, 1.0), 7.0f);
    EXPECT_EQ(other.requests, 1);
}

TEST(SyncValue, NoDeviceReadsZero)
{
    // This test has no fixture, so it clears any device itself.
    sync::SetSyncDevice(nullptr);
    EXPECT_EQ(GetSyncValue("Exit", 3.0), 0.0f);
}

TEST_F(PlayerDeviceTest, ATrackWithoutAFileReadsZeroThroughTheLookup)
{
    sync::SetSyncDevice(device.get());
    for (double row : {0.0, 10.0, 4000.0})
        EXPECT_EQ(GetSyncValue("NoSuchTrack", row), 0.0f) << row;
    // The literal is one object across loop passes, so three lookups make one track entry.
    EXPECT_EQ(player.tracks.size(), 1u);
    sync::SetSyncDevice(nullptr);
}

} // namespace
