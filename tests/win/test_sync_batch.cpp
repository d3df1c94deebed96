// A batch of atomic writes sharing one sync: each file still appears whole under its name at once (through a
// temporary file and a rename), the batch's last file appears only after the batch is synced, and failures keep
// the old file as without a batch.
#include <algorithm>

#include <gtest/gtest.h>

#include "dovo/win/paths.hpp"
#include "scratch.hpp"

namespace {

using namespace dovo::win;
using dovo::test_support::EntryNames;
using dovo::test_support::ReadAll;
using dovo::test_support::ScratchFolder;
using dovo::test_support::WriteAll;
namespace fs = std::filesystem;

TEST(SyncBatch, FilesOfABatchAreWholeAtOnceAndTheLastOneSyncsThem) {
    ScratchFolder dir;
    const fs::path pictures = dir.path() / "pictures";
    fs::create_directories(pictures);
    WriteAll(pictures / "A.jpg", "old A");
    {
        ScopedSyncBatch batch;
        for (const char* name : {"A.jpg", "B.jpg", "C.jpg"}) {
            ASSERT_TRUE(WriteFileAtomic((pictures / name).string(), std::string("new ") + name));
            EXPECT_EQ(ReadAll(pictures / name), std::string("new ") + name);  // whole at once, no temporary left
        }
        EXPECT_TRUE(WriteFileAtomicSyncingBatch((pictures / "catalogue.xml").string(), "<catalogue/>"));
        EXPECT_TRUE(batch.Sync());  // nothing left to sync: still fine
    }
    EXPECT_EQ(EntryNames(pictures), (std::vector<std::string>{"A.jpg", "B.jpg", "C.jpg", "catalogue.xml"}));
    EXPECT_EQ(ReadAll(pictures / "catalogue.xml"), "<catalogue/>");
}

TEST(SyncBatch, WithoutABatchTheLastFileIsAnAtomicWrite) {
    ScratchFolder dir;
    const std::string path = (dir.path() / "catalogue.xml").string();
    EXPECT_TRUE(WriteFileAtomicSyncingBatch(path, "one"));
    EXPECT_EQ(ReadAll(path), "one");
    EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{"catalogue.xml"});
}

TEST(SyncBatch, AFailedWriteInABatchLeavesWhatWasThere) {
    // A folder where a picture should go, and a folder where the catalogue should go: neither is replaced.
    ScratchFolder dir;
    fs::create_directories(dir.path() / "P.jpg" / "keep");
    fs::create_directories(dir.path() / "catalogue.xml");
    {
        ScopedSyncBatch outer;
        ScopedSyncBatch inner;  // batches nest: the inner one serves
        EXPECT_FALSE(WriteFileAtomic((dir.path() / "P.jpg").string(), "new"));
        EXPECT_TRUE(WriteFileAtomic((dir.path() / "Q.jpg").string(), "q"));
        EXPECT_FALSE(WriteFileAtomicSyncingBatch((dir.path() / "catalogue.xml").string(), "<c/>"));
    }
    EXPECT_TRUE(fs::is_directory(dir.path() / "P.jpg" / "keep"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "catalogue.xml"));
    EXPECT_EQ(ReadAll(dir.path() / "Q.jpg"), "q");
    EXPECT_EQ(EntryNames(dir.path()), (std::vector<std::string>{"P.jpg", "Q.jpg", "catalogue.xml"}));
}

}  // namespace
