// The builder's promise: the same sources give the same bytes on every build.
#include "built_media.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Reads the whole file into memory as raw bytes, in binary mode so that no line endings are
// changed before the two builds are compared.
std::vector<char> Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the media builder three times into out, for the archive, the sync tracks and the launcher
// art; a non-zero exit ends only this helper, and the failure message names the arguments that
// failed.
void Build(const fs::path& out)
{
    const std::string program = MEDIABUILD_PROGRAM;
    for (const std::string& args : {"archive " + mediatest::kContentDir + " " + (out / "deepwell.ffs").string(),
                                    "tracks " + mediatest::kContentDir + " " + (out / "sync").string(),
                                    "launcher-art " + (out / "art").string()})
        ASSERT_EQ(std::system((program + " " + args).c_str()), 0) << args;
}

TEST(Reproducible, TwoBuildsGiveIdenticalBytes)
{
    // The process id in the directory name keeps concurrent runs apart, and remove_all clears
    // whatever an earlier run left behind.
    fs::path root = fs::temp_directory_path() / ("media_repro_" + std::to_string(::getpid()));
    fs::remove_all(root);
    Build(root / "first");
    Build(root / "second");
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "first")) {
        if (!entry.is_regular_file()) continue;
        // Each file of the first build is paired with the file at the same relative path in the
        // second; a file missing there reads as empty and fails the comparison.
        fs::path other = root / "second" / fs::relative(entry.path(), root / "first");
        EXPECT_EQ(Bytes(entry.path()), Bytes(other)) << entry.path();
        ++compared;
    }
    EXPECT_GT(compared, 20); // the archive, every track and the launcher art
    fs::remove_all(root);
}

} // namespace
