// Environment helpers: path splitting, trailing separators, short paths, registry values, the user's suite folder
// and where the exchange file is looked for.
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "dovo/exportkit/environment.hpp"
#include "temp_install.hpp"

namespace {

using namespace dovo::exportkit;
namespace fs = std::filesystem;

struct SplitCase {
    std::string path;
    std::string folder;
    std::string file;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << dovo::test_support::SafeLabel(c.path); }

class SplitPathCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPathCases, SplitsAtTheLastSeparator) {
    std::string folder = "old";
    std::string file = "old";
    SplitPath(GetParam().path, folder, file);
    EXPECT_EQ(folder, GetParam().folder) << GetParam().path;
    EXPECT_EQ(file, GetParam().file) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitPathCases,
    ::testing::Values(SplitCase{"", "", ""}, SplitCase{"out.xml", "", "out.xml"},  // bare file name
                      SplitCase{"C:out.xml", "C/", "out.xml"},                     // drive letter alone as folder
                      SplitCase{"C:\\out\\grid.xml", "C:\\out/", "grid.xml"},      // Windows form
                      SplitCase{"/tmp/out/grid.xml", "/tmp/out/", "grid.xml"},     // native form
                      SplitCase{"/tmp/out/", "/tmp/out/", ""},                     // ends in a separator
                      SplitCase{"C:\\out\\", "C:\\out/", ""},
                      SplitCase{"/tmp/a:b.xml", "/tmp/", "a:b.xml"},     // ':' inside a name is no separator
                      SplitCase{"dir/sub\\x.xml", "dir/sub/", "x.xml"},  // both separators
                      SplitCase{"/x.xml", "", "x.xml"}));                // nothing before the separator

struct BackslashCase {
    std::string in;
    std::string out;
};

void PrintTo(const BackslashCase& c, std::ostream* os) { *os << dovo::test_support::SafeLabel(c.in); }

class AddBackslashCases : public ::testing::TestWithParam<BackslashCase> {};

TEST_P(AddBackslashCases, TrimsAndEndsWithOneSeparator) { EXPECT_EQ(AddBackslash(GetParam().in), GetParam().out); }

INSTANTIATE_TEST_SUITE_P(Table, AddBackslashCases,
                         ::testing::Values(BackslashCase{"", ""}, BackslashCase{"    ", ""},
                                           BackslashCase{"  c  ", "c/"}, BackslashCase{" /tmp/out/ ", "/tmp/out/"},
                                           BackslashCase{"C:\\out\\", "C:\\out/"}, BackslashCase{"/tmp", "/tmp/"}));

TEST(GetShortPath, ExistingFolderInItsOwnSpellingMissingGivesEmpty) {
    dovo::test_support::TempInstall install;
    fs::create_directories(install.Root() / "Shapes" / "Bag");
    const std::string root = install.Root().string();
    EXPECT_EQ(GetShortPath(root + "/shapes/BAG"), root + "/Shapes/Bag/");
    EXPECT_EQ(GetShortPath(root + "\\Shapes\\Bag\\"), root + "/Shapes/Bag/");
    EXPECT_EQ(GetShortPath(root + "/Shapes/Missing/"), "");
    EXPECT_EQ(GetShortPath(""), "");
}

TEST(ReadRegistryValue, ValueKeyBlankAndMissing) {
    dovo::test_support::TempInstall install;
    dovo::test_support::WriteAll(install.WinDir() / "registry.ini",
                                 "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Dovo pack\\paths]\r\nProgram=C:\\dovo\\\r\n"
                                 "Blank=   \r\nNumber=42\r\n");
    std::string result = "untouched";
    EXPECT_TRUE(ReadRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Dovo pack\\paths", "program", result));
    EXPECT_EQ(result, "C:\\dovo\\");
    EXPECT_TRUE(ReadRegistryValue(RegistryRoot::LocalMachine, "software\\dovo pack\\PATHS", "Number", result));
    EXPECT_EQ(result, "42");
    result = "untouched";
    EXPECT_FALSE(ReadRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Dovo pack\\paths", "Blank", result));
    EXPECT_EQ(result, "");
    result = "untouched";
    EXPECT_FALSE(ReadRegistryValue(RegistryRoot::LocalMachine, "SOFTWARE\\Dovo pack\\paths", "Nope", result));
    EXPECT_EQ(result, "");
    result = "untouched";
    EXPECT_FALSE(ReadRegistryValue(RegistryRoot::CurrentUser, "SOFTWARE\\Dovo pack\\paths", "Program", result));
    EXPECT_EQ(result, "");
}

TEST(GetUserSuiteFolder, CreatedUnderAppData) {
    dovo::test_support::TempInstall install;
    const fs::path expected = install.UserConfig() / "dovo pack";
    EXPECT_FALSE(fs::exists(expected));
    EXPECT_EQ(GetUserSuiteFolder(), expected.string() + "/");
    EXPECT_TRUE(fs::is_directory(expected));
}

TEST(GetUserSuiteFolder, AppDataFromTheRegistryFileWins) {
    dovo::test_support::TempInstall install;
    fs::create_directories(install.Root() / "Roaming");
    dovo::test_support::WriteAll(
        install.WinDir() / "registry.ini",
        "[HKEY_CURRENT_USER\\Volatile Environment]\r\nAppData=" + (install.Root() / "Roaming").string() + "\r\n");
    EXPECT_EQ(GetUserSuiteFolder(), (install.Root() / "Roaming" / "dovo pack").string() + "/");
}

TEST(GetUserSuiteFolder, WithoutAppDataRelativeToTheCurrentFolder) {
    dovo::test_support::TempInstall install;
    install.Env().Set("HOME", std::nullopt);
    install.Env().Set("XDG_CONFIG_HOME", std::nullopt);
    const fs::path before = fs::current_path();
    fs::current_path(install.Root());
    const std::string folder = GetUserSuiteFolder();
    const bool made = fs::is_directory(install.Root() / "dovo pack");
    fs::current_path(before);
    EXPECT_EQ(folder, "dovo pack/");
    EXPECT_TRUE(made);
}

TEST(GetUserSuiteFolder, UncreatableGivesEmpty) {
    dovo::test_support::TempInstall install;
    // AppData names a file, so no folder can be made below it.
    dovo::test_support::WriteAll(install.Root() / "plainfile", "x");
    dovo::test_support::WriteAll(
        install.WinDir() / "registry.ini",
        "[HKEY_CURRENT_USER\\Volatile Environment]\r\nAppData=" + (install.Root() / "plainfile").string() + "\r\n");
    EXPECT_EQ(GetUserSuiteFolder(), "");
}

TEST(ExchangeFilePath, WindowsFolderWhenItHoldsTheFileInAnyCase) {
    dovo::test_support::TempInstall install;
    dovo::test_support::WriteAll(install.WinDir() / "DVEXT.INI", "");
    EXPECT_EQ(ExchangeFilePath(), install.WinDir().string() + "/dvext.ini");
}

TEST(ExchangeFilePath, OtherwiseTheUserSuiteFolder) {
    dovo::test_support::TempInstall install;
    EXPECT_EQ(ExchangeFilePath(), (install.UserConfig() / "dovo pack").string() + "/dvext.ini");
}

TEST(FileNameToText, Utf8NamesBecomeCodePageBytesOthersStay) {
    EXPECT_EQ(FileNameToText("Caf\xC3\xA9.DSF"), "Caf\xE9.DSF");
    EXPECT_EQ(FileNameToText("Caf\xE9.DSF"), "Caf\xE9.DSF");
    EXPECT_EQ(FileNameToText("plain.pa4"), "plain.pa4");
}

}  // namespace
