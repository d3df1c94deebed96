// Folders another user may write (a shared tutor or export folder, the temporary folder): what he puts there must
// not turn the writers against files he may not touch. Links he plants are not followed, backups he plants are not
// put back, and a real cut-off write in place is still repaired. The second user is nobody (65534); these cases need
// root to act as him and skip otherwise.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

#include "dovo/win/file_lock.hpp"
#include "dovo/win/open_regular.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"
#include "processes.hpp"
#include "scratch.hpp"
#include "shared_writers.hpp"

namespace {

using namespace dovo::win;
using dovo::test_support::CutOffWriteInPlace;
using dovo::test_support::EntryNames;
using dovo::test_support::kNobody;
using dovo::test_support::kNobodyGroup;
using dovo::test_support::ReadAll;
using dovo::test_support::RunAsNobody;
using dovo::test_support::ScratchFolder;
using dovo::test_support::WriteAll;
namespace fs = std::filesystem;

const std::error_code kDenied = std::make_error_code(std::errc::permission_denied);

mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// ---- Links ----

// Each way of writing through a path, with what the file holds afterwards when the write goes through.
struct LinkWriter {
    const char* what;
    std::function<std::error_code(const std::string& path)> write;
    std::function<std::string(const std::string& before)> after;
};

void PrintTo(const LinkWriter& w, std::ostream* os) { *os << w.what; }

const std::string kRootOnly = "[Root]\r\nsecret=1\r\n";

// Who owns the shared folder and the link in it, and whether the writer (root) may follow the link.
struct LinkOwners {
    const char* what;
    mode_t folder_mode;
    uid_t folder_owner;
    uid_t link_owner;
    bool dangling;  // the link points where nothing is yet
    bool followed;
};

const LinkOwners kLinkOwners[] = {
    {"another user's link in a sticky folder anyone may write", 01777, 0, kNobody, false, false},
    {"another user's link in a sticky folder its group may write", 01770, 0, kNobody, false, false},
    {"another user's link there to a file not made yet", 01777, 0, kNobody, true, false},
    {"the writer's own link there", 01777, 0, 0, false, true},
    {"the folder owner's link there", 01777, kNobody, kNobody, false, true},
    {"another user's link in a folder that is not sticky", 0777, 0, kNobody, false, true},
    {"another user's link in a sticky folder only its owner may write", 01755, 0, kNobody, false, true},
};

class PlantedLinks : public ::testing::TestWithParam<LinkWriter> {};

// Root writes a settings file through a link in a shared folder. A link another user planted in a sticky folder
// that others may write is refused ("Permission denied"): the root-only file it points to keeps its bytes and mode,
// nothing appears beside it (no lock file either), and the link stays. Links of the writer's own or of the folder's
// owner, and links where the kernel would follow them too, still lead the write to their file.
TEST_P(PlantedLinks, AreFollowedOnlyWhereTheKernelWouldFollowThem) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    const LinkWriter& writer = GetParam();
    for (const LinkOwners& c : kLinkOwners) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        const fs::path closed = dir.path() / "root-only";
        const fs::path shared = dir.path() / "shared";
        fs::create_directories(closed);
        fs::create_directories(shared);
        ASSERT_EQ(chmod(closed.c_str(), 0700), 0);
        const fs::path target = closed / "dvsetup.ini";
        if (!c.dangling) {
            WriteAll(target, kRootOnly);
            ASSERT_EQ(chmod(target.c_str(), 0600), 0);
        }
        ASSERT_EQ(chown(shared.c_str(), c.folder_owner, kNobodyGroup), 0);
        ASSERT_EQ(chmod(shared.c_str(), c.folder_mode), 0);
        const fs::path link = shared / "dvsetup.ini";
        fs::create_symlink(target, link);
        ASSERT_EQ(lchown(link.c_str(), c.link_owner, kNobodyGroup), 0);

        const std::error_code error = writer.write(link.string());

        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), target);
        if (c.followed) {
            EXPECT_FALSE(error) << error.message();
            EXPECT_EQ(ReadAll(target), writer.after(kRootOnly));
        } else {
            EXPECT_EQ(error, kDenied) << error.message();
            if (c.dangling) {
                EXPECT_TRUE(EntryNames(closed).empty());
            } else {
                EXPECT_EQ(ReadAll(target), kRootOnly);
                EXPECT_EQ(ModeOf(target), 0600u);
                EXPECT_EQ(EntryNames(closed), std::vector<std::string>{"dvsetup.ini"});
            }
            EXPECT_EQ(EntryNames(shared), std::vector<std::string>{"dvsetup.ini"});
        }
    }
}

std::error_code LastErrorUnless(bool written) { return written ? std::error_code() : LastWriteError(); }

INSTANTIATE_TEST_SUITE_P(
    Table, PlantedLinks,
    ::testing::Values(LinkWriter{
                          "WholeFile",
                          [](const std::string& path) { return LastErrorUnless(WriteFileAtomic(path, "whole\r\n")); },
                          [](const std::string&) { return std::string("whole\r\n"); }},
                      LinkWriter{"SettingsKey",
                                 [](const std::string& path) {
                                     return LastErrorUnless(WriteProfileString("Shared", "key", "1", path));
                                 },
                                 [](const std::string& before) { return before + "[Shared]\r\nkey=1\r\n"; }},
                      LinkWriter{"Lock",
                                 [](const std::string& path) {
                                     const ScopedFileLock lock(path);
                                     return lock.Held() ? std::error_code() : lock.Error();
                                 },
                                 [](const std::string& before) { return before; }},
                      LinkWriter{"WriteCheck", [](const std::string& path) { return CheckMayWrite(path); },
                                 [](const std::string& before) { return before; }},
                      LinkWriter{"Append",
                                 [](const std::string& path) {
                                     std::error_code ec;
                                     const int fd = OpenRegularFileForWrite(path, O_WRONLY | O_APPEND | O_CREAT, ec);
                                     if (fd >= 0) {
                                         EXPECT_EQ(::write(fd, "x\r\n", 3), 3);
                                         ::close(fd);
                                     }
                                     return ec;
                                 },
                                 [](const std::string& before) { return before + "x\r\n"; }}),
    [](const ::testing::TestParamInfo<LinkWriter>& info) { return std::string(info.param.what); });

// ---- Backups of writes in place ----

const std::string kOld = "[S]\r\nk=1\r\nj=2\r\n";

// A folder anyone may write, with root's settings file in it that anyone may write too.
fs::path SharedFolderWithFile(const ScratchFolder& dir, const std::string& bytes) {
    const fs::path folder = dir.path() / "Tutor";
    fs::create_directories(folder);
    chmod(folder.c_str(), 01777);
    const fs::path file = folder / "dvoabc.ini";
    WriteAll(file, bytes);
    chmod(file.c_str(), 0666);
    return file;
}

// A write in place that was cut off (its backup still beside the file) is mended before the file is next changed,
// whoever changes it next: the change lands on the whole old file, not on the half, and the backup is gone.
TEST(InterruptedWriteInPlace, TheOldContentsComeBackFirst) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    for (const bool next_is_nobody : {false, true}) {
        SCOPED_TRACE(next_is_nobody ? "nobody writes next" : "root writes next");
        ScratchFolder dir;
        const fs::path file = SharedFolderWithFile(dir, kOld);
        ASSERT_TRUE(CutOffWriteInPlace(file));
        const auto write = [&] { return WriteProfileString("S", "m", "3", file.string()); };
        if (next_is_nobody) {
            EXPECT_EQ(RunAsNobody(write), 0);
        } else {
            EXPECT_TRUE(write());
        }
        EXPECT_EQ(ReadAll(file), kOld + "m=3\r\n");
        EXPECT_EQ(EntryNames(file.parent_path()), (std::vector<std::string>{"dvoabc.ini", "dvoabc.ini.lock"}));
    }
}

// What another user puts under a backup's name beside root's file (0644, his to read only) is never put back: his
// own text, a sparse file of a gigabyte (neither read nor copied: the write goes on at once), and even a true
// backup of his whose file he may no longer write. Root's change lands on root's file as it was, and what he put
// there stays as it is.
TEST(PlantedBackups, AreLeftAlone) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    const std::string planted = "[S]\r\nk=his\r\n";
    const struct {
        const char* what;
        std::function<void(const fs::path& file, const fs::path& backup)> plant;
    } cases[] = {
        {"his own text",
         [&](const fs::path&, const fs::path& backup) {
             WriteAll(backup, planted);
             chown(backup.c_str(), kNobody, kNobodyGroup);
         }},
        {"a sparse gigabyte of his",
         [](const fs::path&, const fs::path& backup) {
             WriteAll(backup, "");
             fs::resize_file(backup, 1'000'000'000);
             chown(backup.c_str(), kNobody, kNobodyGroup);
         }},
        {"a sparse gigabyte of root's without the writer's header",
         [](const fs::path&, const fs::path& backup) {
             WriteAll(backup, "");
             fs::resize_file(backup, 1'000'000'000);
         }},
        {"a true backup of his, of a file he may no longer write",
         [&](const fs::path& file, const fs::path&) {
             // While the file was his to write, he wrote his text into it and cut off his next write.
             EXPECT_EQ(RunAsNobody([&] { return WriteFileAtomic(file.string(), planted); }), 0);
             EXPECT_TRUE(CutOffWriteInPlace(file));
             WriteAll(file, kOld);  // root mends the file where it stands and closes it to others
             chmod(file.c_str(), 0644);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        const fs::path file = SharedFolderWithFile(dir, kOld);
        const fs::path backup = file.string() + ".dovopack-backup";
        c.plant(file, backup);
        chmod(file.c_str(), 0644);
        const std::string backup_bytes = fs::file_size(backup) < 1'000'000 ? ReadAll(backup) : "";
        const auto backup_size = fs::file_size(backup);

        EXPECT_TRUE(WriteProfileString("S", "m", "3", file.string()));

        EXPECT_EQ(ReadAll(file), kOld + "m=3\r\n");
        ASSERT_TRUE(fs::exists(backup));
        EXPECT_EQ(fs::file_size(backup), backup_size);
        if (!backup_bytes.empty()) {
            EXPECT_EQ(ReadAll(backup), backup_bytes);
        }
    }
}

// A backup of the writer's own that is not the record of the file beside it (the backup of another file under
// this one's name, or of the file before it was replaced) is stale: it is removed and the file is left as it is.
TEST(StaleBackups, OfTheWritersOwnAreRemovedNotPutBack) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    const std::string newer = "[S]\r\nk=newer\r\n";
    const struct {
        const char* what;
        std::function<fs::path(const fs::path& cut_off)> stale;  // makes the stale case; the file to write next
    } cases[] = {
        {"another file's backup under this one's name",
         [](const fs::path& cut_off) {
             const fs::path other = cut_off.parent_path() / "other.ini";
             WriteAll(other, "[S]\r\nk=other\r\n");
             chmod(other.c_str(), 0666);
             fs::rename(cut_off.string() + ".dovopack-backup", other.string() + ".dovopack-backup");
             WriteAll(cut_off, kOld);
             return other;
         }},
        {"the backup of the file before it was replaced",
         [&](const fs::path& cut_off) {
             const fs::path replacement = cut_off.parent_path() / "replacement";
             WriteAll(replacement, newer);
             chmod(replacement.c_str(), 0666);
             fs::rename(replacement, cut_off);
             return cut_off;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        const fs::path cut_off = SharedFolderWithFile(dir, kOld);
        ASSERT_TRUE(CutOffWriteInPlace(cut_off));
        const fs::path next = c.stale(cut_off);
        const std::string before = ReadAll(next);

        EXPECT_EQ(RunAsNobody([&] { return WriteProfileString("S", "m", "3", next.string()); }), 0);

        EXPECT_EQ(ReadAll(next), before + "m=3\r\n");
        EXPECT_FALSE(fs::exists(next.string() + ".dovopack-backup"));
    }
}

}  // namespace
