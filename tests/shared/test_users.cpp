// The user table, the session files (conwpp.dul, connect.dul, cwpp.dul), the scratch-file list and the end of a
// session, on temporary installations with the clock standing at 2024-03-05 14:30:15.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "dovo/shared/texts.hpp"
#include "dovo/shared/users.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/file_lock.hpp"
#include "dovo/win/profile.hpp"
#include "processes.hpp"
#include "recording_host.hpp"
#include "shared_test_support.hpp"

namespace dovo::shared::test {
namespace {

using dovo::win::SuiteError;

// A text field as the record files hold it.
std::string Pad(const std::string& text, std::size_t length) {
    std::string field = text.substr(0, length);
    field.resize(length, ' ');
    return field;
}

std::string CountRecord(int16_t count, std::size_t length) {
    std::string record(length, '\0');
    record[0] = static_cast<char>(count & 0xFF);
    record[1] = static_cast<char>((count >> 8) & 0xFF);
    return record;
}

class UsersTest : public SharedTest {
protected:
    UsersTest() {
        Shared().folders.ProgramFolder = Home();
        Shared().folders.TutorFolder = Home() + "Tutor/";
        Shared().folders.TempFolder = Home() + "temp/";
        fs::create_directories(install_.Home() / "Tutor");
        fs::create_directories(install_.Home() / "temp");
        CurrentUser& user = Shared().user;
        user.UserCode = "abc";
        user.UserName = "Ann Smith";
        user.PrivateFolder = Home() + "private/abc/";
        user.UserSettingsFile = Home() + "Tutor/dvoabc.ini";
    }
    std::string Tutor(const std::string& name) const { return HomePath("Tutor/" + name); }

    // The connected-user entry of a code for the current user at the test clock.
    std::string Entry(const std::string& code, const std::string& name = "Ann Smith") const {
        return Pad(code, 3) + Pad(name, 30) + "2024-03-0514:30:15" + Pad(Shared().user.PrivateFolder, 40);
    }
    // A record file of the count and entries, then blank records up to `records`.
    static std::string RecordFileBytes(int16_t count, const std::vector<std::string>& entries, std::size_t length,
                                       std::size_t records) {
        std::string bytes = CountRecord(count, length);
        for (const std::string& entry : entries) {
            bytes += entry;
        }
        while (bytes.size() < records * length) {
            bytes += std::string(length, ' ');
        }
        return bytes;
    }
};

// ---- The user table -----------------------------------------------------------------------------------------------

TEST_F(UsersTest, FindUserInTheTable) {
    Put("Tutor/dvadmin.dul",
        "[NetworkAdmin]\r\nnumofusers=3\r\n"
        "[User1]\r\nID=xyz\r\nName=Xavier\r\n"
        "[User2]\r\nID=ABC\r\nName=  Ann Smith \r\nPrivatePath=/srv/ann\r\nDefaultUT=2\r\nGUID=\r\nField= f \r\n"
        "Mode=3\r\n"
        "[User3]\r\nID= guy \r\nGUID={G-3}\r\nField= g \r\n");
    EXPECT_EQ(GetUserCount(), 3);

    UserEntry ann;
    ann.guid = "kept";
    ASSERT_TRUE(FindUserById("abc", ann));  // the ID differs in case only
    EXPECT_EQ(ann.name, "Ann Smith");
    EXPECT_EQ(ann.private_folder, "/srv/ann/");
    EXPECT_EQ(ann.default_ut, 2);
    EXPECT_EQ(ann.index, 2);
    EXPECT_EQ(ann.guid, "kept");  // an empty GUID leaves the caller's value
    EXPECT_EQ(ann.field, "f");    // the profile reader trims every value
    EXPECT_EQ(ann.mode, 3);

    UserEntry xavier;
    ASSERT_TRUE(FindUserById("XYZ", xavier));
    EXPECT_EQ(xavier.private_folder, Home() + "private/");  // no PrivatePath
    EXPECT_EQ(xavier.default_ut, 1);
    EXPECT_EQ(xavier.mode, 1);

    UserEntry guy;
    ASSERT_TRUE(FindUserByGuid("{g-3}", guy));
    EXPECT_EQ(guy.user_code, "guy");
    EXPECT_EQ(guy.name, "User Name Omitted");  // no Name
    EXPECT_EQ(guy.field, "g");
    EXPECT_EQ(guy.index, 3);

    UserEntry nobody;
    nobody.name = "as given";
    EXPECT_FALSE(FindUserById("qqq", nobody));
    EXPECT_EQ(nobody.name, "as given");
    EXPECT_EQ(nobody.index, 0);
}

TEST_F(UsersTest, NoUsersFindsNobody) {
    UserEntry user;
    EXPECT_FALSE(FindUserById("abc", user));  // no table
    Put("Tutor/dvadmin.dul", "[NetworkAdmin]\r\nNumofUsers=0\r\n[User1]\r\nID=abc\r\n");
    EXPECT_FALSE(FindUserById("abc", user));
    EXPECT_EQ(user.name, "");
}

// ---- Logged-in users ----------------------------------------------------------------------------------------------

TEST_F(UsersTest, TheFirstLoginMakesAFileOfAHundredRecords) {
    EXPECT_FALSE(IsUserConnected("abc"));
    EXPECT_EQ(GetConnectedCount(), 0);
    EXPECT_TRUE(LoginUser());
    const std::string bytes = ReadAll(Tutor("conwpp.dul"));
    EXPECT_EQ(bytes.size(), 9100u);
    EXPECT_EQ(bytes, RecordFileBytes(1, {Entry("abc")}, 91, 100));
    EXPECT_TRUE(IsUserConnected("ABC"));
    EXPECT_EQ(GetConnectedCount(), 1);
    EXPECT_TRUE(host_.MessageTexts().empty());
}

TEST_F(UsersTest, LoggingInAgainAsks) {
    UseStubDictionary({4107, 6953, 6954, 6955, 6956, 6957, 6958});
    const struct {
        MsgAnswer answer;
        bool result;
        int16_t count;
    } cases[] = {{MsgAnswer::No, false, 1}, {MsgAnswer::Yes, true, 2}};
    for (const auto& c : cases) {
        RecordingHost host;
        dovo::ui::ScopedHost scope(host);
        fs::remove(Tutor("conwpp.dul"));
        Shared().user.UserCode = "xyz";
        AddConnectedUser("xyz");
        AddConnectedUser("abc");
        Shared().user.UserCode = "abc";
        host.Answer(c.answer);
        EXPECT_EQ(LoginUser(), c.result);
        ASSERT_EQ(host.MessageTexts().size(), 1u);
        EXPECT_EQ(host.MessageTexts()[0], "T4107 'abc' T6953\nT6954\nT6955\nT6956\nT6957\nT6958");
        EXPECT_EQ(host.Calls()[1].request.title, "Test Program");
        EXPECT_EQ(host.Calls()[1].request.buttons, dovo::ui::MsgButtons::YesNo);
        // The old entry goes either way; Yes adds the user again after the others.
        EXPECT_EQ(GetConnectedCount(), c.count);
        EXPECT_EQ(IsUserConnected("abc"), c.result);
        EXPECT_TRUE(IsUserConnected("xyz"));
    }
}

TEST_F(UsersTest, RemoveConnectedUserTakesEveryEntryOfTheCode) {
    AddConnectedUser("abc");
    AddConnectedUser("xyz");
    AddConnectedUser("ABC");
    EXPECT_EQ(GetConnectedCount(), 3);
    RemoveConnectedUser("abc");
    EXPECT_EQ(ReadAll(Tutor("conwpp.dul")), RecordFileBytes(1, {Entry("xyz")}, 91, 101));
    RemoveConnectedUser("nobody");  // nothing of it: the rest is rewritten as it was
    EXPECT_EQ(GetConnectedCount(), 1);
}

TEST_F(UsersTest, AHundredAndFirstEntryIsRefused) {
    for (int i = 0; i < 100; ++i) {
        AddConnectedUser("u" + std::to_string(i % 10));
    }
    const std::string before = ReadAll(Tutor("conwpp.dul"));
    EXPECT_EQ(before.size(), 101u * 91u);
    try {
        AddConnectedUser("one");
        FAIL() << "no error";
    } catch (const SuiteError& e) {
        EXPECT_EQ(e.number, 9);
    }
    EXPECT_EQ(ReadAll(Tutor("conwpp.dul")), before);
}

TEST_F(UsersTest, DamagedCounts) {
    const struct {
        const char* name;
        std::string bytes;
        int16_t count;
        bool connected;
    } cases[] = {
        {"shorter than record 1", std::string("\x01", 1), 0, false},
        {"a count in a file shorter than record 1", CountRecord(1, 91).substr(0, 52), 0, false},
        {"a negative count", CountRecord(-2, 91) + Entry("abc"), 0, false},
        {"shorter than its count says", CountRecord(5, 91) + Entry("xyz") + Entry("abc").substr(0, 50), 5, false},
        {"the entry within the file", CountRecord(5, 91) + Entry("xyz") + Entry("abc"), 5, true},
    };
    for (const auto& c : cases) {
        Put("Tutor/conwpp.dul", c.bytes);
        EXPECT_EQ(GetConnectedCount(), c.count) << c.name;
        EXPECT_EQ(IsUserConnected("abc"), c.connected) << c.name;
    }
    // A negative count adds as a new file does.
    Put("Tutor/conwpp.dul", CountRecord(-2, 91));
    AddConnectedUser("abc");
    EXPECT_EQ(GetConnectedCount(), 1);
    // Removing from a file shorter than its count keeps what is there and writes no more than record 101.
    Put("Tutor/conwpp.dul", CountRecord(300, 91) + Entry("xyz") + Entry("abc"));
    RemoveConnectedUser("abc");
    EXPECT_EQ(ReadAll(Tutor("conwpp.dul")), RecordFileBytes(1, {Entry("xyz")}, 91, 101));
}

// ---- Files in use -------------------------------------------------------------------------------------------------

TEST_F(UsersTest, OpenFiles) {
    std::string who = "none";
    EXPECT_FALSE(FindOpenFile("/loads/one.dlf", who));
    AddOpenFile("/Loads/One.DLF");
    const std::string entry = Pad("abc", 3) + Pad("Ann Smith", 30) + "2024-03-0514:30:15" + Pad("/Loads/One.DLF", 256);
    EXPECT_EQ(ReadAll(Tutor("cwpp.dul")), CountRecord(1, 307) + entry);
    EXPECT_EQ(ReadAll(Tutor("cwpp.dul")).size(), 614u);
    EXPECT_EQ(host_.PendingMessageRuns(), 4);

    const std::string long_path = "/loads/" + std::string(293, 'x');  // 300 bytes: the entry keeps 256
    Shared().user.UserName = "Bob";
    AddOpenFile(long_path);
    AddOpenFile("/loads/two.dlf");
    const struct {
        std::string path;
        bool found;
        const char* who;
    } cases[] = {
        {"/loads/one.dlf", true, "Ann Smith"},     // other case
        {"/Loads/One.DLF   ", true, "Ann Smith"},  // trailing blanks
        {long_path, true, "Bob"},
        {long_path.substr(0, 256) + "yyy", true, "Bob"},  // the same first 256 bytes
        {"/loads/three.dlf", false, "none"},
    };
    for (const auto& c : cases) {
        who = "none";
        EXPECT_EQ(FindOpenFile(c.path, who), c.found) << c.path;
        EXPECT_EQ(who, c.who) << c.path;
    }

    RemoveOpenFile(long_path);
    EXPECT_FALSE(FindOpenFile(long_path, who));
    const std::string bytes = ReadAll(Tutor("cwpp.dul"));
    EXPECT_EQ(bytes.size(), 4u * 307u);  // the record after the kept ones stays
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x02\x00", 2));
    EXPECT_TRUE(FindOpenFile("/LOADS/TWO.DLF", who));
    EXPECT_EQ(who, "Bob");
}

// ---- Scratch files and the end of a session -----------------------------------------------------------------------

TEST_F(UsersTest, CleanTempFilesDeletesOnlyTheSessionsOwnFiles) {
    const std::string in_temp = Put("temp/a.tmp", "a");
    const std::string in_private = Put("private/abc/b.tmp", "b");
    const std::string outside = (install_.Root() / "outside.txt").string();
    WriteAll(outside, "keep");
    const std::string link = HomePath("temp/link.tmp");
    fs::create_symlink(outside, link);
    const std::string escape = Home() + "temp/../../outside.txt";  // into the temporary folder and out again
    AppendTempList(in_temp);
    AppendTempList("");
    AppendTempList("   ");
    AppendTempList(Home() + "temp/missing.tmp");
    AppendTempList("  " + in_private + "  ");
    AppendTempList(outside);
    AppendTempList(link);
    AppendTempList(escape);
    EXPECT_TRUE(fs::exists(Tutor("TempList.abc")));

    CleanTempFiles();

    EXPECT_FALSE(fs::exists(in_temp));
    EXPECT_FALSE(fs::exists(in_private));
    EXPECT_EQ(ReadAll(outside), "keep");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(Tutor("TempList.abc")));
    CleanTempFiles();  // no list: nothing
}

// The scratch list may name anything in the session's folders, but the suite's own files there stay: only what a
// session could have made is deleted.
TEST_F(UsersTest, CleanTempFilesNeverDeletesTheSuitesOwnFiles) {
    Shared().dictionary.DictFileName = "MyLang.dic";
    const std::vector<std::string> own = {"Tutor/dvadmin.dul",        "Tutor/DVADMIN.CNF",
                                          "Tutor/conwpp.dul",         "Tutor/connect.dul",
                                          "Tutor/cwpp.dul",           "Tutor/cwpp.dul.lock",
                                          "Tutor/dvlang1.lan",        "Tutor/mylang.dic",
                                          "Tutor/dvoabc.ini",         "Tutor/dvsetup.duf",
                                          "temp/dvExt.ini",           "Tutor/name.map",
                                          "Tutor/program.rel",        "Tutor/EURO1208.pa4",
                                          "Tutor/CASES.L01",          "private/abc/PALLET.DLF",
                                          "private/abc/old.dl2",      "Tutor/fcamdb",
                                          "Tutor/primariesmdb",       "private/abc/fcas.mdb",
                                          "Tutor/TempList.xyz",       "temp/dvoabc.ini.dovopack-backup",
                                          "temp/.dovopack-Ab12Cd.tmp"};
    for (const std::string& name : own) {
        Put(name, "the suite's own");
        AppendTempList(HomePath(name));
    }
    const std::vector<std::string> scratch = {"temp/export.xml", "Tutor/CASES.L01.tmp", "private/abc/pallet.jpg",
                                              "temp/LOAD.LOG"};
    for (const std::string& name : scratch) {
        AppendTempList(Put(name, "made by the session"));
    }

    CleanTempFiles();

    for (const std::string& name : own) {
        EXPECT_EQ(ReadAll(install_.Home() / name), "the suite's own") << name;
    }
    for (const std::string& name : scratch) {
        EXPECT_FALSE(fs::exists(install_.Home() / name)) << name;
    }
    EXPECT_FALSE(fs::exists(Tutor("TempList.abc")));
}

// Programs writing the user table at the same time, each its own users: every user is there afterwards.
TEST_F(UsersTest, ProcessesWritingTheUserTableAtOnceLoseNoUser) {
    const std::string table = Tutor("dvadmin.dul");
    constexpr int kProcesses = 4;
    constexpr int kUsers = 25;
    WriteAll(table, "[NetworkAdmin]\r\nNumofUsers=" + std::to_string(kProcesses * kUsers) + "\r\n");
    const auto code = [](int i) { return std::to_string(100 + i); };
    ASSERT_TRUE(dovo::test_support::RunTogether(kProcesses, [&](int process) {
        for (int n = 0; n < kUsers; ++n) {
            const int i = process * kUsers + n + 1;
            const std::string section = "User" + std::to_string(i);
            if (!dovo::win::WriteProfileStrings({{section, "ID", code(i)}, {section, "Name", "User " + code(i)}},
                                                table)) {
                return false;
            }
        }
        return true;
    }));
    int found = 0;
    for (int i = 1; i <= kProcesses * kUsers; ++i) {
        UserEntry user;
        found += FindUserById(code(i), user) && user.name == "User " + code(i) && user.index == i ? 1 : 0;
    }
    EXPECT_EQ(found, kProcesses * kUsers);
}

TEST_F(UsersTest, EndSessionOnAMissingSessionFile) {
    EndSession();
    const std::string bytes = ReadAll(Tutor("connect.dul"));
    EXPECT_EQ(bytes.size(), 9191u);
    EXPECT_EQ(bytes, RecordFileBytes(0, {}, 91, 101));
    EXPECT_EQ(ReadAll(Shared().user.UserSettingsFile), "[Other]\r\ncleanup=0\r\n");
}

TEST_F(UsersTest, EndSessionTakesTheUserOutAndTidiesUp) {
    const struct {
        const char* name;
        std::vector<std::string> entries;
        std::vector<std::string> kept;
    } cases[] = {
        {"the user's entries go", {Entry("xyz"), Entry("ABC"), Entry("qrs")}, {Entry("xyz"), Entry("qrs")}},
        {"another user's session is left", {Entry("xyz"), Entry("qrs")}, {Entry("xyz"), Entry("qrs")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put("Tutor/connect.dul", RecordFileBytes(static_cast<int16_t>(c.entries.size()), c.entries, 91, 0));
        const std::string pli = Put("temp/PLI.abc", "x");
        const std::string dcs = Put("temp/DCS.abc", "x");
        const std::string listed = Put("temp/listed.tmp", "x");
        AppendTempList(listed);
        Shared().user.CleanUpFlag = 1;
        Shared().HalvorLinkActive = -1;
        WriteAll(install_.WinDir() / "halvordovo.ini", "[general]\r\nActiveConnection=1\r\n");

        EndSession();

        EXPECT_EQ(ReadAll(Tutor("connect.dul")), RecordFileBytes(static_cast<int16_t>(c.kept.size()), c.kept, 91, 101));
        EXPECT_FALSE(fs::exists(pli));
        EXPECT_FALSE(fs::exists(dcs));
        EXPECT_FALSE(fs::exists(listed));
        EXPECT_EQ(ReadAll(Shared().user.UserSettingsFile), "[Other]\r\ncleanup=1\r\n");
        EXPECT_EQ(ReadAll(install_.WinDir() / "halvordovo.ini"), "[general]\r\nActiveConnection=0\r\n");
    }
}

TEST_F(UsersTest, AShortCodeIsPaddedWithBlanksInFileNames) {
    Shared().user.UserCode = "ab";
    AppendTempList("/x");
    EXPECT_TRUE(fs::exists(Tutor("TempList.ab ")));
    AddConnectedUser("ab");
    EXPECT_TRUE(IsUserConnected("ab"));
}

// ---- Other users in the tutor folder ------------------------------------------------------------------------------

// A tutor folder every user may write (sticky, as shared folders are): a link another user put at the name of a
// session file or of the scratch list is not followed. The routine fails, the root-only file the link points to
// keeps its bytes and mode, and the link stays.
TEST_F(UsersTest, LinksAnotherUserPutInTheTutorFolderAreNotFollowed) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    const fs::path closed = install_.Root() / "root-only";
    fs::create_directories(closed);
    chmod(closed.c_str(), 0700);
    const fs::path secret = closed / "secret";
    const std::string kept(614, 'r');  // as long as two records of cwpp.dul
    chmod((install_.Home() / "Tutor").c_str(), 01777);
    const struct {
        const char* name;
        std::function<void()> routine;
    } cases[] = {
        {"conwpp.dul", [] { AddConnectedUser("abc"); }},
        {"cwpp.dul", [] { AddOpenFile("/loads/one.dlf"); }},
        {"TempList.abc", [] { AppendTempList("/loads/one.tmp"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(secret, kept);
        chmod(secret.c_str(), 0600);
        const fs::path link = install_.Home() / "Tutor" / c.name;
        fs::create_symlink(secret, link);
        ASSERT_EQ(lchown(link.c_str(), dovo::test_support::kNobody, dovo::test_support::kNobodyGroup), 0);
        EXPECT_THROW(c.routine(), SuiteError);
        EXPECT_EQ(ReadAll(secret), kept);
        struct stat st {};
        EXPECT_EQ(stat(secret.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_TRUE(fs::is_symlink(link));
        fs::remove(link);
    }
}

// A session file whose lock another process holds past the bound: the routine fails (busy) rather than write
// without the lock, and the file stays as it was.
TEST_F(UsersTest, ASessionFileHeldByAnotherProcessIsNotWritten) {
    const std::string before = RecordFileBytes(1, {Entry("xyz")}, 91, 101);
    const std::string file = Put("Tutor/conwpp.dul", before);
    const int holder = open((file + ".lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    const dovo::win::ScopedLockWait short_wait(std::chrono::milliseconds(200));
    try {
        AddConnectedUser("abc");
        ADD_FAILURE() << "written without the lock";
    } catch (const SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kPathFileAccess);
        EXPECT_NE(e.description.find("busy"), std::string::npos) << e.description;
    }
    close(holder);
    EXPECT_EQ(ReadAll(file), before);
}

}  // namespace
}  // namespace dovo::shared::test
