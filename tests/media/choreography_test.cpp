// The choreography: the built track files and camera path, read back with the demo's readers and
// checked for values that keep the picture visible; and the compilers' handling of their sources.
#include "built_media.h"

#include "director/Tracks.h"
#include "tracks/Choreography.h"

#include <sync/Track.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdlib.h>

namespace {

// Whole rows up to this one are checked, and Always also samples the half rows in between, so by
// default it makes 10073 calls to GetValue.
constexpr int kLastRow = 5036; // the demo ends after this row


sync::Track LoadBuiltTrack(const std::string& name)
{
    sync::Track track(name);
    // An EXPECT rather than an ASSERT, so a track that will not load records a failure and the
    // test carries on with the track as LoadTrack left it. For example, "Exp" is read from <run
    // dir>/sync/smsh_Exp.track.
    EXPECT_TRUE(sync::LoadTrack(mediatest::kRunDir + "/sync/smsh_" + name + ".track", track)) << name;
    return track;
}

// Whether the predicate holds at every row (and half row) the demo shows.
bool Always(const sync::Track& track, const std::function<bool(float)>& holds, int first = 0, int last = kLastRow)
{
    // Counting in half steps gives integer loop bounds. With first 4192 and last 4900, step runs
    // from 8384 to 9800 and samples rows 4192, 4192.5, … 4900. The loop stops at the first sample
    // that fails.
    for (int step = first * 2; step <= last * 2; ++step)
        if (!holds(track.GetValue(static_cast<float>(step) * 0.5f))) return false;
    return true;
}

TEST(Choreography, EveryTrackTheDemoReadsHasKeys)
{
    // Each name in Tracks::All must load with at least one key.
    for (const char* name : Tracks::All) EXPECT_FALSE(LoadBuiltTrack(name).keys.empty()) << name;
}

// A track source whose name the demo does not read (a typo, or a track an effect stopped reading)
// would be built and never played.
TEST(Choreography, EveryTrackSourceIsATrackTheDemoReads)
{
    // The names the demo reads, compared below with each source's file name minus its extension,
    // so a source Radar.txt must be named "Radar".
    std::set<std::string> read(std::begin(Tracks::All), std::end(Tracks::All));
    // This is not recursive, but every entry in the folder is checked, including any subfolder.
    for (const auto& source : std::filesystem::directory_iterator(mediatest::kContentDir + "/sync"))
        EXPECT_TRUE(read.count(source.path().stem().string())) << source.path();
}

TEST(Choreography, TrackValuesKeepThePictureVisibleAndAlive)
{
    EXPECT_TRUE(Always(LoadBuiltTrack("Exit"), [](float v) { return v <= 10; })) << "the demo would quit early";
    EXPECT_TRUE(Always(LoadBuiltTrack("Exp"), [](float v) { return v > 0; })) << "exposure 0 is a black picture";
    EXPECT_TRUE(Always(LoadBuiltTrack("Gamma"), [](float v) { return v > 0; }));
    for (const char* comesAndGoes : {"RadialBlur", "Radar"}) {
        sync::Track track = LoadBuiltTrack(comesAndGoes);
        // Always(v > 0) being false means some sampled row has the effect off; the next line needs
        // some sampled row with it on.
        EXPECT_FALSE(Always(track, [](float v) { return v > 0; })) << comesAndGoes << " never goes";
        EXPECT_FALSE(Always(track, [](float v) { return v <= 0; })) << comesAndGoes << " never comes";
    }
    sync::Track radar = LoadBuiltTrack("Radar"), radarSize = LoadBuiltTrack("RadarSize");
    // Whole rows only here. ASSERT ends the test at the first row where Radar is on and RadarSize
    // is exactly zero.
    for (int row = 0; row <= kLastRow; ++row)
        if (radar.GetValue(static_cast<float>(row)) > 0) {
            ASSERT_NE(radarSize.GetValue(static_cast<float>(row)), 0.0f) << row;
        }
    // The scroller must be emitting while it is on screen (above -899) and stop before the end.
    sync::Track scroll = LoadBuiltTrack("FOOO");
    // Checked from row 4192 to row 4900, half rows included.
    EXPECT_TRUE(Always(scroll, [](float v) { return v > -899; }, 4192, 4900));
    EXPECT_LE(scroll.GetValue(kLastRow), -899);
}

// One 64-byte record of the camera file: 4 + 28 + 28 + 4 bytes. All members are 4 bytes wide, so
// the struct has no padding and memcpy fills it directly. Indices 0 to 2 are the position, 3 and 4
// are yaw and pitch, and 6 is the field of view.
struct CameraKey {
    int32_t row;
    std::array<float, 7> outgoing, incoming;
    int32_t interpolation;
};

TEST(Choreography, CameraPathCoversTheDemoWithValidKeysAndCuts)
{
    std::vector<uint8_t> bytes = mediatest::ReadEntry("Data/camera.sync");
    // The header is two int32 values in host byte order: the row count, then the key count.
    ASSERT_GE(bytes.size(), 8u);
    int32_t rowCount, keyCount;
    std::memcpy(&rowCount, bytes.data(), 4);
    std::memcpy(&keyCount, bytes.data() + 4, 4);
    // The size must match exactly, for example 10 keys give 8 + 640 = 648 bytes. Trailing bytes or
    // a short file both fail here, before any record is read.
    ASSERT_EQ(bytes.size(), 8 + 64 * static_cast<size_t>(keyCount));
    EXPECT_GT(rowCount, kLastRow) << "the path must reach the last row the demo shows";
    int cuts = 0;
    // Starting at -1 lets the first key sit on row 0 while the rows must still strictly increase.
    int32_t previous = -1;
    for (int32_t k = 0; k < keyCount; ++k) {
        CameraKey key;
        std::memcpy(&key, bytes.data() + 8 + 64 * k, 64);
        EXPECT_GE(key.row, 0);
        EXPECT_LT(key.row, rowCount);
        EXPECT_GT(key.row, previous);
        previous = key.row;
        EXPECT_GE(key.interpolation, 1);
        EXPECT_LE(key.interpolation, 4);
        EXPECT_GT(key.outgoing[6], 0) << "field of view at row " << key.row;
        // std::array's != compares all seven values, so a key counts as a cut if any one of them
        // differs between its two sets.
        cuts += key.incoming != key.outgoing;
    }
    EXPECT_GE(cuts, 3) << "sections should cut to their subjects";
}

// The camera as the demo moves it: the key before and after the row, interpolated by the earlier
// key's kind (cuts arrive at `incoming` and leave from `outgoing`).
std::array<float, 7> EvaluateCamera(const std::vector<CameraKey>& keys, double row)
{
    // next ends at the first key whose row is after row's whole part. The cast truncates, so 200.5
    // is compared as 200.
    size_t next = 0;
    while (next < keys.size() && keys[next].row <= static_cast<int32_t>(row)) ++next;
    // Before the first key, the camera sits at that key's incoming values.
    if (next == 0) return keys.front().incoming;
    // At or past the last key, the camera holds that key's outgoing values.
    if (next == keys.size()) return keys.back().outgoing;
    const CameraKey& a = keys[next - 1];
    const CameraKey& b = keys[next];
    // The fraction of the way from a to b; keys at rows 100 and 300 give t = 0.5 at row 200.
    double t = (row - a.row) / (b.row - a.row);
    // The spline's outer neighbours. At either end of the path, a or b stands in for the missing
    // key.
    const std::array<float, 7>& p0 = next >= 2 ? keys[next - 2].outgoing : a.outgoing;
    const std::array<float, 7>& p3 = next + 1 < keys.size() ? keys[next + 1].incoming : b.incoming;
    std::array<float, 7> result{};
    for (size_t i = 0; i < 7; ++i) {
        double A = a.outgoing[i], B = b.incoming[i], P0 = p0[i], P3 = p3[i];
        // Kind 1 holds A, 2 is linear, and 3 eases with a cosine: at t = 0.5 it gives 0.5 −
        // 0.5·cos(π/2) = 0.5, the midpoint. Any other value, 4 included, takes the Catmull-Rom
        // form, which gives A at t = 0 and B at t = 1.
        switch (a.interpolation) {
        case 1: result[i] = static_cast<float>(A); break;
        case 2: result[i] = static_cast<float>(A + t * (B - A)); break;
        case 3: result[i] = static_cast<float>(A + (0.5 - 0.5 * std::cos(M_PI * t)) * (B - A)); break;
        default:
            result[i] = static_cast<float>(0.5 * (2 * A + (B - P0) * t + (2 * P0 - 5 * A + 4 * B - P3) * t * t +
                                                  (-P0 + 3 * A - 3 * B + P3) * t * t * t));
        }
    }
    return result;
}

std::vector<CameraKey> BuiltCameraKeys()
{
    // Reads only the key count at bytes 4 to 7 and copies the records as they are.
    std::vector<uint8_t> bytes = mediatest::ReadEntry("Data/camera.sync");
    int32_t keyCount;
    std::memcpy(&keyCount, bytes.data() + 4, 4);
    std::vector<CameraKey> keys(static_cast<size_t>(keyCount));
    std::memcpy(keys.data(), bytes.data() + 8, keys.size() * 64);
    return keys;
}

// The squid's path, as the squid effect computes it.
std::array<double, 3> SquidAt(double x)
{
    // Each coordinate swings around a fixed centre: x = 400 ± 120, since two sines are summed and
    // scaled by 60; y = −55 ± 44; z = 100 ± 20.
    double a = 0.3 * x, b = 0.1 * a, c = a + std::sin(b);
    return {60 * (std::sin(0.1 * c) + std::sin(0.05 * c + 0.3)) + 400,
            22 * (std::cos(0.1 * (a + std::cos(b + 2))) + std::cos(0.1 * (a + std::cos(b + 5)) + 34)) - 55,
            20 * std::sin(0.1 * (a + std::sin(b + 1)) + 0.4) + 100};
}

TEST(Choreography, CameraFramesEachSectionsSubject)
{
    struct Shot {
        double row;
        std::array<double, 3> subject;
        const char* what;
    };
    // Particle pictures are placed by their top-left corner; these are their centres, lifted by the
    // 100 units the particles' world matrix adds.
    const Shot shots[] = {
        {200, {0, 0, 15}, "the wreck"},
        {480, {0, 0, 300}, "the fish above the wreck"},
        {620, {335, 0, 268}, "the title"},
        {1070, {35, -1000, 115}, "the first credit"},
        {1420, {155, -2500, 80}, "the last credit"},
        {1610, {261, -3346, 250}, "the logo"},
        {1850, {0, -4000, 400}, "the giant"},
        {2110, SquidAt(2110), "the squid"},
        {2300, {391, -123, 127}, "the greetings (the one read then: 9)"},
        {2720, SquidAt(2720), "the squid again"},
        {3200, {-85, 52, 55}, "the plant (the middle of what has grown by then)"},
        {3900, {0, 0, 900}, "the jellyfish"},
        {4500, {-206, 132, 150}, "the scroller"},
    };
    std::vector<CameraKey> keys = BuiltCameraKeys();
    for (const Shot& shot : shots) {
        // Shot rows can be fractional, and EvaluateCamera takes a double row.
        std::array<float, 7> camera = EvaluateCamera(keys, shot.row);
        // Forward for yaw and pitch in 0 … 360 and above: yaw 0 along +X, 90 along -Y, pitch up.
        double yaw = std::fmod(camera[3], 360.0) * M_PI / 180, pitch = std::fmod(camera[4], 360.0) * M_PI / 180;
        // With pitch 0, yaw 0 gives (1, 0, 0) and yaw 90 gives (0, −1, 0). The fmod results above
        // keep their sign, which the sines and cosines treat the same as the positive angle.
        std::array<double, 3> forward{std::cos(yaw) * std::cos(pitch), -std::sin(yaw) * std::cos(pitch), std::sin(pitch)};
        std::array<double, 3> toSubject{shot.subject[0] - camera[0], shot.subject[1] - camera[1], shot.subject[2] - camera[2]};
        double distance = std::hypot(toSubject[0], toSubject[1], toSubject[2]);
        // The cosine of the angle between the view axis and the direction to the subject.
        double cosine = (forward[0] * toSubject[0] + forward[1] * toSubject[1] + forward[2] * toSubject[2]) / distance;
        // A 45-degree field of view gives a half angle of 22.5 degrees, so the subject passes when
        // the cosine is above about 0.924.
        double halfView = camera[6] * 0.5 * M_PI / 180; // vertical half angle: inside it on any screen
        EXPECT_GT(cosine, std::cos(halfView)) << shot.what << " at row " << shot.row << " is "
                                              << std::acos(cosine) * 180 / M_PI << " degrees off the view axis";
        EXPECT_LT(distance, 1500) << shot.what << " at row " << shot.row;
    }
}

// The compilers on small sources, their output read back by the demo's track reader.
class CompilerFixture : public testing::Test {
protected:
    // A folder of this test's own: the fixture's tests run as parallel processes.
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "media-source-XXXXXX").string();
        // mkdtemp fills in the X's in place through the writable data(). If it fails, folder stays
        // empty and TearDown removes nothing.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
    std::string Write(const std::string& text)
    {
        // The counter makes each call's file distinct: source_1.txt, source_2.txt, and so on.
        std::string path = (folder / ("source_" + std::to_string(++counter) + ".txt")).string();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a compiler reads it.
        std::ofstream(path) << text;
        return path;
    }
    std::filesystem::path folder;
    int counter = 0;
};

TEST_F(CompilerFixture, TrackSourceRoundTripsThroughTheDemosReader)
{
    // The keys sit at rows 0, 10, 20 and 30. The comment lines and the trailing comment must be
    // skipped.
    std::string source = Write("# comment\n0 0 linear\n10 1 smooth   # trailing comment\n20 5 ramp\n30 -2 step\n");
    std::vector<uint8_t> bytes = media::CompileTrack(source);
    // Called only to get a fresh path; the compiled bytes overwrite the empty file on the next
    // line.
    std::string trackPath = Write("");
    std::ofstream(trackPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    sync::Track track("T");
    ASSERT_TRUE(sync::LoadTrack(trackPath, track));
    ASSERT_EQ(track.keys.size(), 4u);
    EXPECT_FLOAT_EQ(track.GetValue(5), 0.5f);   // linear
    EXPECT_FLOAT_EQ(track.GetValue(15), 3.0f);  // smooth, halfway
    EXPECT_FLOAT_EQ(track.GetValue(25), 3.25f); // ramp: 5 + (-7) × 0.25
    // Row 40 lies past the last key at 30, so the track holds that key's value.
    EXPECT_FLOAT_EQ(track.GetValue(40), -2.0f);
}

TEST_F(CompilerFixture, BadSourcesNameTheirFileAndLine)
{
    struct Case {
        const char* text;
        std::vector<uint8_t> (*compile)(const std::string&);
        const char* message;
    };
    const Case cases[] = {
        {"0 1 linear\n0 2 step\n", media::CompileTrack, ":2: rows must increase"},
        {"0 1 wobbly\n", media::CompileTrack, ":1: unknown interpolation"},
        {"0 one linear\n", media::CompileTrack, ":1: not a number"},
        {"-5 1 step\n", media::CompileTrack, ":1: not a row"},
        {"rows 100\n100 0 0 0 0 0 0 45 linear\n", media::CompileCamera, ":2: row beyond"},
        {"rows 100\n5 0 0 0 -20 0 0 45 linear\n", media::CompileCamera, ":2: write yaw and pitch as 0"},
        {"5 0 0 0 0 0 0 45 linear\n", media::CompileCamera, ":1: expected 'rows <count>'"},
        {"rows 100\n5 0 0 0 0 0 0 45 linear cut 1 2 3\n", media::CompileCamera, ":2: expected"},
        {"rows 100\n5 0 0 0 0 0 0 45 spline\n9 1 1 1 1 1 1 45 linear cut 0 0 0 0 0 0 45\n",
         media::CompileCamera, ":3: a spline"},
        {"rows 100\n9 1 1 1 1 1 1 45 spline cut 0 0 0 0 0 0 45\n", media::CompileCamera, ":2: a spline"},
        {"rows 2000000\n5 0 0 0 0 0 0 45 linear\n", media::CompileCamera,
         ":1: a camera path has at most 1048576 rows"},
        {"# shot one\nrows 4294967295\n", media::CompileCamera, ":2: a camera path has at most"},
        {"rows 100\n5 nan 0 0 0 0 0 45 linear\n", media::CompileCamera, ":2: not a number: nan"},
        {"rows 100\n5 0 0 0 0 0 0 45 linear cut 0 0 inf 0 0 0 45\n", media::CompileCamera,
         ":2: not a number: inf"},
        {"rows 100\n5 0 0 1e39 0 0 0 45 linear\n", media::CompileCamera, ":2: not a number: 1e39"},
    };
    // A case passes when the message contains the source's path directly followed by ":line:
    // text", for example path + ":2: rows must increase". Only std::runtime_error is caught, so
    // any other exception ends the test.
    for (const Case& c : cases) {
        std::string path = Write(c.text);
        try {
            c.compile(path);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path + c.message), std::string::npos) << error.what();
        }
    }
}

TEST_F(CompilerFixture, CameraCutKeepsBothValueSets)
{
    std::string source = Write("rows 64\n0 1 2 3 4 5 6 45 smooth\n32 10 20 30 40 50 60 50 smooth cut 7 8 9 10 11 12 13\n");
    std::vector<uint8_t> bytes = media::CompileCamera(source);
    // A header of 8 bytes plus two 64-byte records gives 136 bytes.
    ASSERT_EQ(bytes.size(), 8u + 2 * 64);
    CameraKey second;
    std::memcpy(&second, bytes.data() + 8 + 64, 64);
    EXPECT_EQ(second.row, 32);
    // The values before "cut", field of view 50 included, go to outgoing; the seven after it go to
    // incoming.
    EXPECT_EQ(second.outgoing, (std::array<float, 7>{10, 20, 30, 40, 50, 60, 50}));
    EXPECT_EQ(second.incoming, (std::array<float, 7>{7, 8, 9, 10, 11, 12, 13}));
    // "smooth" is written as 3, the kind EvaluateCamera eases with a cosine.
    EXPECT_EQ(second.interpolation, 3);
}

} // namespace
