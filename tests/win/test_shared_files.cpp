// Files that several processes and users share: writers in several processes at once lose nothing, a file the
// process may not write is refused and left as it is, and a written file keeps its mode, owner and group.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "dovo/win/file_lock.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"
#include "dovo/win/registry.hpp"
#include "processes.hpp"
#include "scratch.hpp"
#include "shared_writers.hpp"

namespace {

using namespace dovo::win;
using dovo::test_support::BecomeNobody;
using dovo::test_support::EntryNames;
using dovo::test_support::EnvGuard;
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

const char* const kLocalMachine = "HKEY_LOCAL_MACHINE";

// Writers of one shared file, each a read-change-write of its own key: four processes at once, every write there
// afterwards, the file's other lines kept, and nothing left beside it but its lock file.
struct SharedFileCase {
    const char* what;
    int writes_per_process;
    std::function<bool(const std::string& file, const std::string& key, const std::string& value)> write;
    std::function<std::optional<std::string>(const std::string& file, const std::string& key)> read;
};

void PrintTo(const SharedFileCase& c, std::ostream* os) { *os << c.what; }

class ProcessesAtOnce : public ::testing::TestWithParam<SharedFileCase> {};

TEST_P(ProcessesAtOnce, EveryWriteIsThereAfterwards) {
    const SharedFileCase& c = GetParam();
    ScratchFolder dir;
    const std::string file = dir / "shared.ini";
    EnvGuard env;
    env.Set("DOVO_REGISTRY", file);
    WriteAll(file, "; kept\r\n[Other]\r\nx=1\r\n");
    ASSERT_EQ(GetProfileString("Other", "x", "", file), "1");  // parsed and known before the others write

    constexpr int kProcesses = 4;
    ASSERT_TRUE(RunTogether(kProcesses, [&](int process) {
        for (int n = 0; n < c.writes_per_process; ++n) {
            if (!c.write(file, KeyOf(process, n), ValueOf(process, n))) {
                return false;
            }
        }
        return true;
    }));

    int present = 0;
    for (int process = 0; process < kProcesses; ++process) {
        for (int n = 0; n < c.writes_per_process; ++n) {
            present += c.read(file, KeyOf(process, n)) == ValueOf(process, n) ? 1 : 0;
        }
    }
    EXPECT_EQ(present, kProcesses * c.writes_per_process);
    EXPECT_EQ(GetProfileString("Other", "x", "", file), "1");
    EXPECT_EQ(ReadAll(file).rfind("; kept\r\n[Other]\r\nx=1\r\n", 0), 0u);
    EXPECT_EQ(EntryNames(dir.path()), (std::vector<std::string>{"shared.ini", "shared.ini.lock"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProcessesAtOnce,
    ::testing::Values(SharedFileCase{"SettingsFile", 50,
                                     [](const std::string& file, const std::string& key, const std::string& value) {
                                         return WriteProfileString("Keys", key, value, file);
                                     },
                                     [](const std::string& file, const std::string& key) {
                                         return FindProfileString("Keys", key, file);
                                     }},
                      SharedFileCase{
                          "SeveralKeysAtOnce", 25,
                          [](const std::string& file, const std::string& key, const std::string& value) {
                              return WriteProfileStrings({{"Keys", key, value}, {"Last", "written", key}}, file);
                          },
                          [](const std::string& file, const std::string& key) {
                              return FindProfileString("Keys", key, file);
                          }},
                      SharedFileCase{"RegistryStore", 25,
                                     [](const std::string&, const std::string& key, const std::string& value) {
                                         // A key of its own for each value, made first: the key's creation is a write
                                         // too.
                                         const std::string path = "SOFTWARE\\Dovo pack\\" + key;
                                         return RegistryCreateKey(kLocalMachine, path) &&
                                                RegistrySetValue(kLocalMachine, path, "Value", value);
                                     },
                                     [](const std::string&, const std::string& key) {
                                         return RegistryGetValue(kLocalMachine, "SOFTWARE\\Dovo pack\\" + key, "Value");
                                     }}),
    [](const ::testing::TestParamInfo<SharedFileCase>& info) { return std::string(info.param.what); });

// The lock is one per file: every spelling of the name and every link to it shares it, a thread may take it again
// inside its own, and another process waits for it.
TEST(ScopedFileLockTest, OneLockPerFileHeldOffForOthers) {
    ScratchFolder dir;
    const std::string file = dir.Write("Tutor/dvadmin.dul", "[NetworkAdmin]\r\n");
    fs::create_symlink("Tutor/dvadmin.dul", dir.path() / "link.dul");
    const ScopedFileLock outer(dir / "tutor/DVADMIN.DUL");
    ASSERT_TRUE(outer.Held());
    EXPECT_EQ(outer.Target(), fs::path(file));
    struct stat st {};
    ASSERT_EQ(stat((file + ".lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);  // every user's processes may open it
    {
        const ScopedFileLock inner(dir / "link.dul");  // the same file: nested, not a wait
        EXPECT_TRUE(inner.Held());
        EXPECT_TRUE(WriteProfileString("NetworkAdmin", "NumofUsers", "1", file));  // takes it once more
    }
    const auto held_elsewhere = [&] {
        const ScopedFileLock other(file, std::chrono::milliseconds(50));
        return !other.Held();
    };
    EXPECT_TRUE(RunTogether(1, [&](int) { return held_elsewhere(); }));
    EXPECT_EQ(GetProfileString("NetworkAdmin", "NumofUsers", "", file), "1");
}

// ---- Who may write what ----

struct WriterCase {
    const char* what;
    std::function<bool(const std::string& file)> write;
    std::string after;  // the file's bytes once written, from kBefore
};

const std::string kBefore = "[S]\r\nk=1\r\n";

void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.what; }

class EveryWriter : public ::testing::TestWithParam<WriterCase> {
protected:
    // The file the writer writes, with kBefore in it and the mode given, in its own folder.
    std::string Prepare(mode_t folder_mode, mode_t file_mode) {
        fs::create_directories(folder_);
        chmod(folder_.c_str(), folder_mode);
        const std::string file = (folder_ / "dvadmin.dul").string();
        WriteAll(file, kBefore);
        chmod(file.c_str(), file_mode);
        env_.Set("DOVO_REGISTRY", file);
        return file;
    }
    static struct stat StatOf(const std::string& file) {
        struct stat st {};
        stat(file.c_str(), &st);
        return st;
    }

    ScratchFolder dir_;
    fs::path folder_ = dir_.path() / "Tutor";
    EnvGuard env_;
};

// A read-only file is read-only for every process, root's too: refused with "Permission denied", left as it was.
TEST_P(EveryWriter, RefusesAReadOnlyFile) {
    const std::string file = Prepare(0755, 0444);
    EXPECT_FALSE(GetParam().write(file));
    EXPECT_EQ(LastWriteError(), std::make_error_code(std::errc::permission_denied));
    EXPECT_EQ(ReadAll(file), kBefore);
    EXPECT_EQ(StatOf(file).st_mode & 07777, 0444u);
    EXPECT_EQ(CheckMayWrite(file), std::make_error_code(std::errc::permission_denied));
}

// The file keeps its mode, and its group where the process may give it (as root any; otherwise a group of its own).
TEST_P(EveryWriter, KeepsModeAndGroup) {
    const std::string file = Prepare(0755, 0640);
    gid_t group = getegid();
    if (geteuid() == 0) {
        group = kNobodyGroup;
    } else {
        std::vector<gid_t> groups(static_cast<std::size_t>(getgroups(0, nullptr)));
        getgroups(static_cast<int>(groups.size()), groups.data());
        for (const gid_t g : groups) {
            group = g != getegid() ? g : group;
        }
    }
    ASSERT_EQ(chown(file.c_str(), static_cast<uid_t>(-1), group), 0);
    ASSERT_TRUE(GetParam().write(file));
    EXPECT_EQ(ReadAll(file), GetParam().after);
    EXPECT_EQ(StatOf(file).st_mode & 07777, 0640u);
    EXPECT_EQ(StatOf(file).st_gid, group);
    EXPECT_EQ(StatOf(file).st_uid, geteuid());
}

// Another user's file that root writes stays that user's, with its group and mode.
TEST_P(EveryWriter, AnotherUsersFileStaysTheirs) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const std::string file = Prepare(0777, 0664);
    ASSERT_EQ(chown(file.c_str(), kNobody, kNobodyGroup), 0);
    ASSERT_TRUE(GetParam().write(file));
    EXPECT_EQ(ReadAll(file), GetParam().after);
    EXPECT_EQ(StatOf(file).st_uid, kNobody);
    EXPECT_EQ(StatOf(file).st_gid, kNobodyGroup);
    EXPECT_EQ(StatOf(file).st_mode & 07777, 0664u);
}

// As another user (nobody): a file of root's that others may only read, in a folder anyone may write, is refused
// and stays root's; one that others may write is written where it stands and stays root's, also where the folder
// lets nobody make a file (no lock file, no temporary file, no backup there).
TEST_P(EveryWriter, AsAnotherUser) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    const struct {
        const char* what;
        mode_t folder;
        mode_t file;
        bool written;
    } cases[] = {
        {"readable only, folder open to all", 0777, 0664, false},
        {"writable by all, folder open to all", 0777, 0666, true},
        {"writable by all, folder closed", 0755, 0666, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_);
        const std::string file = Prepare(c.folder, c.file);
        const int status = RunAsNobody([&] {
            const bool written = GetParam().write(file);
            return written == c.written &&
                   (written || LastWriteError() == std::make_error_code(std::errc::permission_denied));
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadAll(file), c.written ? GetParam().after : kBefore);
        EXPECT_EQ(StatOf(file).st_uid, 0u);
        EXPECT_EQ(StatOf(file).st_mode & 07777, c.file);
        for (const std::string& name : EntryNames(folder_)) {
            EXPECT_TRUE(name == "dvadmin.dul" || name == "dvadmin.dul.lock") << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EveryWriter,
    ::testing::Values(
        WriterCase{"WholeFile", [](const std::string& file) { return WriteFileAtomic(file, "whole\r\n"); },
                   "whole\r\n"},
        WriterCase{"SettingsFile", [](const std::string& file) { return WriteProfileString("S", "k", "2", file); },
                   "[S]\r\nk=2\r\n"},
        WriterCase{"RegistryStore",
                   [](const std::string&) { return RegistrySetValue(kLocalMachine, "SOFTWARE\\Dovo", "V", "v"); },
                   kBefore + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Dovo]\r\nV=v\r\n"}),
    [](const ::testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.what); });

// A new file in a folder the process may not write is refused with "Permission denied", in a sync batch or not, and
// nothing is left there; where the process may write the folder, the new file is its own.
TEST(NewFile, MadeOnlyWhereTheProcessMayWrite) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    for (const mode_t folder_mode : {mode_t(0755), mode_t(0777)}) {
        for (const bool batch : {false, true}) {
            SCOPED_TRACE(std::to_string(folder_mode) + (batch ? " batch" : ""));
            ScratchFolder dir;
            const fs::path folder = dir.path() / "out";
            fs::create_directories(folder);
            chmod(folder.c_str(), folder_mode);
            const std::string file = (folder / "new.jpg").string();
            const bool open_folder = folder_mode == 0777;
            const int status = RunAsNobody([&] {
                std::optional<ScopedSyncBatch> one_sync;
                if (batch) one_sync.emplace();
                const bool written = WriteFileAtomic(file, "bytes");
                return written == open_folder &&
                       (written || LastWriteError() == std::make_error_code(std::errc::permission_denied));
            });
            EXPECT_EQ(status, 0);
            if (open_folder) {
                struct stat st {};
                ASSERT_EQ(stat(file.c_str(), &st), 0);
                EXPECT_EQ(st.st_uid, kNobody);
                EXPECT_EQ(ReadAll(file), "bytes");
                EXPECT_EQ(EntryNames(folder), std::vector<std::string>{"new.jpg"});
            } else {
                EXPECT_TRUE(EntryNames(folder).empty());
            }
        }
    }
}

// A write in place that stops half-way (the file size limit of the process is hit) puts the old contents back.
TEST(WriteInPlace, AWriteThatFailsHalfWayLeavesTheOldFile) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    ScratchFolder dir;
    const std::string file = dir.Write("dvadmin.dul", kBefore);
    chmod(file.c_str(), 0666);  // root's, written by nobody where it stands
    const int status = RunAsNobody([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        return !WriteFileAtomic(file, std::string(64 * 1024, 'x'));
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadAll(file), kBefore);
    EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{"dvadmin.dul"});
}

// ---- Where no lock file can serve ----

// Eight processes of a hundred keys each into one settings file whose lock file cannot serve: every key is there
// afterwards, as with a lock file. The folder stands in for it, the same for every writer where the name leaves no
// room for ".lock" or a link stands at the lock file's name (never followed); and where some writers may make no
// lock file (nobody, in root's folder) while the others make one and use it, the two kinds never overlap.
TEST(LockStandIn, NoWriterLosesAnothersKeys) {
    const struct {
        const char* what;
        std::string name;
        bool link_at_lock;
        bool half_as_nobody;
    } cases[] = {
        {"a name with no room for .lock", std::string(248, 's') + ".ini", false, false},
        {"a dangling link at the lock file's name", "s.ini", true, false},
        {"writers who may make no lock file beside writers who make it", "s.ini", false, true},
    };
    constexpr int kProcesses = 8;
    constexpr int kKeys = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.half_as_nobody && geteuid() != 0) {
            continue;  // the tests run as root to act as another user
        }
        ScratchFolder dir;
        const std::string file = dir / c.name;
        WriteAll(file, "[Other]\r\nx=1\r\n");
        chmod(file.c_str(), 0666);
        if (c.link_at_lock) {
            fs::create_symlink("nowhere", dir.path() / (c.name + ".lock"));
        }
        EXPECT_TRUE(RunTogether(kProcesses, [&](int process) {
            if (c.half_as_nobody && process % 2 == 1 && !BecomeNobody()) {
                return false;
            }
            if (c.half_as_nobody && process % 2 == 0) {
                // The lock file comes into being while the others are at work without it.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            for (int n = 0; n < kKeys; ++n) {
                if (!WriteProfileString("Keys", KeyOf(process, n), ValueOf(process, n), file)) {
                    return false;
                }
            }
            return true;
        }));
        int present = 0;
        for (int process = 0; process < kProcesses; ++process) {
            for (int n = 0; n < kKeys; ++n) {
                present += FindProfileString("Keys", KeyOf(process, n), file) == ValueOf(process, n) ? 1 : 0;
            }
        }
        EXPECT_EQ(present, kProcesses * kKeys);
        EXPECT_EQ(GetProfileString("Other", "x", "", file), "1");
        if (c.link_at_lock) {
            EXPECT_TRUE(fs::is_symlink(dir.path() / (c.name + ".lock")));
            EXPECT_EQ(EntryNames(dir.path()), (std::vector<std::string>{c.name, c.name + ".lock"}));
        } else if (c.half_as_nobody) {
            EXPECT_EQ(EntryNames(dir.path()), (std::vector<std::string>{c.name, c.name + ".lock"}));
        } else {
            EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{c.name});
        }
    }
}

// ---- The bound on the wait for a lock ----

// Holds a file's lock the way another user's process may: an flock on the lock file (or on the file itself), which
// anyone who may read it can take.
class LockHolder {
public:
    explicit LockHolder(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644)) {
        EXPECT_EQ(flock(fd_, LOCK_EX), 0);
    }
    ~LockHolder() { LetGo(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    void LetGo() {
        if (fd_ >= 0) {
            close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_;
};

const std::error_code kBusy = std::make_error_code(std::errc::device_or_resource_busy);

// While another process holds the lock past the bound, every read-change-write of a shared file fails as busy and
// leaves the file as it was.
TEST(LockWaitBound, AWriteThatCannotHaveTheLockFailsAsBusy) {
    const struct {
        const char* what;
        std::function<bool(const std::string& file)> write;
    } cases[] = {
        {"a key", [](const std::string& file) { return WriteProfileString("S", "k", "2", file); }},
        {"several keys",
         [](const std::string& file) {
             return WriteProfileStrings({{"S", "k", "2"}, {"T", "t", "3"}}, file);
         }},
        {"a key deleted", [](const std::string& file) { return WriteProfileString("S", "k", std::nullopt, file); }},
        {"a section deleted", [](const std::string& file) { return DeleteProfileSection("S", file); }},
        {"a section", [](const std::string& file) { return WriteProfileSection("S", {"k=2"}, file); }},
        {"a registry value",
         [](const std::string&) { return RegistrySetValue(kLocalMachine, "SOFTWARE\\Dovo", "V", "v"); }},
        {"a registry key", [](const std::string&) { return RegistryCreateKey(kLocalMachine, "SOFTWARE\\Dovo"); }},
    };
    const ScopedLockWait short_wait(std::chrono::milliseconds(200));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        const std::string file = dir.Write("dvsetup.ini", kBefore);
        EnvGuard env;
        env.Set("DOVO_REGISTRY", file);
        LockHolder other(file + ".lock");
        EXPECT_FALSE(c.write(file));
        EXPECT_EQ(LastWriteError(), kBusy);
        EXPECT_EQ(ReadAll(file), kBefore);
        const ScopedFileLock lock(file);
        EXPECT_FALSE(lock.Held());
        EXPECT_EQ(lock.Error(), kBusy);
    }
}

// A write in place takes the lock of the file itself (another process holds it while it writes the file where it
// stands); held past the bound, the write fails as busy and the file stays as it was. (Should it wait on, the test
// lets go of the lock after 30 seconds, so that the write ends, and fails.)
TEST(LockWaitBound, AWriteInPlaceHeldOffFailsAsBusy) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    ScratchFolder dir;
    const std::string file = dir.Write("dvsetup.ini", kBefore);
    chmod(file.c_str(), 0666);  // root's, written by nobody where it stands
    LockHolder other(file);
    auto write = std::async(std::launch::async, [&] {
        return RunAsNobody([&] {
            other.LetGo();  // the child's copy of the holder's descriptor: the lock stays the test's
            const ScopedLockWait short_wait(std::chrono::milliseconds(200));
            return !WriteFileAtomic(file, "new\r\n") && LastWriteError() == kBusy;
        });
    });
    if (write.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        other.LetGo();
        ADD_FAILURE() << "the write waited for the lock without end";
    }
    EXPECT_EQ(write.get(), 0);
    EXPECT_EQ(ReadAll(file), kBefore);
}

// The bound holds without a shorter one set: a settings write held off by a lock that is never let go of returns,
// busy, instead of waiting for ever. (Should it wait on, the test lets go of the lock after 30 seconds, so that the
// write ends, and fails.)
TEST(LockWaitBound, TheWriterGivesUpRatherThanWaitForEver) {
    ScratchFolder dir;
    const std::string file = dir.Write("dvsetup.ini", kBefore);
    LockHolder other(file + ".lock");
    auto write = std::async(std::launch::async, [&] {
        const bool written = WriteProfileString("S", "k", "2", file);
        return std::make_pair(written, LastWriteError());
    });
    if (write.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        other.LetGo();
        ADD_FAILURE() << "the write waited for the lock without end";
    }
    const auto [written, error] = write.get();
    EXPECT_FALSE(written);
    EXPECT_EQ(error, kBusy);
    EXPECT_EQ(ReadAll(file), kBefore);
}

}  // namespace
