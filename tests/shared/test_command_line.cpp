// The suite command line: tokens, sorting, switches, the interchange file and its export sizes, the user's session.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "dovo/shared/command_line.hpp"
#include "dovo/win/error.hpp"
#include "recording_host.hpp"
#include "shared_test_support.hpp"

namespace dovo::shared::test {
namespace {

class CommandLineTest : public SharedTest {
protected:
    CommandLineTest() {
        UseSuiteFolders({"data"});
        // The user table: "dov" is Dora with her own folder and unit type 2.
        Put("Tutor/dvadmin.dul", "[NetworkAdmin]\r\nNumofUsers=1\r\n[User1]\r\nID=dov\r\nName=Dora\r\nPrivatePath=" +
                                     Home() + "private/dora\r\nDefaultUT=2\r\n");
    }

    // "{H}" in a text becomes the program folder (an absolute path ending with '/').
    std::string Expand(std::string text) const {
        for (std::size_t at = text.find("{H}"); at != std::string::npos; at = text.find("{H}", at)) {
            text.replace(at, 3, Home());
        }
        return text;
    }
    void SetHalvorLink(bool on) const {
        WriteAll(install_.WinDir() / "halvordovo.ini",
                 std::string("[general]\r\nActiveConnection=") + (on ? "1" : "0") + "\r\n");
    }
};

// One command line and what it sets. Files are made below the program folder before the parse.
struct ParseCase {
    const char* name;
    const char* command;
    std::vector<std::pair<std::string, std::string>> files = {};
    bool halvor = false;
    // Expected results ("{H}" is the program folder).
    int16_t number = 7;
    const char* load = "";
    const char* interchange = "";
    int16_t interchange_mode = 0;
    uint8_t halvor_mode = 0;
    int16_t dcs = 0;
    int16_t export_requested = 0;
    int16_t print_requested = 0;
    int16_t print_export = 0;
    const char* target = "";
    uint8_t import_kind = 0;
    const char* import_file = "";
    int16_t batch = 0;
    const char* batch_file = "";
    const char* user_file = "";
    int16_t sizes_valid = 0;
};

class ParseTable : public CommandLineTest, public ::testing::WithParamInterface<ParseCase> {};

// Interchange files: a load named in Field #2; none; and the halvor kinds.
const std::string kDifWithLoad = "[General]\r\nField #2={H}data/b.dlf\r\nField #18=Title\r\n";
const std::string kDifNoLoad = "[General]\r\nField #18=Title\r\n";

const ParseCase kParseCases[] = {
    {.name = "FiveCharacters", .command = "7\"dov"},
    {.name = "LoadPathLowerCaseExtension",
     .command = "7\"dov\"{H}data/a.dlf",
     .files = {{"data/a.dlf", "x"}},
     .load = "{H}data/a.dlf"},
    {.name = "LaterLoadPathWins",
     .command = "7\"dov\"{H}data/a.DLF\"{H}data/b.dlf",
     .files = {{"data/a.DLF", "x"}, {"data/b.dlf", "x"}},
     .load = "{H}data/b.dlf"},
    {.name = "MissingLoadFileIsEmptied", .command = "7\"dov\"{H}data/none.dlf"},
    {.name = "WindowsDrivePathIsSortedButMissing", .command = "7\"dov\"C:\\loads\\a.DLF"},
    {.name = "ExportWithTarget",
     .command = "7\"dov\"{H}data/a.dlf\"/EXPORT\"/out/x.xml",
     .files = {{"data/a.dlf", "x"}},
     .load = "{H}data/a.dlf",
     .export_requested = -1,
     .target = "/out/x.xml"},
    {.name = "SwitchBeforePath",
     .command = "7\"dov\"/export\"/out/x.xml\"{H}data/a.dlf",
     .files = {{"data/a.dlf", "x"}},
     .load = "{H}data/a.dlf",
     .export_requested = -1,
     .target = "/out/x.xml"},
    {.name = "ExportLastLeavesTargetEmpty", .command = "7\"dov\"/EXPORT", .export_requested = -1},
    {.name = "PrintExport", .command = "7\"dov\"/PRINTEXPORT\"out.pdf", .print_export = -1, .target = "out.pdf"},
    {.name = "FolioPrint", .command = "7\"dov\"/FOLIOPRN", .print_requested = -1},
    {.name = "UnknownSwitchIgnored", .command = "7\"dov\"/NOSUCH"},
    {.name = "LaterSwitchReplacesEarlier", .command = "7\"dov\"/EXPORT\"t\"/FOLIOPRN", .print_requested = -1},
    {.name = "DcsEmptiesAnEarlierLoadPath",
     .command = "7\"dov\"{H}data/a.dlf\"/DCS",
     .files = {{"data/a.dlf", "x"}},
     .dcs = -1},
    {.name = "DcsTakesAnUnsortedThirdToken",
     .command = "7\"dov\"{H}data/a.txt\"/DCS",
     .files = {{"data/a.txt", "x"}},
     .load = "{H}data/a.txt",
     .dcs = -1},
    {.name = "ImportKindAndFile",
     .command = "7\"dov\"/IMPORTPK\"{H}data/p.DDI",
     .import_kind = 4,
     .import_file = "{H}data/p.DDI"},
    {.name = "ImportFc",
     .command = "7\"dov\"{H}data/p.dez\"/importfc",
     .import_kind = 5,
     .import_file = "{H}data/p.dez"},
    {.name = "BatchExport", .command = "7\"dov\"/BATCHEXPORT\"{H}b.DFI", .batch = -1, .batch_file = "{H}b.DFI"},
    {.name = "PathWithTheUserCodeAsExtension", .command = "7\"DOV\"{H}data/x.Dov", .user_file = "{H}data/x.Dov"},
    {.name = "DifNamingLoadFile",
     .command = "7\"dov\"/DIF\"{H}data/i.dif",
     .files = {{"data/i.dif", kDifWithLoad}, {"data/b.dlf", "x"}},
     .load = "{H}data/b.dlf",
     .interchange = "{H}data/i.dif"},
    {.name = "DifWithoutLoadFile",
     .command = "7\"dov\"{H}data/a.dlf\"/DIF\"{H}data/i.dif",
     .files = {{"data/i.dif", kDifNoLoad}, {"data/a.dlf", "x"}},
     .interchange = "{H}data/i.dif",
     .interchange_mode = -1},
    {.name = "DifMissingFile",
     .command = "7\"dov\"/DIF\"{H}data/none.dif",
     .interchange = "{H}data/none.dif",
     .interchange_mode = -1},
    {.name = "HalvorKind17",
     .command = "7\"dov\"/DIF\"{H}data/i.dif",
     .files = {{"data/i.dif", kDifWithLoad + "Field #1=17\r\n"}, {"data/b.dlf", "x"}},
     .halvor = true,
     .load = "{H}data/b.dlf",
     .interchange = "{H}data/i.dif",
     .halvor_mode = 3},
    {.name = "HalvorKind5DropsTheInterchangeFile",
     .command = "7\"dov\"/DIF\"{H}data/i.dif",
     .files = {{"data/i.dif", kDifWithLoad + "Field #1=5\r\nField #27=1\r\n"}, {"data/b.dlf", "x"}},
     .halvor = true,
     .load = "{H}data/b.dlf"},
    {.name = "HalvorWithoutLoad",
     .command = "7\"dov\"/DIF\"{H}data/i.dif",
     .files = {{"data/i.dif", kDifNoLoad + "Field #1=17\r\n"}},
     .halvor = true,
     .interchange = "{H}data/i.dif",
     .interchange_mode = -1,
     .halvor_mode = 1},
    {.name = "DifWithExportSizes",
     .command = "7\"dov\"/DIF\"{H}data/i.dif",
     .files = {{"data/i.dif", kDifNoLoad + "Field #1=6\r\nField #27=1\r\n"}},
     .interchange = "{H}data/i.dif",
     .interchange_mode = -1,
     .sizes_valid = -1},
    {.name = "LinuxFormFromTheShell",
     .command = "7\"dov\"/data/a.dlf\"/EXPORT\"/out/x.xml",
     .export_requested = -1,
     .target = "/out/x.xml"},
    {.name = "NumberRoundedHalfToEven", .command = " 2.5 \"dov\"/FOLIOPRN", .number = 2, .print_requested = -1},
    // Tokens after the tenth are ignored: the eleventh switch would have replaced the tenth.
    {.name = "ElevenTokens", .command = "7\"dov\"a\"b\"c\"d\"e\"f\"g\"/FOLIOPRN\"/EXPORT", .print_requested = -1},
    {.name = "TenTokens", .command = "7\"dov\"a\"b\"c\"d\"e\"f\"g\"/FOLIOPRN", .print_requested = -1},
};

TEST_P(ParseTable, SetsTheGlobals) {
    const ParseCase& row = GetParam();
    for (const auto& [rel, bytes] : row.files) {
        Put(rel, Expand(bytes));
    }
    SetHalvorLink(row.halvor);
    ParseSuiteCommandLine(Expand(row.command));

    const SuiteCommand& c = Shared().command;
    EXPECT_EQ(c.CommandNumber, row.number);
    EXPECT_EQ(c.CommandLoadFile, Expand(row.load));
    EXPECT_EQ(c.InterchangeFile, Expand(row.interchange));
    EXPECT_EQ(c.InterchangeMode, row.interchange_mode);
    EXPECT_EQ(c.HalvorMode, row.halvor_mode);
    EXPECT_EQ(c.DcsMode, row.dcs);
    EXPECT_EQ(c.DcsModeCode, row.dcs != 0 ? "EC" : "");
    EXPECT_EQ(c.ExportRequested, row.export_requested);
    EXPECT_EQ(c.PrintRequested, row.print_requested);
    EXPECT_EQ(c.PrintExportRequested, row.print_export);
    EXPECT_EQ(c.ExportTarget, Expand(row.target));
    EXPECT_EQ(c.ImportRequest.kind, row.import_kind);
    EXPECT_EQ(c.ImportRequest.flag, row.import_kind != 0 ? -1 : 0);
    EXPECT_EQ(c.ImportRequest.file, Expand(row.import_file));
    EXPECT_EQ(c.BatchExportRequest.flag, row.batch);
    EXPECT_EQ(c.BatchExportRequest.file, Expand(row.batch_file));
    EXPECT_EQ(c.UserFilePath, Expand(row.user_file));
    EXPECT_EQ(c.ExportSizeSettings.valid, row.sizes_valid);
    EXPECT_EQ(Shared().HalvorLinkActive, row.halvor ? -1 : 0);
    EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, ParseTable, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLineTest, LoadFileNameAndBaseName) {
    Put("data/Pallet A.dlf", "x");
    ParseSuiteCommandLine(Expand("7\"dov\"{H}data/Pallet A.dlf"));
    EXPECT_EQ(Shared().command.CommandFileName, "Pallet A.dlf");
    EXPECT_EQ(Shared().command.CommandBaseName, "Pallet A");
}

TEST_F(CommandLineTest, DifTitleIsCutTo255Characters) {
    Put("data/i.dif", "[General]\r\nField #18=" + std::string(300, 'a') + "\r\n");
    ParseSuiteCommandLine(Expand("7\"dov\"/DIF\"{H}data/i.dif"));
    EXPECT_EQ(Shared().command.InterchangeTitle, std::string(255, 'a'));
}

// An active external link: the export sizes are not read, though the interchange file asks for them.
TEST_F(CommandLineTest, ExternalLinkSkipsTheExportSizes) {
    WriteAll(install_.WinDir() / "dvExt.ini", "[General]\r\nActiveConnection=1\r\n");
    Put("data/i.dif", "[General]\r\nField #1=6\r\nField #27=1\r\n");
    ParseSuiteCommandLine(Expand("7\"dov\"/DIF\"{H}data/i.dif"));
    EXPECT_EQ(Shared().ExtLinkActive, -1);
    EXPECT_EQ(Shared().command.ExportSizeSettings.valid, 0);
    EXPECT_EQ(Shared().command.InterchangeMode, -1);
}

// Too short, or a code that would reach outside the user's folders: the box, then the end with status 1.
TEST_F(CommandLineTest, RefusedCommandLines) {
    // A user code with a separator, a dot or a control character would make file and folder names of it.
    const std::vector<std::string> commands = {"7\"do",   "  7\"d  ",  "7\"../\"/FOLIOPRN", "7\"a/b",
                                               "7\"a\\b", "7\".\"",    "7\"a\nb",           "7\"a\rb",
                                               "7\"a\tb", "7\"\001ab", "7\"ab\x7f",         std::string("7\"a\0b", 5)};
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        RecordingHost host;
        const dovo::ui::ScopedHost scope(host);
        EXPECT_THROW(ParseSuiteCommandLine(command), EndProgramRequested);
        EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"Invalid Command Line."});
        for (const auto& call : host.Calls()) {
            if (call.kind == RecordingHost::Call::Message) {
                EXPECT_EQ(call.request.title, "dovo pack");
            }
        }
        EXPECT_EQ(host.Calls().back().kind, RecordingHost::Call::End);
        EXPECT_EQ(host.Calls().back().exit_code, 1);
    }
    EXPECT_FALSE(fs::exists(install_.Home() / "MasterDB" / "wks"));
}

TEST_F(CommandLineTest, FirstTokenNotANumber) {
    for (const char* command : {"x\"dov\"/FOLIOPRN", "\"dov\"/FOLIOPRN", "inf\"dov\"/FOLIOPRN", "7a\"dov\"/X"}) {
        SCOPED_TRACE(command);
        try {
            ParseSuiteCommandLine(command);
            ADD_FAILURE() << "no error";
        } catch (const dovo::win::SuiteError& error) {
            EXPECT_EQ(error.number, dovo::win::kTypeMismatch);
        }
    }
    try {
        ParseSuiteCommandLine("40000\"dov\"/FOLIOPRN");
        ADD_FAILURE() << "no error";
    } catch (const dovo::win::SuiteError& error) {
        EXPECT_EQ(error.number, dovo::win::kOverflow);
    }
}

TEST_F(CommandLineTest, SessionOfAKnownUserInUpperCase) {
    Put("Tutor/dvodov.ini", "[Other]\r\nCleanUp=1\r\n");
    ParseSuiteCommandLine("7\"DOV\"/FOLIOPRN");
    const CurrentUser& user = Shared().user;
    EXPECT_EQ(user.UserCode, "dov");
    EXPECT_EQ(user.UserName, "Dora");
    EXPECT_EQ(user.PrivateFolder, Home() + "private/dora/");
    EXPECT_EQ(user.UserDefaultUT, 2);
    EXPECT_EQ(user.UserSettingsFile, Home() + "Tutor/dvodov.ini");
    EXPECT_EQ(user.CleanUpFlag, 1);
    EXPECT_TRUE(fs::is_directory(install_.Home() / "MasterDB" / "wks" / "dov"));
    EXPECT_EQ(Shared().command.BadPa4Folder, Home() + "Tutor/badpa4s/");
    EXPECT_TRUE(fs::is_directory(install_.Home() / "Tutor" / "badpa4s"));
}

TEST_F(CommandLineTest, UnknownUserKeepsTheUserGlobalsAndShortCodeIsPadded) {
    Shared().user.UserName = "Earlier";
    Shared().user.UserDefaultUT = 5;
    ParseSuiteCommandLine("7\"ab\"/FOLIOPRN");
    EXPECT_EQ(Shared().user.UserCode, "ab ");
    EXPECT_EQ(Shared().user.UserName, "Earlier");
    EXPECT_EQ(Shared().user.UserDefaultUT, 5);
    EXPECT_EQ(Shared().user.UserSettingsFile, Home() + "Tutor/dvoab .ini");
}

TEST_F(CommandLineTest, BadPa4FolderThatCannotBeMadeIsNoError) {
    Put("Tutor/badpa4s", "a file in the way");
    EXPECT_NO_THROW(ParseSuiteCommandLine("7\"dov\"/FOLIOPRN"));
    EXPECT_TRUE(fs::is_regular_file(install_.Home() / "Tutor" / "badpa4s"));
}

TEST_F(CommandLineTest, WorkFolderThatCannotBeMadeGoesToTheCaller) {
    Put("MasterDB/wks", "a file in the way");
    EXPECT_THROW(ParseSuiteCommandLine("7\"dov\"/FOLIOPRN"), dovo::win::SuiteError);
}

// ReadExportSize on its own: one interchange file per row.
struct SizeCase {
    const char* name;
    const char* file;  // nullptr: no file
    bool result;
    std::array<int16_t, 6> sizes;
    uint8_t field7;
    int16_t field8;
};

class ExportSizeTable : public CommandLineTest, public ::testing::WithParamInterface<SizeCase> {};

const SizeCase kSizeCases[] = {
    {"MissingFile", nullptr, false, {}, 0, 0},
    {"NotSized", "[General]\r\nField #1=6\r\n", false, {}, 0, 0},
    {"WrongKind", "[General]\r\nField #1=7\r\nField #27=1\r\n", false, {}, 0, 0},
    {"DefaultsWithoutSection", "[General]\r\nField #1=6\r\nField #27=1\r\n", true, {40, 60, 50, 60, 60, 75}, 0, 0},
    {"ReadWithFlags",
     "[General]\r\nField #1=5\r\nField #27=1\r\n[Export Size]\r\nField #1=1\r\nField #2=2\r\nField #3=3\r\n"
     "Field #4=4\r\nField #5=5\r\nField #6=-6\r\nField #7=1\r\nField #8=5\r\n",
     true,
     {1, 2, 3, 4, 5, -6},
     1,
     -1},
    {"Field7OutOfRangeResetsSizes",
     "[General]\r\nField #1=5\r\nField #27=1\r\n[Export Size]\r\nField #1=1\r\nField #2=2\r\nField #7=2\r\n"
     "Field #8=0\r\n",
     true,
     {40, 60, 50, 60, 60, 75},
     0,
     0},
    {"SizeBeyond16BitsIsDamage",
     "[General]\r\nField #1=5\r\nField #27=1\r\n[Export Size]\r\nField #1=70000\r\nField #2=9\r\n",
     true,
     {40, 9, 50, 60, 60, 75},
     0,
     0},
};

TEST_P(ExportSizeTable, Reads) {
    const SizeCase& row = GetParam();
    Shared().command.InterchangeFile = HomePath("data/i.dif");
    if (row.file != nullptr) {
        Put("data/i.dif", row.file);
    }
    EXPECT_EQ(ReadExportSize(), row.result);
    const ExportSizeRecord& s = Shared().command.ExportSizeSettings;
    EXPECT_EQ(s.sizes, row.sizes);
    EXPECT_EQ(s.field7_flag, row.field7);
    EXPECT_EQ(s.field8_flag, row.field8);
    EXPECT_EQ(s.base_path, row.result ? HomePath("data/i") : "");
}

INSTANTIATE_TEST_SUITE_P(Rows, ExportSizeTable, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dovo::shared::test
