// End-to-end runs of the real skidbook program on temporary installations. Each case compares the log, the exchange
// file and the catalogue with the expected files in tests/data/skidbook/runs/<case>/ byte for byte ("@ROOT@" stands
// for the installation's scratch folder); an expected file that is absent means the run must leave no such file.
// Set DOVO_UPDATE_EXPECTED=1 to write the actual files there instead (then review every difference by hand).
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QImageReader>

#include "qt_app.hpp"
#include "skidbook_install.hpp"
#include "xml_check.hpp"

namespace {

using dovo::skidbook::test::Installation;
using dovo::test_support::PalletFileBytes;
using dovo::test_support::ReadAll;
using dovo::test_support::WriteAll;
namespace fs = std::filesystem;

const fs::path kData = fs::path(DOVO_TEST_DATA_DIR) / "skidbook" / "runs";

// The tutor folder of most cases: every kind the scan meets, listed by name ignoring case (b_truck, EURO, fr_epal,
// gma, slip); an upper-case extension; a plain kind -2 base; a description with a Windows-1252 letter and one with
// "&"; inch and millimetre files; a file that is not a pallet file.
void AddTutorPallets(const Installation& in) {
    in.AddFile("EURO.PA4", PalletFileBytes(2, "Euro pallet", 0, 1200, 800, 144, 25));
    in.AddFile("b_truck.pa4", PalletFileBytes(6, "Box truck 40ft", 1, 480, 96, 102, 9000.5));
    in.AddFile("gma.pa4", PalletFileBytes(-2, "GMA 48x40 Block & Board", 1, 48, 40, 5.5, 45.5));
    in.AddFile("fr_epal.pa4", PalletFileBytes(2,
                                              "Palette europ\xE9"
                                              "enne",
                                              0, 1016.25, 812.8, 127, 22.68f));
    in.AddFile("slip.pa4", PalletFileBytes(5, "Slip sheet", 0, 1200, 1000, 3, 1.2f));
    in.AddFile("notes.txt", "not a pallet file\r\n");
}

// The usual installation: dvsetup.ini, the exchange file in the Windows folder, the tutor pallets.
void Standard(const Installation& in) {
    in.WriteSetup();
    in.WriteExchange();
    AddTutorPallets(in);
}

enum class ExchangeAt { WindowsFolder, UserSuiteFolder };

struct RunCase {
    const char* name;      // the test's name
    const char* expected;  // folder of the expected files
    std::function<void(const Installation&)> setup;
    std::vector<std::string> args;  // "@ROOT@" expanded
    int exit_code;                  // 0 success, 1 failure in the log, 2 failure handler
    ExchangeAt exchange = ExchangeAt::WindowsFolder;
    std::string export_name = "catalogue.xml";  // in out/
    std::map<std::string, std::string> env = {};
    std::vector<std::string> pictures = {};  // picture files expected beside the catalogue
    QSize picture_size = {};
};

const std::vector<std::string> kAllPictures = {"b_truck.jpg", "EURO.jpg", "fr_epal.jpg", "gma.jpg", "slip.jpg"};

void WithPictureSettings(const Installation& in, const std::string& settings) {
    in.WriteSetup();
    in.WriteExchange(settings);
    AddTutorPallets(in);
}

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

const std::string kExport = "/EXPORTFILE=@ROOT@/out/catalogue.xml";

const RunCase kRunCases[] = {
    // Successful runs. An old catalogue is in the way each time: it is replaced.
    {"AllKinds", "all_kinds", Standard, {kExport}, 0},
    {"StandardOnly", "standard_only", Standard, {"/EXPORTSTDPALLET", kExport}, 0},
    // The suite's own form: one argument with the quotes inside gives the same run as the shell's separate words.
    {"StandardOnlyOneArgument", "standard_only", Standard, {"/EXPORTSTDPALLET\"" + kExport}, 0},
    {"SwitchCaseIgnoredPathCaseKept",
     "path_case",
     Standard,
     {"/exportstdpallet", "/exportfile=@ROOT@/out/Cat.XML"},
     0,
     ExchangeAt::WindowsFolder,
     "Cat.XML"},
    {"RegionalDecimalComma",
     "decimal_comma",
     Standard,
     {kExport},
     0,
     ExchangeAt::WindowsFolder,
     "catalogue.xml",
     {{"LC_ALL", "de_DE.UTF-8"}}},
    // A damaged header (no kind, a blank units digit, no numbers) is read as it stands; the scan lists it like any
    // other file when every kind is asked for.
    {"DamagedPalletFile",
     "damaged_file",
     [](const Installation& in) {
         Standard(in);
         in.AddFile("broken.pa4", " junk\r\n Damaged header\r\n ????? 12x4abc  ??????????\r\n");
     },
     {kExport},
     0},

    // A kind beyond 16 bits in a pallet file is a numeric overflow: the failure handler ends the run.
    {"KindBeyondSixteenBits",
     "number_overflow",
     [](const Installation& in) {
         Standard(in);
         in.AddFile("huge.pa4", " 99999\r\n Damaged kind\r\n     0 1200.0000  800.0000  144.0000   25.0000\r\n");
     },
     {kExport},
     2},

    // With pictures: the picture elements in the catalogue and one JPEG beside it per entry.
    {"WithPictures",
     "with_pictures",
     Standard,
     {kExport, "", "/ENABLETHUMBNAIL"},
     0,
     ExchangeAt::WindowsFolder,
     "catalogue.xml",
     {},
     kAllPictures,
     QSize(394, 394)},
    {"WithPicturesInInches",
     "pictures_in_inches",
     [](const Installation& in) { WithPictureSettings(in, "units=1\r\nWidth=3\r\nHeight=2\r\n"); },
     {"/EXPORTSTDPALLET", kExport, "/ENABLETHUMBNAIL"},
     0,
     ExchangeAt::WindowsFolder,
     "catalogue.xml",
     {},
     {"EURO.jpg", "fr_epal.jpg", "gma.jpg"},
     QSize(300, 200)},
    // A picture beyond 32767 pixels ends the run in the failure handler before any picture is made.
    {"PictureTooLarge",
     "picture_too_large",
     [](const Installation& in) { WithPictureSettings(in, "units=1\r\nWidth=400\r\n"); },
     {kExport, "", "/ENABLETHUMBNAIL"},
     2},
    // A pallet file too short to build ends the run in the failure handler; the pictures before it remain.
    {"TooShortPalletFileWithPictures",
     "short_file_pictures",
     [](const Installation& in) {
         Standard(in);
         in.AddFile("c_short.pa4", "    2\r\n");
     },
     {kExport, "", "/ENABLETHUMBNAIL"},
     2,
     ExchangeAt::WindowsFolder,
     "catalogue.xml",
     {},
     {"b_truck.jpg"},
     QSize(394, 394)},

    // Failures recorded in the log; the exchange file gets ActiveCon and no success.
    {"NoCommandText", "no_command_text", Standard, {}, 1},
    {"NoExchangeFile",
     "no_exchange_file",
     [](const Installation& in) {
         in.WriteSetup();
         AddTutorPallets(in);
     },
     {kExport},
     1,
     ExchangeAt::UserSuiteFolder},
    {"SetupMissing",
     "setup_missing",
     [](const Installation& in) {
         in.WriteExchange();
         AddTutorPallets(in);
     },
     {kExport},
     1},
    {"NoExchangeFileAndSetupMissing",
     "no_exchange_no_setup",
     [](const Installation& in) { AddTutorPallets(in); },
     {kExport},
     1,
     ExchangeAt::UserSuiteFolder},
    {"TutorPathMissing",
     "tutor_missing",
     [](const Installation& in) {
         in.WriteSetup(std::nullopt);
         in.WriteExchange();
         AddTutorPallets(in);
     },
     {kExport},
     1},
    // Without its trailing separator the tutor value is a name prefix in the parent folder: nothing matches.
    {"TutorPathWithoutSeparator",
     "no_pallet_files",
     [](const Installation& in) {
         in.WriteSetup(in.Tutor().string());
         in.WriteExchange();
         AddTutorPallets(in);
     },
     {kExport},
     1},
    {"NoPalletFiles",
     "no_pallet_files",
     [](const Installation& in) {
         in.WriteSetup();
         in.WriteExchange();
         in.AddFile("notes.txt", "no pallets here\r\n");
     },
     {kExport},
     1},
    {"StandardOnlyWithoutStandardPallets",
     "no_standard_pallets",
     [](const Installation& in) {
         in.WriteSetup();
         in.WriteExchange();
         in.AddFile("b_truck.pa4", PalletFileBytes(6, "Box truck", 1, 480, 96, 102, 9000));
         in.AddFile("slip.pa4", PalletFileBytes(5, "Slip sheet", 0, 1200, 1000, 3, 1.2f));
     },
     {"/EXPORTSTDPALLET", kExport},
     1},
    {"NoExportSwitch", "no_export_switch", Standard, {"/EXPORTSTDPALLET", "/EXPORT=@ROOT@/out/c.xml"}, 1},
    {"ExportSwitchAlone", "export_switch_alone", Standard, {"/EXPORTSTDPALLET", "/EXPORTFILE="}, 1},
    {"ExportSwitchWithBlanksOnly", "export_switch_alone", Standard, {"/EXPORTFILE=  "}, 1},
    // Blanks after the switch inside a quoted token: the export file is blank, which the export-file check reports.
    {"ExportFileBlank", "export_name_empty", Standard, {"/EXPORTSTDPALLET", "/EXPORTFILE=  ", ""}, 1},
    {"ExportFolderMissing", "export_folder_missing", Standard, {"/EXPORTFILE=@ROOT@/missing/c.xml"}, 1},
    {"ExportBareFileName", "export_no_folder", Standard, {"/EXPORTFILE=c.xml"}, 1},
    {"ExportDrivePrefix", "export_folder_missing", Standard, {"/EXPORTFILE=C:c.xml"}, 1},
    {"ExportPathIsAFolder", "export_not_writable", Standard, {"/EXPORTFILE=@ROOT@/out/"}, 1},

    // The failure handler: one "Error Code=" line, no success, no ActiveCon.
    {"ElevenTokens",
     "eleven_tokens",
     Standard,
     {"/EXPORTSTDPALLET", kExport, "3", "4", "5", "6", "7", "8", "9", "10", "11"},
     2},
};

class ExportRun : public ::testing::TestWithParam<RunCase> {};

void CompareOrUpdate(const Installation& in, const fs::path& expected, const fs::path& actual) {
    const bool update = std::getenv("DOVO_UPDATE_EXPECTED") != nullptr;
    if (update) {
        std::error_code ec;
        fs::remove(expected, ec);
        if (fs::exists(actual)) {
            WriteAll(expected, in.Generalise(ReadAll(actual)));
        }
        return;
    }
    if (!fs::exists(expected)) {
        EXPECT_FALSE(fs::exists(actual)) << actual << " should not exist; it holds:\n" << ReadAll(actual);
        return;
    }
    ASSERT_TRUE(fs::exists(actual)) << actual << " is missing";
    EXPECT_EQ(ReadAll(actual), in.Expand(ReadAll(expected))) << "compared with " << expected;
}

TEST_P(ExportRun, MatchesExpectedFiles) {
    const RunCase& c = GetParam();
    Installation in;
    c.setup(in);
    WriteAll(in.Out() / c.export_name, "an old catalogue\r\n");
    std::vector<std::string> args;
    for (const std::string& a : c.args) {
        args.push_back(in.Expand(a));
    }
    EXPECT_EQ(in.Run(args, c.env), c.exit_code);

    const fs::path expected = kData / c.expected;
    const fs::path exchange =
        c.exchange == ExchangeAt::WindowsFolder ? in.WinDir() / "dvExt.ini" : in.UserSuiteFolder() / "dvext.ini";
    CompareOrUpdate(in, expected / "skidbook.log", in.Log());
    CompareOrUpdate(in, expected / "dvext.ini", exchange);
    const fs::path catalogue = in.Out() / c.export_name;
    if (c.exit_code == 0) {
        CompareOrUpdate(in, expected / "catalogue.xml", catalogue);
        pugi::xml_document document;
        EXPECT_TRUE(dovo::test_support::ParseStrictXml(ReadAll(catalogue), document));
    } else {
        // A failed run leaves an old catalogue alone, except where the export-file check itself empties it.
        EXPECT_TRUE(!fs::exists(catalogue) || ReadAll(catalogue) == "an old catalogue\r\n");
    }
    // The pictures, of the expected size; nothing else is left beside the catalogue (no temporary files).
    dovo::skidbook::test::App();
    for (const std::string& picture : c.pictures) {
        QImageReader reader(QString::fromStdString((in.Out() / picture).string()));
        EXPECT_EQ(reader.size(), c.picture_size) << picture;
        EXPECT_EQ(reader.format(), "jpeg") << picture;
    }
    for (const auto& entry : fs::directory_iterator(in.Out())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == c.export_name || std::find(c.pictures.begin(), c.pictures.end(), name) != c.pictures.end())
            << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Skidbook, ExportRun, ::testing::ValuesIn(kRunCases),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// A pallet file that cannot be read ends the run in the failure handler; the catalogue is not written.
TEST(ExportRunUnreadable, UnreadablePalletFileGoesToTheFailureHandler) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not stop the superuser";
    }
    Installation in;
    Standard(in);
    fs::permissions(in.Tutor() / "gma.pa4", fs::perms::none);
    EXPECT_EQ(in.Run({in.Expand(kExport)}), 2);
    EXPECT_EQ(ReadAll(in.Log()).rfind("Error Code=75 ", 0), 0u) << ReadAll(in.Log());
    const std::string exchange = ReadAll(in.WinDir() / "dvExt.ini");
    EXPECT_EQ(exchange.find("success"), std::string::npos);
    EXPECT_NE(exchange.find("ActiveCon=1"), std::string::npos);  // the handler leaves the link as it was
}

}  // namespace
