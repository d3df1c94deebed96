// The logger: exact bytes, append, on/off flag, no path, and that only GkLogError writes.
#include "dovo/gk/gk.hpp"
#include "dovo/gk/guards.hpp"
#include "scratch.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

using namespace dovo::gk;
namespace fs = std::filesystem;

namespace {

using dovo::test_support::ReadAll;

class GkLog : public ::testing::Test {
protected:
    ScopedLog log_;  // no path, logging on; whatever a test sets is undone after it
    dovo::test_support::ScratchFolder scratch_{"gk_log_"};
    const fs::path& dir_ = scratch_.path();
};

}  // namespace

TEST_F(GkLog, EachLineIsExactlyTheTextAndCrLfAppended) {
    const fs::path log = dir_ / "skidbook.log";
    { std::ofstream(log, std::ios::binary) << "kept\r\n"; }
    ASSERT_EQ(GkLogSetPath(log.string()), kGkOk);
    EXPECT_EQ(GkLogError("Error Code=53 File not found"), kGkOk);
    EXPECT_EQ(GkLogError(""), kGkOk);
    EXPECT_EQ(GkLogError("caf\xe9 bytes kept"), kGkOk);
    EXPECT_EQ(ReadAll(log), "kept\r\nError Code=53 File not found\r\n\r\ncaf\xe9 bytes kept\r\n");
}

TEST_F(GkLog, SettingThePathWritesNothing) {
    const fs::path log = dir_ / "quiet.log";
    GkLogSetPath(log.string());
    GkLogSetFlags(kGkLogOn);
    EXPECT_FALSE(fs::exists(log));
}

TEST_F(GkLog, FlagOffWritesNothingAndOnAgainWrites) {
    const fs::path log = dir_ / "a.log";
    GkLogSetPath(log.string());
    GkLogSetFlags(0);
    EXPECT_EQ(GkLogError("dropped"), kGkOk);
    EXPECT_FALSE(fs::exists(log));
    GkLogSetFlags(kGkLogOn);
    GkLogError("kept");
    EXPECT_EQ(ReadAll(log), "kept\r\n");
}

TEST_F(GkLog, BackslashesAndCaseOfAnExistingFileAreResolved) {
    fs::create_directories(dir_ / "Logs");
    const fs::path real = dir_ / "Logs" / "RefGrid.log";
    { std::ofstream(real, std::ios::binary) << "x\r\n"; }
    const std::string text = dir_.string() + "\\logs\\REFGRID.LOG";
    GkLogSetPath(text);
    EXPECT_EQ(GkLogError("y"), kGkOk);
    EXPECT_EQ(ReadAll(real), "x\r\ny\r\n");
}

TEST_F(GkLog, NoPathOrMissingFolderGivesAFailingStatus) {
    GkLogSetPath("");
    EXPECT_NE(GkLogError("nowhere"), kGkOk);
    GkLogSetPath((dir_ / "no" / "such" / "x.log").string());
    EXPECT_NE(GkLogError("nowhere"), kGkOk);
}

TEST_F(GkLog, AScopedLogPutsThePathAndFlagsInForceBeforeBack) {
    const fs::path outer = dir_ / "outer.log";
    const fs::path inner = dir_ / "inner.log";
    GkLogSetPath(outer.string());
    {
        const ScopedLog scoped(inner.string(), 0);
        EXPECT_EQ(GkLogError("dropped"), kGkOk);
        GkLogSetFlags(kGkLogOn);
        GkLogSetPath(inner.string());
        EXPECT_EQ(GkLogError("inner"), kGkOk);
    }
    EXPECT_EQ(GkLogError("outer"), kGkOk);
    EXPECT_EQ(ReadAll(inner), "inner\r\n");
    EXPECT_EQ(ReadAll(outer), "outer\r\n");
}

// Only a regular file is a log: a FIFO at the path fails at once instead of holding the program until someone reads.
// (Should the call wait, the test opens the other end itself after a while, so it fails instead of hanging.)
TEST_F(GkLog, AFifoAtThePathFailsWithoutWaiting) {
    const fs::path log = dir_ / "skidbook.log";
    ASSERT_EQ(mkfifo(log.c_str(), 0644), 0);
    GkLogSetPath(log.string());
    auto call = std::async(std::launch::async, [] { return GkLogError("nowhere"); });
    if (call.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        const int fd = open(log.c_str(), O_RDONLY | O_NONBLOCK);
        ADD_FAILURE() << "the logger waited for a reader";
        call.wait();
        close(fd);
    }
    EXPECT_NE(call.get(), kGkOk);
    EXPECT_TRUE(fs::is_fifo(log));
}

// The log lies in the program folder, which several users may write. A link another user put at the log's name in a
// shared sticky folder is not followed (the file behind it stays as it was); the writer's own link is.
TEST_F(GkLog, ALinkAnotherUserPutAtTheLogsNameIsNotFollowed) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the tests run as root to plant a link as another user";
    }
    constexpr uid_t kNobody = 65534;
    const fs::path shared = dir_ / "shared";
    const fs::path private_folder = dir_ / "private";
    fs::create_directories(shared);
    fs::create_directories(private_folder);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(chmod(private_folder.c_str(), 0700), 0);
    const fs::path secret = private_folder / "secret";
    { std::ofstream(secret, std::ios::binary) << "root only\n"; }
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);

    const fs::path planted = shared / "skidbook.log";
    fs::create_symlink(secret, planted);
    ASSERT_EQ(lchown(planted.c_str(), kNobody, kNobody), 0);
    GkLogSetPath(planted.string());
    EXPECT_EQ(GkLogError("Error Code=53 File not found"), kGkFileError);
    EXPECT_EQ(ReadAll(secret), "root only\n");
    EXPECT_TRUE(fs::is_symlink(planted));

    const fs::path own = shared / "RefGrid.log";
    fs::create_symlink(secret, own);
    GkLogSetPath(own.string());
    EXPECT_EQ(GkLogError("mine"), kGkOk);
    EXPECT_EQ(ReadAll(secret), "root only\nmine\r\n");
}
