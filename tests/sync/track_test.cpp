/*
 * Tests how sync::Track evaluates its keys and how sync::LoadTrack reads track files. Keys are
 * held by row; GetValue finds the segment around a row, takes its kind from the key that starts
 * the segment, and holds the first or last key's value outside the keyed range. LoadTrack reads
 * the layout TrackBytes writes, and the LoadTrack fixture writes each test's file into a fresh
 * temporary directory.
 */
#include "track_file.h"

#include <sync/Track.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

sync::Track MakeTrack(std::initializer_list<std::pair<const uint32_t, sync::TrackKey>> keys)
{
    sync::Track track("test");
    // Replaces the track's keys wholesale.
    track.keys = keys;
    return track;
}

TEST(Track, EmptyTrackIsZeroEverywhere)
{
    sync::Track track("empty");
    // Rows run up to 1e9 to show no key means zero at any distance.
    for (float row : {0.0f, 0.5f, 10.0f, 1e9f})
        EXPECT_EQ(track.GetValue(row), 0.0f) << row;
}

TEST(Track, OneKeyIsFlatBeforeAndAfter)
{
    sync::Track track = MakeTrack({{100, {3.5f, sync::Linear}}});
    for (float row : {0.0f, 99.9f, 100.0f, 100.5f, 5000.0f})
        EXPECT_EQ(track.GetValue(row), 3.5f) << row;
}

struct Case
{
    // Signed, so unknown kinds such as 7 and -1 can be listed too.
    int32_t type;
    float start, end; // keys at rows 10 and 20
    float row;
    float expected;
};

TEST(Track, InterpolationKinds)
{
    // Worked values for keys at rows 10 and 20: linear at 15 is t = 0.5; smooth at 12.5 is
    // 0.1464466, which matches (1 - cos(pi * 0.25)) / 2; ramp at 15 is t squared, 0.25, and from 4
    // to 2 gives 4 + (2 - 4) * 0.25 = 3.5; step holds the start until row 20; unknown kinds behave
    // like step.
    const Case cases[] = {
        {sync::Linear, 0, 1, 15.0f, 0.5f},
        {sync::Linear, 0, 1, 19.999f, 0.9999f},
        {sync::Linear, 0, 1, 20.0f, 1.0f},
        {sync::Linear, 0, 1, 25.0f, 1.0f},
        {sync::Linear, 0, 1, 5.0f, 0.0f},
        {sync::Smooth, 0, 1, 15.0f, 0.5f},
        {sync::Smooth, 0, 1, 12.5f, 0.1464466f},
        {sync::Ramp, 0, 1, 15.0f, 0.25f},
        {sync::Ramp, 4, 2, 15.0f, 3.5f},
        {sync::Step, 2, 5, 10.0f, 2.0f},
        {sync::Step, 2, 5, 19.99f, 2.0f},
        {sync::Step, 2, 5, 20.0f, 5.0f},
        {7, 2, 5, 15.0f, 2.0f},
        {-1, 2, 5, 15.0f, 2.0f},
    };
    for (const Case& c : cases)
    {
        // The end key is always Step, so only the start key's kind shapes the segment.
        sync::Track track = MakeTrack({{10, {c.start, c.type}}, {20, {c.end, sync::Step}}});
        EXPECT_NEAR(track.GetValue(c.row), c.expected, 1e-6f) << "type " << c.type << " at row " << c.row;
    }
}

TEST(Track, EveryKindReturnsTheKeyValueAtItsOwnRow)
{
    for (int32_t type : {sync::Step, sync::Linear, sync::Smooth, sync::Ramp})
    {
        sync::Track track =
            MakeTrack({{0, {1.0f, sync::Step}}, {10, {2.0f, type}}, {30, {9.0f, sync::Step}}});
        // At its own row a key gives its exact value, whatever its kind.
        EXPECT_EQ(track.GetValue(10.0f), 2.0f) << type;
    }
}

TEST(Track, TheStartKeyChoosesTheSegmentKind)
{
    // The ramp belongs to the segment after row 10; the step key at 20 only ends it.
    sync::Track track =
        MakeTrack({{0, {0.0f, sync::Step}}, {10, {0.0f, sync::Ramp}}, {20, {1.0f, sync::Step}}});
    // Row 5 is in the step segment from row 0, which holds 0.
    EXPECT_EQ(track.GetValue(5.0f), 0.0f);
    // Ramp at t = 0.5 gives 0.25.
    EXPECT_NEAR(track.GetValue(15.0f), 0.25f, 1e-6f);
}

TEST(Track, RowsBeyondTheUnsignedRangeStayFlat)
{
    sync::Track track = MakeTrack({{0, {1.0f, sync::Linear}}, {UINT32_MAX, {2.0f, sync::Step}}});
    // Rows past the last key, even past the range of an unsigned row, hold the last value;
    // negative rows hold the first.
    EXPECT_EQ(track.GetValue(1e12f), 2.0f);
    EXPECT_EQ(track.GetValue(-5.0f), 1.0f);
}

// A step holds its key's value as it is, whatever the next key holds: an infinite "Exit" key
// still ends the demo.
TEST(Track, StepKeysReturnTheirValueWithoutArithmetic)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float start, end;
        int32_t type;
    } cases[] = {{inf, 0.0f, sync::Step}, {-inf, 5.0f, sync::Step}, {inf, inf, sync::Step}, {inf, 1.0f, 9}};
    for (const auto& c : cases)
    {
        sync::Track track = MakeTrack({{0, {c.start, c.type}}, {10, {c.end, sync::Step}}});
        for (float row : {0.0f, 0.5f, 9.99f})
            EXPECT_EQ(track.GetValue(row), c.start)
                << "key " << c.start << " of kind " << c.type << " at row " << row;
    }
}

class LoadTrackTest : public ::testing::Test
{
protected:
    std::string Write(const std::string& bytes)
    {
        // Every Write in a test overwrites the same file.
        std::string path = (dir.path / "t.track").string();
        WriteFile(path, bytes);
        return path;
    }
    TempDir dir;
    sync::Track track{"t"};
};

TEST_F(LoadTrackTest, ReadsRowsValuesAndSignedTypes)
{
    ASSERT_TRUE(
        sync::LoadTrack(Write(TrackBytes({{40, 1.0f, 0}, {0, -2.5f, 2}, {3000000000u, 7.0f, -3}})), track));
    ASSERT_EQ(track.keys.size(), 3u);
    // keys[0] comes from the file's second record.
    EXPECT_EQ(track.keys[0].value, -2.5f);
    EXPECT_EQ(track.keys[0].type, sync::Smooth);
    EXPECT_EQ(track.keys[40].value, 1.0f);
    EXPECT_EQ(track.keys[3000000000u].type, -3);
    EXPECT_EQ(track.keys[3000000000u].value, 7.0f);
}

TEST_F(LoadTrackTest, LaterKeyAtTheSameRowWins)
{
    // Two records at row 5: the later one replaces the earlier.
    ASSERT_TRUE(sync::LoadTrack(Write(TrackBytes({{5, 1.0f, 1}, {5, 2.0f, 3}})), track));
    ASSERT_EQ(track.keys.size(), 1u);
    EXPECT_EQ(track.keys[5].value, 2.0f);
    EXPECT_EQ(track.keys[5].type, sync::Ramp);
}

TEST_F(LoadTrackTest, ZeroCountOrEmptyFileGivesEmptyTrack)
{
    // An encoded zero count, an empty file, and two bytes, too few for the four-byte count; each
    // loads as success with no keys.
    for (const std::string& bytes : {TrackBytes({}), std::string(), std::string("\x01\x00", 2)})
    {
        EXPECT_TRUE(sync::LoadTrack(Write(bytes), track)) << bytes.size();
        EXPECT_TRUE(track.keys.empty()) << bytes.size();
    }
}

TEST_F(LoadTrackTest, FileShorterThanItsCountKeepsTheWholeKeys)
{
    // The count announces 0xffffffff keys. Three 9-byte keys plus the 4-byte count make 31 bytes;
    // cutting 4 leaves 27, that is the count, two whole keys and 5 bytes of the third, so two keys
    // load.
    std::string bytes = TrackBytes({{1, 1.0f, 0}, {2, 2.0f, 0}, {3, 3.0f, 0}}, 0xffffffff);
    bytes.resize(bytes.size() - 4); // cut into the third key
    ASSERT_TRUE(sync::LoadTrack(Write(bytes), track));
    ASSERT_EQ(track.keys.size(), 2u);
    EXPECT_EQ(track.keys[2].value, 2.0f);
}

TEST_F(LoadTrackTest, MissingFileLeavesTheTrackAsItWas)
{
    // The failed load must return false and leave this key in place.
    track.keys[3] = {4.0f, sync::Linear};
    EXPECT_FALSE(sync::LoadTrack((dir.path / "absent.track").string(), track));
    ASSERT_EQ(track.keys.size(), 1u);
    EXPECT_EQ(track.keys[3].value, 4.0f);
}

} // namespace
