// The zip file system over archives written by minizip's writer.
#include "test_files.h"
#include "thrown.h"

#include <Vesk/Exception.h>
#include <Vesk/Managed.h>
#include <Vesk/PsgScene.h>
#include <Vesk/ZipFileSystem.h>

#include <gtest/gtest.h>

#include <filesystem>

using testfiles::Bytes;
using testfiles::ToBytes;

namespace
{

class ZipFileSystemTest : public ::testing::Test
{
protected:
    Vesk::String Archive(const std::vector<testfiles::ZipEntry>& entries)
    {
        std::string path = dir / "media.ffs";
        testfiles::WriteZip(path, entries);
        return path.c_str();
    }

    static Bytes ReadWhole(Vesk::FileSystem& files, const char* name)
    {
        Vesk::Managed<Vesk::Stream> stream(files.OpenFile(name));
        Bytes bytes(stream->GetLength());
        EXPECT_EQ(stream->GetLength(), stream->Read(bytes.data(), 1, stream->GetLength()));
        return bytes;
    }

    // Zip failures name no source or line.
    template <class Action> static std::string MessageOf(Action action)
    {
        std::optional<Vesk::Exception> e = Thrown(action);
        if (!e)
            return "(no exception)";
        EXPECT_STREQ("<unknown>", e->source.CStr());
        EXPECT_EQ(0, e->line);
        return e->message.CStr();
    }

    testfiles::TempDir dir;
};

Bytes Pattern(int size)
{
    Bytes bytes(size);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((i * 7) ^ (i >> 3));
    return bytes;
}

} // namespace

TEST_F(ZipFileSystemTest, ReadsStoredDeflatedAndEmptyEntries)
{
    Bytes big = Pattern(100000);
    Vesk::ZipFileSystem files(Archive({
        {"Shaders/sky.fx", ToBytes("float4 psMain() : SV_Target { return 0; }"), false},
        {"Data/big.bin", big, true},
        {"Data/empty.txt", {}, true},
    }));
    EXPECT_EQ(ToBytes("float4 psMain() : SV_Target { return 0; }"), ReadWhole(files, "Shaders/sky.fx"));
    EXPECT_EQ(big, ReadWhole(files, "Data/big.bin"));

    Vesk::Managed<Vesk::Stream> empty(files.OpenFile("Data/empty.txt"));
    char byte;
    EXPECT_EQ(0, empty->GetLength());
    EXPECT_EQ(0, empty->Read(&byte, 1, 1));
    EXPECT_EQ(1, empty->refCount);

    // Listed in the archive's order, and an open entry stays readable after a listing.
    const Vesk::Array<Vesk::String> names = files.EntryNames();
    ASSERT_EQ(3, names.Count());
    EXPECT_STREQ("Shaders/sky.fx", names[0].CStr());
    EXPECT_STREQ("Data/big.bin", names[1].CStr());
    EXPECT_STREQ("Data/empty.txt", names[2].CStr());
    EXPECT_EQ(big, ReadWhole(files, "Data/big.bin"));
}

TEST_F(ZipFileSystemTest, NamesMatchWithoutRegardToCaseButSlashesMatter)
{
    Vesk::ZipFileSystem files(Archive({{"data/foo.png", ToBytes("png bytes")}}));
    EXPECT_EQ(ToBytes("png bytes"), ReadWhole(files, "Data/Foo.PNG"));
    EXPECT_EQ("Couldn't locate file in zip-archive: Data\\foo.png",
              MessageOf([&] { files.OpenFile("Data\\foo.png"); }));
    EXPECT_EQ("Couldn't locate file in zip-archive: Data/bar.png",
              MessageOf([&] { files.OpenFile("Data/bar.png"); }));

    // Of two names that differ in case only, the first listed is the one opened.
    Vesk::ZipFileSystem twins(Archive({{"Data/A.txt", ToBytes("first")}, {"data/a.txt", ToBytes("second")}}));
    EXPECT_EQ(ToBytes("first"), ReadWhole(twins, "data/a.txt"));
}

TEST_F(ZipFileSystemTest, OnlyReadModeIsAccepted)
{
    Vesk::ZipFileSystem files(Archive({{"a.txt", ToBytes("a")}}));
    EXPECT_EQ("ZipFileSystem::OpenFile: Invalid FileMode; this FileSystem is Read-Only",
              MessageOf([&] { files.OpenFile("missing.txt", static_cast<Vesk::FileMode>(1)); }));
}

TEST_F(ZipFileSystemTest, ArchivesThatCannotBeOpened)
{
    std::string missing = dir / "deepwell.ffs";
    EXPECT_EQ("Could not open Zip-archive: " + missing,
              MessageOf([&] { Vesk::ZipFileSystem files(missing.c_str()); }));
    EXPECT_EQ("Could not open Zip-archive: ", MessageOf([&] { Vesk::ZipFileSystem files(""); }));

    // Cut off before the central directory, the archive is no archive at all.
    std::string path = Archive({{"Data/big.bin", Pattern(5000)}}).CStr();
    Bytes whole = testfiles::ReadFile(path);
    whole.resize(whole.size() / 2);
    testfiles::WriteFile(path, whole);
    EXPECT_EQ("Could not open Zip-archive: " + path,
              MessageOf([&] { Vesk::ZipFileSystem files(path.c_str()); }));
}

TEST_F(ZipFileSystemTest, DamagedEntriesAreRefused)
{
    Bytes data = Pattern(3000);
    Vesk::ZipFileSystem files(Archive({
        {"wrong-crc.bin", data, false, std::nullopt, 0x12345678ul},
        {"longer-than-stored.bin", data, false, 3001ul, std::nullopt},
        {"absurd-size.bin", data, false, 0x7FFFFFF0ul, std::nullopt},
    }));
    EXPECT_EQ("Couldn't close file in zip-archive: wrong-crc.bin",
              MessageOf([&] { files.OpenFile("wrong-crc.bin"); }));
    EXPECT_EQ("Couldn't read in from zip-archive: longer-than-stored.bin",
              MessageOf([&] { files.OpenFile("longer-than-stored.bin"); }));
    EXPECT_EQ("Couldn't read in from zip-archive: absurd-size.bin",
              MessageOf([&] { files.OpenFile("absurd-size.bin"); }));
}

// A look at the start of an entry inflates only that much: it succeeds even where reading on would
// fail (a checksum over the whole entry that does not match).
TEST_F(ZipFileSystemTest, TheStartOfAnEntryIsReadWithoutTheRest)
{
    Bytes data = Pattern(100000);
    Vesk::ZipFileSystem files(Archive({
        {"Data/big.bin", data, true},
        {"wrong-crc.bin", data, false, std::nullopt, 0x12345678ul},
        {"short.txt", ToBytes("abc")},
    }));
    for (const char* name : {"Data/big.bin", "wrong-crc.bin"})
    {
        Vesk::Managed<Vesk::Stream> start(files.OpenFileStart(name, 10));
        Bytes bytes(10);
        EXPECT_EQ(10, start->GetLength()) << name;
        EXPECT_EQ(10, start->Read(bytes.data(), 1, 10)) << name;
        EXPECT_EQ(Bytes(data.begin(), data.begin() + 10), bytes) << name;
    }
    Vesk::Managed<Vesk::Stream> whole(files.OpenFileStart("short.txt", 10));
    EXPECT_EQ(3, whole->GetLength());
    EXPECT_EQ("Couldn't locate file in zip-archive: missing.bin",
              MessageOf([&] { files.OpenFileStart("missing.bin", 10); }));
    EXPECT_EQ(ToBytes("abc"), ReadWhole(files, "short.txt")) << "the archive is still usable";
}

// An entry of zeros in place of a model is refused by its first bytes: the rest, which may be
// gigabytes, is never read in (here, reading it would fail its checksum first).
TEST_F(ZipFileSystemTest, AModelFileIsRefusedByItsHeaderBeforeItIsReadInWhole)
{
    Bytes psg = ToBytes(std::string("PSG\0\1Scene", 10) + std::string(12, '\0'));
    Vesk::ZipFileSystem files(Archive({
        {"Data/zeros.psg", Bytes(1 << 20, 0), false, std::nullopt, 0x12345678ul},
        {"Data/empty.psg", psg},
    }));
    std::optional<Vesk::Exception> e = Thrown([&] { Vesk::ReadPsgFile(files, "Data/zeros.psg"); });
    ASSERT_TRUE(e);
    EXPECT_STREQ("Invalid Psg File", e->message.CStr());
    EXPECT_EQ(80, e->line);
    Vesk::Managed<Vesk::PsgScene> empty(Vesk::ReadPsgFile(files, "Data/empty.psg"));
    EXPECT_EQ(0, empty->meshes.Count());
}

TEST_F(ZipFileSystemTest, CorruptDeflatedDataIsRefusedAndTheArchiveStaysUsable)
{
    std::string path = Archive({{"a.bin", Pattern(20000)}, {"b.txt", ToBytes("still fine")}}).CStr();
    Bytes whole = testfiles::ReadFile(path);
    // Damage the middle of the first entry's compressed data (it follows a 30-byte header and name).
    for (size_t i = 200; i < 260; ++i)
        whole[i] ^= 0x5A;
    testfiles::WriteFile(path, whole);

    Vesk::ZipFileSystem files(path.c_str());
    std::string message = MessageOf([&] { files.OpenFile("a.bin"); });
    EXPECT_TRUE(message == "Couldn't read in from zip-archive: a.bin" ||
                message == "Couldn't close file in zip-archive: a.bin")
        << message;
    EXPECT_EQ(ToBytes("still fine"), ReadWhole(files, "b.txt"));
}

// Written by Python's zipfile (fixtures/make_other_methods_zip.py): minizip cannot decode bzip2 or
// LZMA, and must not hand back their compressed bytes as the entry.
TEST_F(ZipFileSystemTest, EntriesOfOtherCompressionMethodsAreRefused)
{
    Vesk::ZipFileSystem files(SALTMARSH_VESK_FIXTURES "/other_methods.zip");
    EXPECT_EQ(ToBytes("float4 psMain() : SV_Target { return 0; }\n"), ReadWhole(files, "stored.txt"));
    EXPECT_EQ(20000u, ReadWhole(files, "deflated.bin").size());
    for (const char* name : {"bzip2-small.txt", "bzip2-big.bin", "lzma-small.txt", "lzma-big.bin"})
        EXPECT_EQ(std::string("Couldn't open file in zip-archive: ") + name,
                  MessageOf([&] { files.OpenFile(name); }));
    EXPECT_EQ(ToBytes("float4 psMain() : SV_Target { return 0; }\n"), ReadWhole(files, "stored.txt"));
}
