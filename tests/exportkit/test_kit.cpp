// The kit's run state: recording failures, the log, and the export-file check.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "dovo/exportkit/kit.hpp"
#include "dovo/gk/guards.hpp"
#include "temp_install.hpp"

namespace {

using dovo::exportkit::ExportKit;
using dovo::test_support::ReadAll;
using dovo::test_support::WriteAll;
namespace fs = std::filesystem;

TEST(ExportKit, RecordErrorAppendsAndSetsTheFlag) {
    ExportKit kit("RefGrid.log");
    ASSERT_EQ(kit.ErrorList.size(), 1u);
    EXPECT_FALSE(kit.ErrorFlag);
    kit.RecordError("first");
    kit.RecordError("second");
    EXPECT_TRUE(kit.ErrorFlag);
    EXPECT_EQ(kit.ErrorList, (std::vector<std::string>{"", "first", "second"}));
}

TEST(ExportKit, ResetLogFileNamesTheLogInTheProgramFolderAndDeletesIt) {
    dovo::test_support::TempInstall install;
    WriteAll(install.Home() / "refgrid.LOG", "old run\r\n");  // found ignoring case
    ExportKit kit("RefGrid.log");
    kit.ResetLogFile();
    EXPECT_EQ(kit.LogPath, install.Home().string() + "/RefGrid.log");
    EXPECT_FALSE(fs::exists(install.Home() / "refgrid.LOG"));
}

TEST(ExportKit, WriteErrorsToLogHoldsExactlyTheNonBlankEntries) {
    dovo::test_support::TempInstall install;
    const dovo::gk::ScopedLog kernel_log;
    WriteAll(install.Home() / "skidbook.log", "left from an earlier run\r\n");
    ExportKit kit("skidbook.log");
    kit.RecordError("   ");
    kit.RecordError("two\r\nlines");
    kit.RecordError("");
    kit.RecordError(" last ");
    kit.WriteErrorsToLog();
    EXPECT_EQ(ReadAll(install.Home() / "skidbook.log"), "two\r\nlines\r\n last \r\n");
}

TEST(ExportKit, WriteErrorsToLogWithEntryZeroFilled) {
    dovo::test_support::TempInstall install;
    const dovo::gk::ScopedLog kernel_log;
    ExportKit kit("skidbook.log");
    kit.ErrorList[0] = "link missing";
    kit.RecordError("invalid location");
    kit.WriteErrorsToLog();
    EXPECT_EQ(ReadAll(install.Home() / "skidbook.log"), "link missing\r\ninvalid location\r\n");
}

struct CheckCase {
    const char* what;
    std::string export_file;  // "@" stands for the scratch folder
    std::string message;      // "" = passes
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << dovo::test_support::SafeLabel(c.what); }

class CheckExportFileCases : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckExportFileCases, FirstFailingCheckIsRecorded) {
    dovo::test_support::TempInstall install;
    fs::create_directories(install.Root() / "Out" / "adir");
    ASSERT_EQ(mkfifo((install.Root() / "Out" / "pipe").c_str(), 0644), 0);
    fs::create_symlink("pipe", install.Root() / "Out" / "pipelink");
    std::string path = GetParam().export_file;
    if (path.rfind("@", 0) == 0) {
        path = install.Root().string() + path.substr(1);
    }
    ExportKit kit("RefGrid.log");
    kit.ExportFile = path;
    kit.CheckExportFile();
    std::string message = GetParam().message;
    if (const auto at = message.find('@'); at != std::string::npos) {
        message.replace(at, 1, install.Root().string());
    }
    if (message.empty()) {
        EXPECT_FALSE(kit.ErrorFlag) << GetParam().what;
        EXPECT_EQ(kit.ErrorList.size(), 1u);
    } else {
        EXPECT_TRUE(kit.ErrorFlag) << GetParam().what;
        EXPECT_EQ(kit.ErrorList, (std::vector<std::string>{"", message})) << GetParam().what;
    }
}

const std::string kNoName = "No File Name and Path Specified.\r\nAdd path and FileName after /exportfile=";
const std::string kNoFolder = "No Export file Path Specified.";
const std::string kMissingFolder = "The Export file folder specified does not exist.";

INSTANTIATE_TEST_SUITE_P(
    Table, CheckExportFileCases,
    ::testing::Values(CheckCase{"empty", "", kNoName}, CheckCase{"blanks", "   ", kNoName},
                      CheckCase{"bare file name", "grid.xml", kNoFolder},
                      CheckCase{"drive letter alone", "C:out.xml", kMissingFolder},
                      CheckCase{"missing folder", "@/Missing/grid.xml", kMissingFolder},
                      CheckCase{"good", "@/Out/grid.xml", ""},
                      CheckCase{"folder found ignoring case", "@/OUT/grid.xml", ""},
                      CheckCase{"Windows separators", "@\\Out\\grid.xml", ""},
                      CheckCase{"no file part: the folder itself cannot be opened", "@/Out/",
                                "The file: '\r\n@/Out/'  could not be written please check you have write "
                                "privileges/permissions to the folder specified."},
                      CheckCase{"a folder in the file's place", "@/Out/adir",
                                "The file: '\r\n@/Out/adir'  could not be written please check you have write "
                                "privileges/permissions to the folder specified."},
                      // Not opened at all, so nothing waits for a reader.
                      CheckCase{"a FIFO in the file's place", "@/Out/pipe",
                                "The file: '\r\n@/Out/pipe'  could not be written please check you have write "
                                "privileges/permissions to the folder specified."},
                      CheckCase{"a link to a FIFO", "@/Out/pipelink",
                                "The file: '\r\n@/Out/pipelink'  could not be written please check you have write "
                                "privileges/permissions to the folder specified."}));

TEST(CheckExportFile, WriteTestLeavesNoFileBehind) {
    dovo::test_support::TempInstall install;
    fs::create_directories(install.Root() / "Out");
    ExportKit kit("RefGrid.log");
    kit.ExportFile = (install.Root() / "Out" / "grid.xml").string();
    kit.CheckExportFile();
    EXPECT_FALSE(kit.ErrorFlag);
    EXPECT_TRUE(fs::is_empty(install.Root() / "Out"));
}

// An existing export file is left whole for the writer to replace: a run that fails later loses no catalogue.
TEST(CheckExportFile, AnExistingExportFileIsLeftForTheWriter) {
    dovo::test_support::TempInstall install;
    const fs::path target = install.Root() / "grid.xml";
    WriteAll(target, "<old/>\r\n");
    ExportKit kit("RefGrid.log");
    kit.ExportFile = target.string();
    kit.CheckExportFile();
    EXPECT_FALSE(kit.ErrorFlag);
    EXPECT_EQ(ReadAll(target), "<old/>\r\n");
}

// Through a symbolic link the test looks at the link's target, where the catalogue will be written; the link stays.
TEST(CheckExportFile, ALinkStaysAndItsTargetIsLeftForTheWriter) {
    dovo::test_support::TempInstall install;
    fs::create_directories(install.Root() / "real");
    WriteAll(install.Root() / "real" / "grid.xml", "<old/>\r\n");
    fs::create_symlink("real/grid.xml", install.Root() / "grid.xml");
    ExportKit kit("RefGrid.log");
    kit.ExportFile = (install.Root() / "grid.xml").string();
    kit.CheckExportFile();
    EXPECT_FALSE(kit.ErrorFlag);
    EXPECT_TRUE(fs::is_symlink(install.Root() / "grid.xml"));
    EXPECT_EQ(ReadAll(install.Root() / "real" / "grid.xml"), "<old/>\r\n");
}

// A read-only export file, or another user's that the process may not write, is reported and left as it is.
TEST(CheckExportFile, AFileThatMayNotBeWrittenIsReportedAndKept) {
    dovo::test_support::TempInstall install;
    const fs::path target = install.Root() / "grid.xml";
    WriteAll(target, "<old/>\r\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ExportKit kit("RefGrid.log");
    kit.ExportFile = target.string();
    kit.CheckExportFile();
    EXPECT_TRUE(kit.ErrorFlag);
    EXPECT_EQ(kit.ErrorList.back(), "The file: '\r\n" + target.string() +
                                        "'  could not be written please check you have write "
                                        "privileges/permissions to the folder specified.");
    EXPECT_EQ(ReadAll(target), "<old/>\r\n");
}

// In an export folder every user may write (sticky, as shared folders are), a link another user put at the export
// file's name is not followed: the check reports the file as one that cannot be written, and neither the link nor
// the root-only file it points to is touched; where it points at nothing yet, nothing is made there.
TEST(CheckExportFile, ALinkAnotherUserPlantedInASharedFolderIsRefused) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    constexpr uid_t kNobody = 65534;
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "to nothing yet" : "to a root-only file");
        dovo::test_support::TempInstall install;
        const fs::path shared = install.Root() / "Out";
        const fs::path closed = install.Root() / "closed";
        fs::create_directories(shared);
        fs::create_directories(closed);
        chmod(shared.c_str(), 01777);
        chmod(closed.c_str(), 0700);
        const fs::path target = closed / "pallets.xml";
        if (!dangling) {
            WriteAll(target, "<root's own/>\r\n");
            chmod(target.c_str(), 0600);
        }
        const fs::path link = shared / "pallets.xml";
        fs::create_symlink(target, link);
        ASSERT_EQ(lchown(link.c_str(), kNobody, kNobody), 0);
        ExportKit kit("skidbook.log");
        kit.ExportFile = link.string();
        kit.CheckExportFile();
        EXPECT_TRUE(kit.ErrorFlag);
        EXPECT_EQ(kit.ErrorList.back(), "The file: '\r\n" + link.string() +
                                            "'  could not be written please check you have write "
                                            "privileges/permissions to the folder specified.");
        EXPECT_TRUE(fs::is_symlink(link));
        if (dangling) {
            EXPECT_TRUE(fs::is_empty(closed));
        } else {
            EXPECT_EQ(ReadAll(target), "<root's own/>\r\n");
        }
    }
}

}  // namespace
