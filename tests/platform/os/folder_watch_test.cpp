// The folder watch on a scratch folder: written and deleted files, a save through a temporary file,
// and what the watch itself missed said in words.
#include "os/FolderWatch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

class FolderWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/saltmarsh-watch.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        root = folder;
        fs::create_directory(root / "sync");
        Write("sync/Exp.txt");
    }

    void TearDown() override
    {
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }

    void Write(const std::string& file) { std::ofstream(root / file) << "0 1 step\n"; }

    fs::path root;
};

TEST_F(FolderWatchTest, DeletedFilesAreToldApartFromSavedOnes)
{
    os::FolderWatch watch(root.string());
    fs::remove(root / "sync/Exp.txt");
    Write("sync/Gamma.txt");
    os::FolderChanges changes = watch.TakeChanges();
    EXPECT_EQ(changes.written, (Paths{"sync/Gamma.txt"}));
    EXPECT_EQ(changes.deleted, (Paths{"sync/Exp.txt"}));
    EXPECT_TRUE(changes.problems.empty());

    // An editor that saves by writing a temporary file and moving it over the old one.
    Write("sync/Gamma.txt.tmp");
    fs::rename(root / "sync/Gamma.txt.tmp", root / "sync/Gamma.txt");
    changes = watch.TakeChanges();
    EXPECT_EQ(changes.written, (Paths{"sync/Gamma.txt"}));
    EXPECT_EQ(changes.deleted, (Paths{"sync/Gamma.txt.tmp"})) << "the temporary file is gone, the saved one not";
}

TEST_F(FolderWatchTest, AFullEventQueueIsSaid)
{
    os::FolderWatch watch(root.string());
    int queue = 16384;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queue;
    // Each new file is two events: made, then closed after writing.
    for (int i = 0; i <= queue / 2 + 1; ++i)
        Write("sync/" + std::to_string(i) + ".txt");
    const os::FolderChanges changes = watch.TakeChanges();
    ASSERT_EQ(changes.problems.size(), 1u);
    EXPECT_NE(changes.problems[0].find("some were missed"), std::string::npos) << changes.problems[0];
    EXPECT_TRUE(watch.TakeChanges().problems.empty()) << "said once";
}

TEST_F(FolderWatchTest, AFolderThatCannotBeWatchedIsSaid)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may watch any folder";
    fs::create_directory(root / "closed");
    fs::permissions(root / "closed", fs::perms::none);
    os::FolderWatch watch(root.string());
    const os::FolderChanges changes = watch.TakeChanges();
    ASSERT_EQ(changes.problems.size(), 1u);
    EXPECT_NE(changes.problems[0].find("cannot watch " + (root / "closed").string()), std::string::npos)
        << changes.problems[0];
}

} // namespace
