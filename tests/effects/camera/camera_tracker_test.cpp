/*
 * Tests Demo::CameraTracker, built from a byte stream that holds an int32 row count, an int32 key
 * count and then 64-byte records, each an int32 row followed by a 60-byte Key. CameraFile writes
 * such bytes from chained Key calls, optionally cut short, wraps them in a Vesk::Buffer and
 * stream, and constructs the tracker. Evaluate(row) returns seven values, which the tests fill
 * with one number so that all components can be checked together. The cases cover interpolation
 * kinds, cuts, clamping and broken files.
 */
#include "effects/camera/CameraTracker.h"

#include <Vesk/Buffer.h>
#include <Vesk/BufferStream.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using Demo::CameraTracker;
using Values = CameraTracker::Values;

struct Record
{
    std::int32_t row;
    CameraTracker::Key key;
};

// A camera file as the media builder writes it: row count, key count, then the records.
class CameraFile
{
public:
    explicit CameraFile(std::int32_t rowCount) : rowCount(rowCount) {}

    // Every component of the key's outgoing values gets value; incoming gets cutTo, or value when
    // cutTo is NaN, so a key jumps only when a cut is asked for. The kind numbers the tests use
    // are 1 step, 2 linear, 3 smooth, 4 spline; other numbers step.
    CameraFile& Key(std::int32_t row, std::int32_t kind, float value, float cutTo = NAN)
    {
        CameraTracker::Key key;
        key.outgoing.fill(value);
        key.incoming.fill(std::isnan(cutTo) ? value : cutTo);
        key.interpolation = kind;
        records.push_back({row, key});
        return *this;
    }

    // Loads the file, cut to `length` bytes when given.
    CameraTracker Load(int length = -1) const
    {
        // An 8-byte header plus 64 bytes per record: two records make 136 bytes.
        std::vector<unsigned char> bytes(8 + records.size() * 64);
        const std::int32_t keyCount = std::int32_t(records.size());
        std::memcpy(bytes.data(), &rowCount, 4);
        std::memcpy(bytes.data() + 4, &keyCount, 4);
        for (size_t i = 0; i < records.size(); ++i)
        {
            std::memcpy(bytes.data() + 8 + i * 64, &records[i].row, 4);
            std::memcpy(bytes.data() + 12 + i * 64, &records[i].key, 60);
        }
        // A length below the full size cuts the file part way, for the broken-file cases.
        if (length >= 0)
            bytes.resize(length);
        auto* buffer = new Vesk::Buffer(int(bytes.size()));
        // An empty vector may give a null data pointer, which memcpy must not get even for zero
        // bytes.
        if (!bytes.empty())
            std::memcpy(buffer->data, bytes.data(), bytes.size());
        Vesk::BufferStream stream(buffer);
        return CameraTracker(stream);
    }

private:
    std::int32_t rowCount;
    std::vector<Record> records;
};

Values All(float v)
{
    Values values;
    values.fill(v);
    return values;
}

void ExpectValues(const Values& actual, float expected, float tolerance = 1e-5f)
{
    for (int c = 0; c < 7; ++c)
        EXPECT_NEAR(actual[c], expected, tolerance) << "component " << c;
}

TEST(CameraTracker, OneKeyHoldsItsValuesOnBothSides)
{
    // Before the only key its incoming values hold, and from its row on its outgoing ones.
    const CameraTracker camera = CameraFile(1000).Key(100, 2, 5.0f, 1.0f).Load();
    EXPECT_EQ(camera.Evaluate(0), All(1.0f)) << "before the key: incoming";
    EXPECT_EQ(camera.Evaluate(99.9), All(1.0f));
    EXPECT_EQ(camera.Evaluate(100), All(5.0f)) << "from the key on: outgoing";
    EXPECT_EQ(camera.Evaluate(999), All(5.0f));
}

TEST(CameraTracker, InterpolatesBetweenTwoKeys)
{
    struct Case
    {
        const char* name;
        int kind;
        double row;
        float expected; // from 0 at row 100 to 100 at row 200
    };
    // Each segment takes its kind from the key at its start; the second key is always linear. For
    // smooth at row 125, t = 0.25 gives 0.5 - 0.5 cos(pi/4), about 0.146, so 14.6.
    const Case cases[] = {
        {"step holds the start", 1, 150, 0.0f},
        {"linear", 2, 150.5, 50.5f},
        {"smooth midpoint", 3, 150, 50.0f},
        {"smooth quarter", 3, 125, 100 * (1 - (0.5f * std::cos(3.14159265f / 4) + 0.5f))},
        {"spline with two keys", 4, 150, 50.0f},
        {"the key's own row starts its segment", 2, 100, 0.0f},
        {"unknown kinds step", 9, 150, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectValues(CameraFile(1000).Key(100, c.kind, 0).Key(200, 2, 100).Load().Evaluate(c.row), c.expected,
                     1e-4f);
    }
}

TEST(CameraTracker, SplineUsesTheNeighbouringKeys)
{
    // Keys on a straight line at even spacing: Catmull-Rom reproduces the line.
    const CameraTracker camera =
        CameraFile(1000).Key(0, 4, 0).Key(100, 4, 10).Key(200, 4, 20).Key(300, 4, 30).Load();
    // The points are evenly spaced and collinear, so rows 150 and 125 read 15 and 12.5, exactly as
    // a straight line would.
    ExpectValues(camera.Evaluate(150), 15.0f, 1e-4f);
    ExpectValues(camera.Evaluate(125), 12.5f, 1e-4f);
}

TEST(CameraTracker, CutsJumpAtTheirRow)
{
    // Approaching row 200 the value runs linearly towards the incoming 10 (9.999 at 199.99); at
    // 200 it is the outgoing 50.
    const CameraTracker camera = CameraFile(1000).Key(100, 2, 0).Key(200, 2, 50, 10).Load();
    ExpectValues(camera.Evaluate(199.99), 10.0f, 1e-2f);
    ExpectValues(camera.Evaluate(200), 50.0f);
}

TEST(CameraTracker, RowsOutsideThePathAreClamped)
{
    // Rows before the first key, and NaN, read its incoming 7; rows at or past the row count read
    // the last outgoing 100.
    const CameraTracker camera = CameraFile(300).Key(100, 2, 0, 7).Key(200, 2, 100).Load();
    EXPECT_EQ(camera.RowCount(), 300);
    EXPECT_EQ(camera.Evaluate(-5), All(7.0f));
    EXPECT_EQ(camera.Evaluate(300), All(100.0f));
    EXPECT_EQ(camera.Evaluate(1e12), All(100.0f));
    EXPECT_EQ(camera.Evaluate(NAN), All(7.0f));
}

TEST(CameraTracker, BrokenFilesKeepWhatWasRead)
{
    struct Case
    {
        const char* name;
        CameraFile file;
        int length;
        int rows;
        double row;
        float expected;
    };
    // A length of -1 keeps the whole file. For 8 + 64 + 30 bytes the second record is cut after 30
    // bytes and dropped, so row 300 still reads the first key's 4. A bad row count falls back to
    // kDefaultRows with no keys, reading 0. A NaN or infinite record drops itself and every later
    // key, so rows past it keep the last good value.
    const Case cases[] = {
        {"record rows outside the path are skipped",
         CameraFile(150).Key(-3, 2, 9).Key(100, 2, 4).Key(150, 2, 9), -1, 150, 149, 4},
        {"a short record is dropped", CameraFile(500).Key(100, 2, 4).Key(200, 2, 9), 8 + 64 + 30, 500, 300,
         4},
        {"an empty file leaves the empty default path", CameraFile(500), 0, CameraTracker::kDefaultRows, 50,
         0},
        {"a negative row count is refused", CameraFile(-1).Key(1, 2, 5), -1, CameraTracker::kDefaultRows, 50,
         0},
        {"a huge row count is refused", CameraFile(1 << 30).Key(1, 2, 5), -1, CameraTracker::kDefaultRows, 50,
         0},
        {"a record with a NaN ends the path before it",
         CameraFile(500).Key(100, 2, 4).Key(200, 2, NAN).Key(300, 2, 8), -1, 500, 250, 4},
        {"a record arriving at infinity ends the path before it",
         CameraFile(500).Key(100, 2, 4).Key(200, 2, 1, INFINITY), -1, 500, 150, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CameraTracker camera = c.file.Load(c.length);
        EXPECT_EQ(camera.RowCount(), c.rows);
        EXPECT_EQ(camera.Evaluate(c.row), All(c.expected));
    }
}

// With no keys at all, every component reads 0.
TEST(CameraTracker, NoKeysGiveZeros) { EXPECT_EQ(CameraFile(100).Load().Evaluate(50), All(0.0f)); }
} // namespace
