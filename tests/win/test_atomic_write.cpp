// The atomic writer under odd targets: names at the length limit, symbolic links, things that are not files, and
// the temporary files of writers that were killed. And reads that must not wait on a FIFO.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>

#include <gtest/gtest.h>

#include "dovo/win/paths.hpp"
#include "scratch.hpp"

using namespace dovo::win;
using dovo::test_support::EntryNames;
using dovo::test_support::ReadAll;
using dovo::test_support::ScratchFolder;
using dovo::test_support::WriteAll;
namespace fs = std::filesystem;

namespace {

TEST(AtomicWrite, NamesUpToTheLimitAreWrittenWithShortTemporaryNames) {
    ScratchFolder dir;
    for (const std::size_t length : {1u, 200u, 248u, 255u}) {
        const std::string name = std::string(length - 1, 'n') + "x";
        ASSERT_TRUE(WriteFileAtomic(dir / name, "first")) << length;
        ASSERT_TRUE(WriteFileAtomic(dir / name, "second")) << length;  // replacing too
        EXPECT_EQ(ReadAll(dir.path() / name), "second") << length;
    }
    EXPECT_EQ(EntryNames(dir.path()).size(), 4u);  // no temporary file is left
    EXPECT_FALSE(WriteFileAtomic(dir / std::string(256, 'n'), "too long"));
}

struct LinkCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link name -> target text, made in this order
    std::string written;                                     // the file that must get the new contents
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.what; }

class AtomicWriteLinks : public ::testing::TestWithParam<LinkCase> {};

// The write lands on the final target and every link stays a link.
TEST_P(AtomicWriteLinks, FinalTargetReplacedLinksKept) {
    ScratchFolder dir;
    fs::create_directories(dir.path() / "real");
    WriteAll(dir.path() / "real" / "old.ini", "old");
    for (const auto& [link, target] : GetParam().links) {
        std::string text = target;
        if (text.rfind("@", 0) == 0) {
            text = dir.path().string() + text.substr(1);
        }
        fs::create_symlink(text, dir.path() / link);
    }
    ASSERT_TRUE(WriteFileAtomic(dir / "at.ini", "new"));
    EXPECT_EQ(ReadAll(dir.path() / GetParam().written), "new");
    for (const auto& [link, target] : GetParam().links) {
        EXPECT_TRUE(fs::is_symlink(dir.path() / link)) << link;
    }
    for (const std::string& name : EntryNames(dir.path() / "real")) {
        EXPECT_FALSE(IsTemporaryFileName(name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AtomicWriteLinks,
    ::testing::Values(
        LinkCase{"Relative", {{"at.ini", "real/old.ini"}}, "real/old.ini"},
        LinkCase{"Absolute", {{"at.ini", "@/real/old.ini"}}, "real/old.ini"},
        LinkCase{"Chain", {{"mid.ini", "real/old.ini"}, {"at.ini", "mid.ini"}}, "real/old.ini"},
        // A link inside the target's folder is taken from there, not from the first link's folder.
        LinkCase{"ChainAcrossFolders", {{"real/mid.ini", "old.ini"}, {"at.ini", "real/mid.ini"}}, "real/old.ini"},
        LinkCase{"Dangling", {{"at.ini", "real/new.ini"}}, "real/new.ini"}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.what); });

TEST(AtomicWrite, LinksThatLoopOrLeadToAFolderAreRefused) {
    ScratchFolder dir;
    fs::create_symlink("b.ini", dir.path() / "a.ini");
    fs::create_symlink("a.ini", dir.path() / "b.ini");
    EXPECT_FALSE(WriteFileAtomic(dir / "a.ini", "x"));
    EXPECT_EQ(FinalLinkTarget(dir.path() / "a.ini"), std::nullopt);
    fs::create_directories(dir.path() / "folder");
    fs::create_symlink("folder", dir.path() / "c.ini");
    EXPECT_FALSE(WriteFileAtomic(dir / "c.ini", "x"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "a.ini"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "c.ini"));
    EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
}

// A FIFO is not replaced by a file, neither directly nor through a link, and nothing waits for a reader.
TEST(AtomicWrite, AFifoIsNotAFileToReplace) {
    ScratchFolder dir;
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    fs::create_symlink("pipe", dir.path() / "link");
    EXPECT_FALSE(WriteFileAtomic(dir / "pipe", "x"));
    EXPECT_FALSE(WriteFileAtomic(dir / "link", "x"));
    EXPECT_TRUE(fs::is_fifo(dir.path() / "pipe"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
    EXPECT_EQ(EntryNames(dir.path()), (std::vector<std::string>{"link", "pipe"}));
}

// A new file is as a plain create would make it: the mode 0666 less the umask, nothing else left in the folder, in
// a sync batch or not; a file a link names is made where the link leads.
TEST(AtomicWrite, NewFilesTakeTheModeTheUmaskGives) {
    struct Case {
        mode_t umask;
        bool batch;
        bool through_link;
    };
    const Case cases[] = {{022, false, false}, {077, false, false}, {002, true, false}, {027, true, true}};
    for (const Case& c : cases) {
        ScratchFolder dir;
        const mode_t previous = ::umask(c.umask);
        {
            std::optional<ScopedSyncBatch> batch;
            if (c.batch) {
                batch.emplace();
            }
            if (c.through_link) {
                fs::create_symlink("real.jpg", dir.path() / "new.jpg");
            }
            EXPECT_TRUE(WriteFileAtomic(dir / "new.jpg", "bytes")) << c.umask;
        }
        ::umask(previous);
        const fs::path made = dir.path() / (c.through_link ? "real.jpg" : "new.jpg");
        struct stat st {};
        ASSERT_EQ(::stat(made.c_str(), &st), 0) << c.umask;
        EXPECT_EQ(st.st_mode & 07777, 0666 & ~c.umask) << c.umask;
        EXPECT_EQ(ReadAll(made), "bytes") << c.umask;
        EXPECT_EQ(EntryNames(dir.path()), c.through_link ? (std::vector<std::string>{"new.jpg", "real.jpg"})
                                                         : (std::vector<std::string>{"new.jpg"}))
            << c.umask;
    }
}

TEST(AtomicWrite, TemporaryFileNames) {
    const struct {
        const char* name;
        bool ours;
    } cases[] = {
        {".dovopack-Ab12Cd.tmp", true},   {".dovopack-000000.tmp", true},   {".dovopack-Ab12C.tmp", false},
        {".dovopack-Ab12Cde.tmp", false}, {".dovopack-Ab-2Cd.tmp", false},  {"dovopack-Ab12Cd.tmp", false},
        {".dovopack-Ab12Cd.tm", false},   {".dovopack-Ab12Cd.tmp~", false}, {".x.ini.Ab12Cd", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsTemporaryFileName(c.name), c.ours) << c.name;
    }
}

// What a killed writer leaves is removed at the first write into its folder; a temporary file a live writer holds,
// and files that only look similar, stay.
TEST(AtomicWrite, TemporaryFilesOfKilledWritersAreRemoved) {
    ScratchFolder dir;
    WriteAll(dir.path() / ".dovopack-Ab12Cd.tmp", "left by a killed run");
    WriteAll(dir.path() / ".dovopack-Xy34Zw.tmp", "left by another");
    WriteAll(dir.path() / ".dovopack-Ab12Cd.tmp.bak", "not ours");
    WriteAll(dir.path() / ".dovopack-Held01.tmp", "being written");
    const int held = open((dir / ".dovopack-Held01.tmp").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    ASSERT_TRUE(WriteFileAtomic(dir / "out.xml", "x"));
    EXPECT_EQ(EntryNames(dir.path()),
              (std::vector<std::string>{".dovopack-Ab12Cd.tmp.bak", ".dovopack-Held01.tmp", "out.xml"}));

    // A folder is looked through once per process: what appears there later waits for the next run.
    WriteAll(dir.path() / ".dovopack-Late99.tmp", "left later");
    ASSERT_TRUE(WriteFileAtomic(dir / "out.xml", "y"));
    EXPECT_TRUE(fs::exists(dir.path() / ".dovopack-Late99.tmp"));
    close(held);
}

// A FIFO is not read: the read fails at once instead of waiting for a writer. (Should it wait, the test opens the
// other end itself after a while, so the read ends and the test fails instead of hanging.)
TEST(ReadFileBytes, AFifoIsRefusedWithoutWaiting) {
    ScratchFolder dir;
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    auto read = std::async(std::launch::async, [&] {
        std::error_code ec;
        const auto bytes = ReadFileBytes(dir / "pipe", ec);
        return std::make_pair(bytes, ec);
    });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        const int fd = open((dir / "pipe").c_str(), O_WRONLY | O_NONBLOCK);
        close(fd);
        ADD_FAILURE() << "the read waited for a writer";
    }
    const auto [bytes, ec] = read.get();
    EXPECT_EQ(bytes, std::nullopt);
    EXPECT_TRUE(ec);
}

}  // namespace
