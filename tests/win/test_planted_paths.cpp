// What another user can put on the way to a file that root writes in a folder they share: a link at a folder part
// of the path, a link or a file of his put at the name between root's lock and root's read, a lock file of his that
// he keeps replacing, a spelling of the name that differs only in case, a second name of one of root's files. And a
// write in place cut off under a process that had written into the folder before. The second user is nobody
// (65534); the cases that act as him need root and skip otherwise.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dovo/win/error.hpp"
#include "dovo/win/file_lock.hpp"
#include "dovo/win/open_regular.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"
#include "processes.hpp"
#include "scratch.hpp"
#include "shared_writers.hpp"

namespace {

using namespace dovo::win;
using dovo::test_support::BecomeNobody;
using dovo::test_support::CutOffWriteInPlace;
using dovo::test_support::EntryNames;
using dovo::test_support::KeyOf;
using dovo::test_support::kNobody;
using dovo::test_support::kNobodyGroup;
using dovo::test_support::ReadAll;
using dovo::test_support::RunAsNobody;
using dovo::test_support::RunTogether;
using dovo::test_support::ScratchFolder;
using dovo::test_support::ValueOf;
using dovo::test_support::WriteAll;
namespace fs = std::filesystem;

const std::error_code kDenied = std::make_error_code(std::errc::permission_denied);
const std::string kSecret = "[Root]\r\nsecret=1\r\n";

bool IsRoot() { return geteuid() == 0; }

// A folder anyone may write, sticky, as the temporary folder and shared tutor or export folders are.
fs::path SharedFolder(const ScratchFolder& dir, const std::string& name = "shared") {
    const fs::path folder = dir.path() / name;
    fs::create_directories(folder);
    chmod(folder.c_str(), 01777);
    return folder;
}

// A folder of root's that nobody else may enter, with a file only root may read in it.
fs::path RootOnlyFile(const ScratchFolder& dir) {
    const fs::path closed = dir.path() / "root-only";
    fs::create_directories(closed);
    chmod(closed.c_str(), 0700);
    const fs::path file = closed / "dvsetup.ini";
    WriteAll(file, kSecret);
    chmod(file.c_str(), 0600);
    return file;
}

// A link of nobody's at `link` to `target`, as he would plant it.
void PlantLink(const fs::path& target, const fs::path& link) {
    fs::create_symlink(target, link);
    ASSERT_EQ(lchown(link.c_str(), kNobody, kNobodyGroup), 0);
}

// A file of nobody's with these bytes, as he would make it (mode 0666, so root's writes of it keep his owner).
void PlantFile(const fs::path& file, const std::string& bytes) {
    WriteAll(file, bytes);
    ASSERT_EQ(chown(file.c_str(), kNobody, kNobodyGroup), 0);
    ASSERT_EQ(chmod(file.c_str(), 0666), 0);
}

std::error_code LastErrorUnless(bool written) { return written ? std::error_code() : LastWriteError(); }

// ---- A link at a folder part of the path ----

// Each way of reaching a file to write it, through a path whose folder part `sub` is a link.
const struct FolderPartWriter {
    const char* what;
    std::function<std::error_code(const std::string& path)> write;
} kFolderPartWriters[] = {
    {"a whole file", [](const std::string& path) { return LastErrorUnless(WriteFileAtomic(path, "whole\r\n")); }},
    {"a settings key",
     [](const std::string& path) { return LastErrorUnless(WriteProfileString("Shared", "key", "1", path)); }},
    {"the lock",
     [](const std::string& path) {
         const ScopedFileLock lock(path);
         return lock.Held() ? std::error_code() : lock.Error();
     }},
    {"the write check", [](const std::string& path) { return CheckMayWrite(path); }},
    {"an append", [](const std::string& path) { return AppendToRegularFile(path, "x\r\n"); }},
    {"a delete",
     [](const std::string& path) {
         return DeleteFileNoCase(path) ? std::error_code() : std::make_error_code(std::errc::permission_denied);
     }},
    {"a new folder in it",
     [](const std::string& path) {
         try {
             CreateFolderNoCase(fs::path(path).parent_path().string() + "/new/");
         } catch (const SuiteError&) {
             return kDenied;
         }
         return std::error_code();
     }},
};

// Nobody plants `shared/sub` as a link to root's private folder; root writes `shared/sub/dvsetup.ini` (or asks for
// `shared/SUB/dvsetup.ini`, which finds `sub` ignoring case). The link is judged as a link at the file's own name
// is, by the folder that holds it: refused, and nothing in root's private folder is touched, created or removed.
// Root's own link there still leads the write through.
TEST(LinksOnTheWay, AnotherUsersLinkAtAFolderPartIsNotFollowed) {
    if (!IsRoot()) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    for (const FolderPartWriter& writer : kFolderPartWriters) {
        for (const char* spelling : {"sub", "SUB"}) {
            for (const bool nobodys : {true, false}) {
                SCOPED_TRACE(std::string(writer.what) + ", asked as " + spelling +
                             (nobodys ? ", nobody's link" : ", root's link"));
                ScratchFolder dir;
                const fs::path secret = RootOnlyFile(dir);
                const fs::path shared = SharedFolder(dir);
                fs::create_symlink(secret.parent_path(), shared / "sub");
                if (nobodys) {
                    ASSERT_EQ(lchown((shared / "sub").c_str(), kNobody, kNobodyGroup), 0);
                }

                const std::error_code error = writer.write((shared / spelling / "dvsetup.ini").string());

                EXPECT_TRUE(fs::is_symlink(shared / "sub"));
                if (nobodys) {
                    EXPECT_EQ(error, kDenied) << error.message();
                    EXPECT_EQ(ReadAll(secret), kSecret);
                    EXPECT_EQ(EntryNames(secret.parent_path()), std::vector<std::string>{"dvsetup.ini"});
                } else {
                    EXPECT_FALSE(error) << error.message();
                }
            }
        }
    }
}

// A link further up: the shared folder itself is reached through nobody's link in another shared folder, and a
// link of his stands in the middle of a link's own target.
TEST(LinksOnTheWay, EveryLinkOnTheWayIsJudgedWhereItStands) {
    if (!IsRoot()) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    ScratchFolder dir;
    const fs::path secret = RootOnlyFile(dir);
    const fs::path outer = SharedFolder(dir, "outer");
    const fs::path inner = SharedFolder(dir, "inner");
    PlantLink(secret.parent_path(), inner / "deep");
    // Root's own link leads into the inner folder, where nobody's link takes over.
    fs::create_symlink(inner, outer / "mine");

    EXPECT_FALSE(WriteProfileString("S", "k", "1", (outer / "mine" / "deep" / "dvsetup.ini").string()));
    EXPECT_EQ(LastWriteError(), kDenied);
    EXPECT_FALSE(WriteFileAtomic((outer / "mine" / "deep" / "x.ini").string(), "x"));
    EXPECT_EQ(LastWriteError(), kDenied);

    // And through a link of root's whose target names nobody's link on its way.
    fs::create_symlink(inner / "deep" / "dvsetup.ini", outer / "settings.ini");
    EXPECT_FALSE(WriteProfileString("S", "k", "1", (outer / "settings.ini").string()));
    EXPECT_EQ(LastWriteError(), kDenied);

    EXPECT_EQ(ReadAll(secret), kSecret);
    EXPECT_EQ(EntryNames(secret.parent_path()), std::vector<std::string>{"dvsetup.ini"});
}

// ---- The read inside a read-change-write ----

// Root changes a key of a settings file nobody owns (one everyone may write, in a shared sticky folder, made by one
// of nobody's runs). Between root's lock and root's read, nobody puts a link to a root-only file at the name, and
// his own file back once root has read it. The link is not read: the change fails as refused, nothing is written,
// and nothing of the root-only file reaches nobody's file.
TEST(TheReadInsideAnUpdate, ALinkPutAtTheNameAfterTheLockIsNotRead) {
    if (!IsRoot()) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    ScratchFolder dir;
    const fs::path secret = RootOnlyFile(dir);
    const fs::path shared = SharedFolder(dir);
    const fs::path file = shared / "dvoabc.ini";
    const fs::path aside = shared / "aside";
    const std::string his = "[S]\r\nk=1\r\n";
    PlantFile(file, his);
    {
        const ScopedUpdateStepHook hook([&](UpdateStep step) {
            if (step == UpdateStep::Locked) {
                EXPECT_EQ(RunAsNobody([&] {
                              return ::rename(file.c_str(), aside.c_str()) == 0 &&
                                     ::symlink(secret.c_str(), file.c_str()) == 0;
                          }),
                          0);
            } else {
                EXPECT_EQ(RunAsNobody([&] { return ::rename(aside.c_str(), file.c_str()) == 0; }), 0);
            }
        });
        EXPECT_FALSE(WriteProfileString("S", "m", "3", file.string()));
        EXPECT_EQ(LastWriteError(), kDenied);
    }
    const fs::path his_file = fs::exists(aside) ? aside : file;
    EXPECT_EQ(ReadAll(his_file), his);
    EXPECT_EQ(ReadAll(secret), kSecret);
}

// A file of nobody's put in place between root's read and root's write is not overwritten with what root read:
// root reads again and its key lands on the file that stands there, his lines kept.
TEST(TheReadInsideAnUpdate, AFileReplacedAfterTheReadIsReadAgain) {
    if (!IsRoot()) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    ScratchFolder dir;
    const fs::path shared = SharedFolder(dir);
    const fs::path file = shared / "dvoabc.ini";
    PlantFile(file, "[S]\r\nk=1\r\n");
    bool replaced = false;
    {
        const ScopedUpdateStepHook hook([&](UpdateStep step) {
            if (step == UpdateStep::Read && !replaced) {
                replaced = true;
                EXPECT_EQ(RunAsNobody([&] {
                              const fs::path fresh = shared / "fresh";
                              WriteAll(fresh, "[S]\r\nnew=1\r\n");
                              return ::chmod(fresh.c_str(), 0666) == 0 && ::rename(fresh.c_str(), file.c_str()) == 0;
                          }),
                          0);
            }
        });
        EXPECT_TRUE(WriteProfileString("S", "m", "3", file.string()));
    }
    EXPECT_TRUE(replaced);
    EXPECT_EQ(ReadAll(file), "[S]\r\nnew=1\r\nm=3\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
}

// ---- Lock files of another user ----

// Eight processes write a hundred keys each into one file: true when each write said it succeeded; `present` counts
// the keys that are there afterwards.
bool EightWritersOfAHundredKeys(const fs::path& file, const std::function<bool(int process)>& become, int& present) {
    constexpr int kProcesses = 8;
    constexpr int kKeys = 100;
    const bool all = RunTogether(kProcesses, [&](int process) {
        if (!become(process)) {
            return false;
        }
        for (int n = 0; n < kKeys; ++n) {
            if (!WriteProfileString("Keys", KeyOf(process, n), ValueOf(process, n), file.string())) {
                return false;
            }
        }
        return true;
    });
    present = 0;
    for (int process = 0; process < kProcesses; ++process) {
        for (int n = 0; n < kKeys; ++n) {
            present += FindProfileString("Keys", KeyOf(process, n), file.string()) == ValueOf(process, n) ? 1 : 0;
        }
    }
    return all;
}

// Root's settings file dvsetup.ini in a shared sticky folder, with the given mode.
fs::path RootsSettingsIn(const fs::path& shared, mode_t mode) {
    const fs::path file = shared / "dvsetup.ini";
    WriteAll(file, "[Other]\r\nx=1\r\n");
    chmod(file.c_str(), mode);
    return file;
}

// In the shared sticky folder nobody makes root's lock file before root's first write, then keeps renaming a fresh
// file of his over it while root's processes write root's file (one nobody may not write). Root's processes still
// exclude each other: every key of theirs is there, and every write said so.
TEST(AnotherUsersLockFile, ReplacedOverAndOverStillKeepsTheWritersProcessesApart) {
    if (!IsRoot()) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    ScratchFolder dir;
    const fs::path shared = SharedFolder(dir);
    const fs::path file = RootsSettingsIn(shared, 0644);
    const fs::path lock = shared / "dvsetup.ini.lock";
    PlantFile(lock, "");
    const pid_t renamer = fork();
    if (renamer == 0) {
        if (!BecomeNobody()) {
            _exit(2);
        }
        const fs::path fresh = shared / "his";
        for (;;) {
            const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::close(fd);
            ::rename(fresh.c_str(), lock.c_str());
        }
    }
    ASSERT_GT(renamer, 0);
    int present = 0;
    const bool all = EightWritersOfAHundredKeys(
        file, [](int) { return true; }, present);
    ::kill(renamer, SIGKILL);
    ::waitpid(renamer, nullptr, 0);
    EXPECT_TRUE(all);
    EXPECT_EQ(present, 800);
    EXPECT_EQ(GetProfileString("Other", "x", "", file.string()), "1");
}

// Honest writers of both users on a file everyone may write in the shared sticky folder, its lock file made by
// nobody: they still exclude each other through it.
TEST(AnotherUsersLockFile, HonestWritersOfBothUsersStillExcludeEachOther) {
    if (!IsRoot()) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    ScratchFolder dir;
    const fs::path file = RootsSettingsIn(SharedFolder(dir), 0666);
    ASSERT_EQ(RunAsNobody([&] { return WriteProfileString("Other", "y", "2", file.string()); }), 0);
    struct stat st {};
    ASSERT_EQ(::stat((file.string() + ".lock").c_str(), &st), 0);
    ASSERT_EQ(st.st_uid, kNobody);
    int present = 0;
    EXPECT_TRUE(EightWritersOfAHundredKeys(
        file, [](int process) { return process % 2 == 0 || BecomeNobody(); }, present));
    EXPECT_EQ(present, 800);
}

// ---- Case twins ----

// Root's exchange file is dvExt.ini in a shared folder; the programs ask for dvext.ini. Nobody plants his own
// spelling beside it (the one asked for, or another): root reads its own file and writes its outcome into it; his
// file is neither read nor written. Between spellings of equal standing the exact one still decides.
TEST(CaseTwins, AnotherUsersSpellingIsNotTakenForTheWritersFile) {
    if (!IsRoot()) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    const std::string mine = "[SkidbookUtility]\r\nWidth=300\r\n";
    const std::string his = "[SkidbookUtility]\r\nWidth=3000\r\n";
    for (const char* twin : {"dvext.ini", "DVEXT.INI"}) {
        SCOPED_TRACE(twin);
        ScratchFolder dir;
        const fs::path shared = SharedFolder(dir);
        WriteAll(shared / "dvExt.ini", mine);
        PlantFile(shared / twin, his);
        const std::string asked = (shared / "dvext.ini").string();

        EXPECT_EQ(GetProfileInt("SkidbookUtility", "Width", 0, asked), 300);
        EXPECT_EQ(ReadFileBytes(asked), mine);
        EXPECT_EQ(ResolvePath(asked), shared / "dvExt.ini");
        EXPECT_TRUE(WriteProfileString("SkidbookUtilityReturns", "success", "1", asked));
        EXPECT_EQ(ReadAll(shared / "dvExt.ini"), mine + "[SkidbookUtilityReturns]\r\nsuccess=1\r\n");
        EXPECT_TRUE(WriteFileAtomic((shared / "DvExt.INI").string(), mine + "[R]\r\nsuccess=1\r\n"));
        {
            const ScopedFileLock lock(asked);
            EXPECT_EQ(lock.Target(), shared / "dvExt.ini");
        }

        EXPECT_EQ(ReadAll(shared / "dvExt.ini"), mine + "[R]\r\nsuccess=1\r\n");
        EXPECT_EQ(ReadAll(shared / twin), his);
    }
    // Two spellings of root's own: the exact one is taken.
    ScratchFolder dir;
    const fs::path shared = SharedFolder(dir);
    WriteAll(shared / "dvExt.ini", mine);
    WriteAll(shared / "dvext.ini", his);
    EXPECT_EQ(GetProfileInt("SkidbookUtility", "Width", 0, (shared / "dvext.ini").string()), 3000);
    EXPECT_EQ(GetProfileInt("SkidbookUtility", "Width", 0, (shared / "dvExt.ini").string()), 300);
}

// A folder's names are listed once while it stays unchanged; a spelling made there afterwards is seen at the next
// look. Nobody's dvext.ini is the only spelling in a shared folder that has not changed for a while, and is taken;
// once root's dvExt.ini is made beside it, root's is.
TEST(CaseTwins, ASpellingMadeAfterALookIsSeen) {
    if (!IsRoot()) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    ScratchFolder dir;
    const fs::path shared = SharedFolder(dir);
    PlantFile(shared / "dvext.ini", "[S]\r\nWidth=3000\r\n");
    const timespec long_ago[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, shared.c_str(), long_ago, 0), 0);
    const std::string asked = (shared / "DVEXT.ini").string();
    EXPECT_EQ(GetProfileInt("S", "Width", 0, asked), 3000);

    WriteAll(shared / "dvExt.ini", "[S]\r\nWidth=300\r\n");
    EXPECT_EQ(GetProfileInt("S", "Width", 0, asked), 300);
    EXPECT_EQ(ResolvePath(asked), shared / "dvExt.ini");
}

// ---- A write in place cut off under a process that wrote into the folder before ----

const std::string kOld = "[S]\r\nk=1\r\nj=2\r\n";

// The editor and the viewer live long and write their settings into the shared tutor folder. Such a process wrote
// into the folder before another process's write in place there was cut off; its next change mends the file first
// and lands on the whole old contents, and no backup is left for a later fresh process to put back over it.
TEST(InterruptedWriteInPlace, AProcessThatWroteIntoTheFolderBeforeMendsItToo) {
    if (!IsRoot()) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    for (const bool long_lived_is_nobody : {false, true}) {
        SCOPED_TRACE(long_lived_is_nobody ? "the long-lived process is nobody's" : "the long-lived process is root's");
        ScratchFolder dir;
        const fs::path shared = SharedFolder(dir, "Tutor");
        const fs::path file = shared / "dvoabc.ini";
        WriteAll(file, kOld);
        chmod(file.c_str(), 0666);
        int ready[2];
        int go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        const pid_t long_lived = fork();
        if (long_lived == 0) {
            char byte = 0;
            const bool ok = (!long_lived_is_nobody || BecomeNobody()) &&
                            WriteProfileString("Window", "x", "1", (shared / "dvwin.ini").string()) &&
                            ::write(ready[1], "r", 1) == 1 && ::read(go[0], &byte, 1) == 1 &&
                            WriteProfileString("S", "m", "3", file.string());
            _exit(ok ? 0 : 1);
        }
        ASSERT_GT(long_lived, 0);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ASSERT_TRUE(CutOffWriteInPlace(file));
        ASSERT_EQ(::write(go[1], "g", 1), 1);
        int status = 0;
        ASSERT_EQ(::waitpid(long_lived, &status, 0), long_lived);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        for (const int fd : {ready[0], ready[1], go[0], go[1]}) {
            ::close(fd);
        }
        EXPECT_EQ(ReadAll(file), kOld + "m=3\r\n");
        EXPECT_FALSE(fs::exists(file.string() + ".dovopack-backup"));

        // A later fresh process (this one has not written into the folder) changes the file again.
        EXPECT_TRUE(WriteProfileString("S", "n", "4", file.string()));
        EXPECT_EQ(ReadAll(file), kOld + "m=3\r\nn=4\r\n");
    }
}

// ---- Second names ----

// An append (the kernel's log, the scratch list) in a folder others may write refuses a file with a second name:
// where the system lets anyone link to another's file, nobody could put a second name of root's file at the log's
// name. In a folder only its owner may write, a file with two names is appended to as before.
TEST(Appends, AFileWithASecondNameInASharedFolderIsRefused) {
    ScratchFolder dir;
    const fs::path closed = dir.path() / "closed";
    fs::create_directories(closed);
    const fs::path kept = closed / "kept.txt";
    WriteAll(kept, "kept\r\n");
    const fs::path shared = SharedFolder(dir);
    ASSERT_EQ(::link(kept.c_str(), (shared / "dovopack.log").c_str()), 0);

    EXPECT_EQ(AppendToRegularFile(shared / "dovopack.log", "line\r\n"), kDenied);
    EXPECT_EQ(ReadAll(kept), "kept\r\n");

    const fs::path own = dir.path() / "own";
    fs::create_directories(own);
    chmod(own.c_str(), 0755);
    ASSERT_EQ(::link(kept.c_str(), (own / "dovopack.log").c_str()), 0);
    EXPECT_FALSE(AppendToRegularFile(own / "dovopack.log", "line\r\n"));
    EXPECT_EQ(ReadAll(kept), "kept\r\nline\r\n");
}

}  // namespace
