// The user table, the session files of the tutor folder and the end of a session.
#include <gtest/gtest.h>

#include "dovo/shared/record_file.hpp"
#include "dovo/shared/texts.hpp"
#include "dovo/shared/users.hpp"
#include "dovo/win/error.hpp"
#include "shared_test_support.hpp"

namespace dovo::shared::test {
namespace {

std::string Count(int16_t n) {
    const auto v = static_cast<uint16_t>(n);
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
std::string Blanks(std::size_t n) { return std::string(n, ' '); }
// An entry of conwpp.dul or connect.dul.
std::string UserRecord(const std::string& code, const std::string& name, const std::string& folder) {
    return FixedField(code, 3) + FixedField(name, 30) + "2026-03-07" + "09:05:04" + FixedField(folder, 40);
}
// A record file: record 1 with the count (zeros after it), then the records.
std::string RecordFileBytes(int16_t count, std::size_t length, const std::vector<std::string>& records) {
    std::string bytes = Count(count) + std::string(length - 2, '\0');
    for (const std::string& r : records) {
        bytes += r;
    }
    return bytes;
}

class Users : public SharedTest {
protected:
    void SetUp() override {
        fs::create_directories(install_.Home() / "tutor");
        fs::create_directories(install_.Home() / "temp");
        Shared().folders.ProgramFolder = Home();
        Shared().folders.TutorFolder = Home() + "tutor/";
        Shared().folders.TempFolder = Home() + "temp/";
        CurrentUser& user = Shared().user;
        user.UserCode = "abc";
        user.UserName = "Ann Example";
        user.PrivateFolder = Home() + "private/";
        user.UserSettingsFile = Home() + "tutor/dvoabc.ini";
        host_.SetNow({2026, 3, 7, 9, 5, 4});
    }
    fs::path Tutor(const std::string& name) const { return install_.Home() / "tutor" / name; }
    std::string Own() const { return UserRecord("abc", "Ann Example", Home() + "private/"); }
};

TEST_F(Users, UserTableLookUps) {
    const std::string table = "[NetworkAdmin]\r\nnumofusers=3\r\n"
                              "[User1]\r\nID=xyz\r\nName=Xavier\r\nPrivatePath=/p/x\r\nGUID=G-1\r\n"
                              "[User2]\r\nID= Abc \r\nGUID=\r\nField=\r\nDefaultUT=3\r\nMode=2\r\n"
                              "[User3]\r\nID=def\r\nName=  Dee  \r\nPrivatePath=\r\nGUID=g-3\r\nField= f3 \r\n";
    Put("tutor/dvadmin.dul", table);
    EXPECT_EQ(GetUserCount(), 3);

    UserTableEntry user;
    user.guid = "caller's";
    user.field = "caller's field";
    user.private_folder = "untouched";
    EXPECT_TRUE(FindUserById("XYZ", user));  // case ignored
    EXPECT_EQ(user.name, "Xavier");
    EXPECT_EQ(user.private_folder, "/p/x/");
    EXPECT_EQ(user.default_ut, 1);
    EXPECT_EQ(user.guid, "G-1");
    EXPECT_EQ(user.field, "caller's field");  // no Field key
    EXPECT_EQ(user.mode, 1);
    EXPECT_EQ(user.index, 1);

    user = UserTableEntry{};
    user.guid = "kept";
    user.field = "kept field";
    EXPECT_TRUE(FindUserById("abc", user));  // the ID is "Abc"
    EXPECT_EQ(user.name, "User Name Omitted");
    EXPECT_EQ(user.private_folder, Home() + "private/");
    EXPECT_EQ(user.default_ut, 3);
    EXPECT_EQ(user.guid, "kept");  // present and empty: the caller's value stays
    EXPECT_EQ(user.field, "kept field");
    EXPECT_EQ(user.mode, 2);
    EXPECT_EQ(user.index, 2);

    UserTableEntry before;
    before.name = "n";
    before.private_folder = "p";
    before.code = "c";
    UserTableEntry after = before;
    EXPECT_FALSE(FindUserById("qqq", after));  // no match touches nothing
    EXPECT_FALSE(FindUserByGuid("nope", after));
    EXPECT_EQ(after.name, "n");
    EXPECT_EQ(after.private_folder, "p");
    EXPECT_EQ(after.code, "c");
    EXPECT_EQ(after.index, 0);

    EXPECT_TRUE(FindUserByGuid("G-3", after));
    EXPECT_EQ(after.code, "def");  // the ID, trimmed
    EXPECT_EQ(after.name, "Dee");
    EXPECT_EQ(after.private_folder, "p");  // present and empty
    EXPECT_EQ(after.field, "f3");          // trimmed by the GUID look-up
    EXPECT_EQ(after.index, 3);

    Put("tutor/dvadmin.dul", "[NetworkAdmin]\r\nNumofUsers=0\r\n[User1]\r\nID=xyz\r\n");
    EXPECT_FALSE(FindUserById("xyz", after));  // no users
    fs::remove(Tutor("dvadmin.dul"));
    EXPECT_EQ(GetUserCount(), 0);
    EXPECT_FALSE(FindUserById("xyz", after));  // no table
}

TEST_F(Users, FirstLoginWritesOneHundredRecords) {
    EXPECT_FALSE(IsUserConnected("abc"));
    EXPECT_EQ(GetConnectedCount(), 0);
    EXPECT_TRUE(LoginUser());
    std::vector<std::string> records{Own()};
    records.resize(99, Blanks(91));
    const std::string expected = RecordFileBytes(1, 91, records);
    ASSERT_EQ(expected.size(), 9100u);
    EXPECT_EQ(ReadAll(Tutor("conwpp.dul")), expected);
    EXPECT_TRUE(host_.MessageTexts().empty());
    EXPECT_TRUE(IsUserConnected("ABC"));
    EXPECT_EQ(GetConnectedCount(), 1);
}

TEST_F(Users, LoginQuestion) {
    UseStubDictionary({4107, 6953, 6954, 6955, 6956, 6957, 6958});
    Shared().program.title = "Stackpad";
    for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        const std::string other = UserRecord("xyz", "Xavier", "/x/");
        WriteAll(Tutor("conwpp.dul"), RecordFileBytes(2, 91, {Own(), other}));
        host_.Answer(answer);
        EXPECT_EQ(LoginUser(), answer == MsgAnswer::Yes);
        // Either way the old entry goes (records 2 to 101 rewritten); Yes then adds the login after the other user.
        std::vector<std::string> records{other};
        if (answer == MsgAnswer::Yes) {
            records.push_back(Own());
        }
        const auto count = static_cast<int16_t>(records.size());
        records.resize(100, Blanks(91));
        EXPECT_EQ(ReadAll(Tutor("conwpp.dul")), RecordFileBytes(count, 91, records));
    }
    const auto& calls = host_.Calls();
    ASSERT_EQ(host_.MessageTexts().size(), 2u);
    EXPECT_EQ(host_.MessageTexts()[0], "T4107 'abc' T6953\nT6954\nT6955\nT6956\nT6957\nT6958");
    for (const auto& call : calls) {
        if (call.kind == RecordingHost::Call::Message) {
            EXPECT_EQ(call.request.title, "Stackpad");
        }
    }
}

TEST_F(Users, RemoveConnectedUserDropsEveryEntryOfTheCode) {
    const std::string x = UserRecord("xyz", "Xavier", "/x/");
    WriteAll(Tutor("conwpp.dul"), RecordFileBytes(4, 91, {Own(), x, UserRecord("ABC", "Again", "/a/"), x}));
    RemoveConnectedUser("abc ");
    std::vector<std::string> records{x, x};
    records.resize(100, Blanks(91));
    EXPECT_EQ(ReadAll(Tutor("conwpp.dul")), RecordFileBytes(2, 91, records));
}

TEST_F(Users, DamagedCountsReadOnlyWhatIsThere) {
    const struct {
        std::string bytes;
        bool connected;
        int16_t count;
    } cases[] = {
        {"", false, 0},                                                  // shorter than record 1
        {Count(1) + std::string(50, '\0'), false, 0},                    // still shorter than record 1
        {RecordFileBytes(-3, 91, {Own()}), false, 0},                    // a negative count
        {RecordFileBytes(5, 91, {Own()}), true, 5},                      // a count beyond the file
        {RecordFileBytes(5, 91, {Own()}).substr(0, 91 + 50), false, 5},  // a cut record is not read
    };
    for (const auto& c : cases) {
        WriteAll(Tutor("conwpp.dul"), c.bytes);
        EXPECT_EQ(IsUserConnected("abc"), c.connected) << c.bytes.size();
        EXPECT_EQ(GetConnectedCount(), c.count) << c.bytes.size();
    }
    // A negative count adds as a new file; a count beyond the file writes right after it.
    WriteAll(Tutor("conwpp.dul"), RecordFileBytes(-3, 91, {}));
    AddConnectedUser("abc");
    EXPECT_EQ(fs::file_size(Tutor("conwpp.dul")), 9100u);
}

TEST_F(Users, AHundredAndFirstEntryIsRefused) {
    std::vector<std::string> full(100, UserRecord("xyz", "Xavier", "/x/"));
    const std::string bytes = RecordFileBytes(100, 91, full);
    WriteAll(Tutor("conwpp.dul"), bytes);
    try {
        AddConnectedUser("abc");
        ADD_FAILURE() << "no error";
    } catch (const dovo::win::SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kSubscriptOutOfRange);
    }
    EXPECT_EQ(ReadAll(Tutor("conwpp.dul")), bytes);
}

TEST_F(Users, OpenFiles) {
    std::string who = "nobody";
    EXPECT_FALSE(FindOpenFile("/data/a.dlf", who));  // no cwpp.dul
    RemoveOpenFile("/data/a.dlf");
    EXPECT_FALSE(fs::exists(Tutor("cwpp.dul")));

    AddOpenFile("/data/Load A.DLF");
    const std::string entry_a = FixedField("abc", 3) + FixedField("Ann Example", 30) + "2026-03-07" + "09:05:04" +
                                FixedField("/data/Load A.DLF", 256);
    EXPECT_EQ(ReadAll(Tutor("cwpp.dul")), RecordFileBytes(1, 307, {entry_a}));
    EXPECT_EQ(ReadAll(Tutor("cwpp.dul")).size(), 614u);
    EXPECT_EQ(host_.PendingMessageRuns(), 4);

    const std::string long_path = "/" + std::string(299, 'q');
    Shared().user.UserName = "Bob";
    AddOpenFile(long_path);
    AddOpenFile("/data/other.dlf");
    const struct {
        std::string path;
        bool found;
        std::string name;
    } cases[] = {
        {"/DATA/load a.dlf", true, "Ann Example"},     // other case
        {"/data/Load A.DLF   ", true, "Ann Example"},  // trailing blanks
        {long_path, true, "Bob"},                      // kept cut to 256 bytes, compared cut
        {long_path.substr(0, 256), true, "Bob"},
        {"/data/load", false, "nobody"},
    };
    for (const auto& c : cases) {
        who = "nobody";
        EXPECT_EQ(FindOpenFile(c.path, who), c.found) << c.path;
        EXPECT_EQ(who, c.name) << c.path;
    }

    const std::string before = ReadAll(Tutor("cwpp.dul"));
    RemoveOpenFile(long_path + "zzz");  // cut to the same 256 bytes: the entry goes
    const std::string after = ReadAll(Tutor("cwpp.dul"));
    EXPECT_EQ(after.size(), before.size());  // the records after the kept ones stay
    EXPECT_EQ(after.substr(0, 2), Count(2));
    EXPECT_EQ(after.substr(307, 307), entry_a);
    EXPECT_EQ(after.substr(614 + 51, 15), "/data/other.dlf");
    EXPECT_EQ(after.substr(921), before.substr(921));
    EXPECT_FALSE(FindOpenFile(long_path, who));
}

TEST_F(Users, EndSessionOnAMissingSessionFile) {
    Shared().user.CleanUpFlag = 0;
    EndSession();
    const std::string expected = RecordFileBytes(0, 91, std::vector<std::string>(100, Blanks(91)));
    ASSERT_EQ(expected.size(), 9191u);
    EXPECT_EQ(ReadAll(Tutor("connect.dul")), expected);
    EXPECT_EQ(ReadAll(Tutor("dvoabc.ini")), "[Other]\r\ncleanup=0\r\n");
}

TEST_F(Users, EndSessionKeepsOthersAndTidiesUp) {
    const std::string x = UserRecord("xyz", "Xavier", "/x/");
    const std::string y = UserRecord("yyy", "Yvonne", "/y/");
    // Not in the list: entries and count stay (the records up to 101 are rewritten blank).
    WriteAll(Tutor("connect.dul"), RecordFileBytes(2, 91, {x, y}));
    EndSession();
    std::vector<std::string> records{x, y};
    records.resize(100, Blanks(91));
    EXPECT_EQ(ReadAll(Tutor("connect.dul")), RecordFileBytes(2, 91, records));

    WriteAll(Tutor("connect.dul"), RecordFileBytes(3, 91, {x, UserRecord("ABC", "Ann", "/a/"), y}));
    const std::string pli = Put("temp/PLI.abc", "p");
    const std::string dcs = Put("temp/dcs.ABC", "d");
    const std::string scratch = Put("temp/scratch.tmp", "s");
    WriteAll(Tutor("TempList.abc"), scratch + "\r\n");
    Shared().user.CleanUpFlag = 1;
    Shared().links.HalvorLinkActive = 1;
    WriteAll(install_.WinDir() / "halvordovo.ini", "[general]\r\nActiveConnection=1\r\n");
    EndSession();
    EXPECT_EQ(ReadAll(Tutor("connect.dul")), RecordFileBytes(2, 91, records));
    EXPECT_FALSE(fs::exists(pli));
    EXPECT_FALSE(fs::exists(dcs));
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_FALSE(fs::exists(Tutor("TempList.abc")));
    EXPECT_EQ(ReadAll(Tutor("dvoabc.ini")), "[Other]\r\ncleanup=1\r\n");
    EXPECT_EQ(ReadAll(install_.WinDir() / "halvordovo.ini"), "[general]\r\nActiveConnection=0\r\n");
}

TEST_F(Users, CleanTempFilesDeletesOnlyOurRegularFiles) {
    fs::create_directories(install_.Home() / "private");
    const std::string in_temp = Put("temp/a.tmp", "a");
    const std::string in_private = Put("private/b.tmp", "b");
    const std::string outside = Put("elsewhere/c.tmp", "c");
    const std::string target = Put("temp/target.tmp", "t");
    fs::create_symlink(target, install_.Home() / "temp" / "link.tmp");
    fs::create_symlink(install_.Home() / "elsewhere", install_.Home() / "temp" / "out");
    AppendTempList(in_temp);
    AppendTempList("");
    AppendTempList("   ");
    AppendTempList(Home() + "temp/missing.tmp");
    AppendTempList(HomePath("temp/link.tmp"));
    AppendTempList(HomePath("temp/out/c.tmp"));  // under the folder by name, outside it in fact
    AppendTempList(outside);
    AppendTempList("  " + in_private + "  ");
    EXPECT_EQ(ReadAll(Tutor("TempList.abc")).substr(0, in_temp.size() + 4), in_temp + "\r\n\r\n");
    CleanTempFiles();
    EXPECT_FALSE(fs::exists(in_temp));
    EXPECT_FALSE(fs::exists(in_private));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_TRUE(fs::is_symlink(install_.Home() / "temp" / "link.tmp"));
    EXPECT_FALSE(fs::exists(Tutor("TempList.abc")));
    CleanTempFiles();  // no list: nothing happens
}

}  // namespace
}  // namespace dovo::shared::test
