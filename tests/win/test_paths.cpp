#include <sys/stat.h>

#include <gtest/gtest.h>

#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"
#include "scratch.hpp"

using namespace dovo::win;
using dovo::test_support::EnvGuard;
using dovo::test_support::ReadAll;
using dovo::test_support::ScratchFolder;
using dovo::test_support::WriteAll;
namespace fs = std::filesystem;

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

TEST(PathTextTest, ToNativeSeparators) {
    const TextCase cases[] = {
        {"", ""}, {"a\\b\\c", "a/b/c"}, {"C:\\dir\\f.ini", "C:/dir/f.ini"}, {"/x/y", "/x/y"}, {"a:b\\c", "a:b/c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToNativeSeparators(c.input), c.expected) << c.input;
    }
}

TEST(PathTextTest, AddBackslash) {
    const TextCase cases[] = {
        {"", ""},
        {"   ", ""},      // blanks only give an empty text
        {"  C  ", "C/"},  // trimmed at both ends, then one separator
        {"dir", "dir/"},
        {"dir/", "dir/"},
        {"  dir/  ", "dir/"},
        {"dir\\", "dir/"},        // a trailing '\' becomes the native one
        {"C:\\dir", "C:\\dir/"},  // inner separators are left as they are
        {"C:\\dir\\", "C:\\dir/"},
        {"/", "/"},
        {"a b", "a b/"},      // blanks inside stay
        {"\tdir", "\tdir/"},  // only the blank character is trimmed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddBackslash(c.input), c.expected) << '"' << c.input << '"';
    }
}

TEST(PathTextTest, StripBackslash) {
    const TextCase cases[] = {
        {"", ""},   {"dir/", "dir"}, {"dir\\", "dir"}, {"dir", "dir"}, {"a/b//", "a/b/"},
        {"/", "/"}, {"\\", "\\"},    {"C:\\", "C:\\"}, {"C:/", "C:/"}, {"/a/", "/a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripBackslash(c.input), c.expected) << '"' << c.input << '"';
    }
}

TEST(PathTextTest, FileAndFolderParts) {
    const struct {
        const char* path;
        const char* folder;
        const char* file;
    } cases[] = {
        {"a/b/c.txt", "a/b/", "c.txt"},
        {"C:\\dir\\out.xml", "C:\\dir\\", "out.xml"},
        {"mixed\\dir/f", "mixed\\dir/", "f"},
        {"f.xml", "", "f.xml"},
        {"dir\\", "dir\\", ""},
        {"C:out.xml", "C:", "out.xml"},  // a drive prefix separates too
        {"name:with:colons", "", "name:with:colons"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
        EXPECT_EQ(FileNamePart(c.path), c.file) << c.path;
    }
}

TEST(PathTextTest, IsBareFileName) {
    const struct {
        const char* name;
        bool bare;
    } cases[] = {
        {"out.xml", true},    {"ab:c", true},        {"a:b", false},       {"", false},  {".", false},  {"..", false},
        {"d/out.xml", false}, {"d\\out.xml", false}, {"C:out.xml", false}, {"/", false}, {"...", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsBareFileName(c.name), c.bare) << '"' << c.name << '"';
    }
}

TEST(PathTextTest, CaseHelpersTouchAsciiOnly) {
    EXPECT_TRUE(EqualsNoCase("dvExt.INI", "DVEXT.ini"));
    EXPECT_FALSE(EqualsNoCase("dvext.ini", "dvext.in"));
    EXPECT_FALSE(EqualsNoCase("\xE9", "\xC9"));  // Windows-1252 letters are not folded
    EXPECT_EQ(ToUpperAscii("abZ1\xE9"), "ABZ1\xE9");
    EXPECT_EQ(ToLowerAscii("ABz1\xC9"), "abz1\xC9");
}

// A small installation: Tutor/dvExt.ini, Tutor/Pallets/, and two files whose names differ only in case.
class ResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteAll(dir_.path() / "Tutor" / "dvExt.ini", "ext");
        fs::create_directories(dir_.path() / "Tutor" / "Pallets");
        WriteAll(dir_.path() / "Twins" / "a.txt", "lower");
        WriteAll(dir_.path() / "Twins" / "A.TXT", "upper");
    }
    ScratchFolder dir_;
};

TEST_F(ResolverTest, FindsNamesIgnoringCase) {
    const fs::path ini = dir_.path() / "Tutor" / "dvExt.ini";
    const struct {
        std::string asked;
        std::optional<fs::path> found;
    } cases[] = {
        {dir_ / "Tutor/dvExt.ini", ini},
        {dir_ / "tutor/dvext.ini", ini},
        {dir_ / "TUTOR\\DVEXT.INI", ini},
        {dir_ / "tutor/pallets/../dvext.ini", dir_.path() / "Tutor" / "Pallets" / ".." / "dvExt.ini"},
        {dir_ / "tutor/", dir_.path() / "Tutor" / ""},
        {dir_ / "tutor", dir_.path() / "Tutor"},
        {dir_ / "tutor/dvext.ini/", std::nullopt},  // a file is not a folder
        {dir_ / "tutor/missing.ini", std::nullopt},
        {dir_ / "nowhere/dvext.ini", std::nullopt},
        {dir_ / "twins/a.txt", dir_.path() / "Twins" / "a.txt"},  // the exact spelling first
        {dir_ / "twins/A.txt", dir_.path() / "Twins" / "A.TXT"},  // else the first in name order
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolvePath(c.asked), c.found) << c.asked;
    }
}

TEST_F(ResolverTest, RelativePathsResolveFromTheCurrentFolder) {
    const fs::path old = fs::current_path();
    fs::current_path(dir_.path());
    const auto found = ResolvePath("TUTOR/DVEXT.INI");
    const auto folder = FolderExists("tutor\\pallets\\");
    fs::current_path(old);
    EXPECT_EQ(found, fs::path("Tutor/dvExt.ini"));
    EXPECT_TRUE(folder);
}

TEST_F(ResolverTest, ResolveForWriteKeepsTheGivenNameOfANewFile) {
    EXPECT_EQ(ResolveForWrite(dir_ / "tutor/DVEXT.ini"), dir_.path() / "Tutor" / "dvExt.ini");
    EXPECT_EQ(ResolveForWrite(dir_ / "tutor/NewFile.INI"), dir_.path() / "Tutor" / "NewFile.INI");
    EXPECT_EQ(ResolveForWrite(dir_ / "tutor\\pallets\\New.pa4"), dir_.path() / "Tutor" / "Pallets" / "New.pa4");
    EXPECT_EQ(ResolveForWrite(dir_ / "Missing/New.ini"), dir_.path() / "Missing" / "New.ini");
}

TEST_F(ResolverTest, ExistsAndDelete) {
    EXPECT_TRUE(FileExists(dir_ / "TUTOR/dvext.ini"));
    EXPECT_FALSE(FileExists(dir_ / "tutor/pallets"));
    EXPECT_TRUE(FolderExists(dir_ / "tutor/PALLETS"));
    EXPECT_FALSE(FolderExists(dir_ / "tutor/dvext.ini"));
    EXPECT_FALSE(FileExists(dir_ / "tutor/none.ini"));

    EXPECT_FALSE(DeleteFileNoCase(dir_ / "tutor/pallets"));  // never a folder
    EXPECT_TRUE(fs::is_directory(dir_.path() / "Tutor" / "Pallets"));
    EXPECT_TRUE(DeleteFileNoCase(dir_ / "tutor/DVEXT.INI"));
    EXPECT_FALSE(fs::exists(dir_.path() / "Tutor" / "dvExt.ini"));
    EXPECT_FALSE(DeleteFileNoCase(dir_ / "tutor/DVEXT.INI"));
}

// Only the missing tail is made; every part that exists is found ignoring case and keeps its spelling.
TEST_F(ResolverTest, CreateFolderNoCaseMakesOnlyTheMissingTail) {
    const struct {
        std::string asked;
        std::string result;
        fs::path made;  // the first folder that did not exist before, empty when none
    } cases[] = {
        {dir_ / "tutor/", dir_ / "Tutor/", {}},                  // exists: no error
        {dir_ / "TUTOR\\pallets", dir_ / "Tutor/Pallets/", {}},  // with backslashes
        {dir_ / "tutor/New/Deeper/", dir_ / "Tutor/New/Deeper/", dir_.path() / "Tutor" / "New"},
        {"  " + (dir_ / "tutor/pallets/Std") + "  ", dir_ / "Tutor/Pallets/Std/",
         dir_.path() / "Tutor" / "Pallets" / "Std"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CreateFolderNoCase(c.asked), c.result) << c.asked;
        if (!c.made.empty()) {
            EXPECT_TRUE(fs::is_directory(c.made)) << c.asked;
        }
    }
    EXPECT_FALSE(fs::exists(dir_.path() / "tutor"));  // no twin with another case was made
    EXPECT_FALSE(fs::exists(dir_.path() / "Tutor" / "pallets"));
}

TEST_F(ResolverTest, CreateFolderNoCaseRefusesAFileInTheWayAndAnEmptyName) {
    const struct {
        std::string asked;
        int number;
    } cases[] = {
        {dir_ / "tutor/DVEXT.INI", dovo::win::kPathFileAccess},        // the folder's name is a file
        {dir_ / "tutor/dvext.ini/below", dovo::win::kPathFileAccess},  // a file half-way
        {"   ", dovo::win::kPathNotFound},
    };
    for (const auto& c : cases) {
        try {
            CreateFolderNoCase(c.asked);
            ADD_FAILURE() << "no error for " << c.asked;
        } catch (const dovo::win::SuiteError& e) {
            EXPECT_EQ(e.number, c.number) << c.asked;
        }
    }
    EXPECT_EQ(ReadAll(dir_.path() / "Tutor" / "dvExt.ini"), "ext");
}

TEST(ListFilesTest, MatchesExtensionIgnoringCaseRegularFilesOnlySorted) {
    ScratchFolder dir;
    const fs::path pallets = dir.path() / "Pallets";
    for (const char* name : {"b.PA4", "a.pa4", "C.Pa4", "c.pa4x", "d.txt", "pa4", "e.pa4.bak", ".pa4"}) {
        WriteAll(pallets / name, "x");
    }
    fs::create_directories(pallets / "folder.pa4");
    fs::create_symlink(pallets / "a.pa4", pallets / "link.pa4");          // a link to a file is a file
    fs::create_symlink(pallets / "folder.pa4", pallets / "dirlink.pa4");  // a link to a folder is not

    const std::vector<std::string> expected = {".pa4", "a.pa4", "b.PA4", "C.Pa4", "link.pa4"};
    EXPECT_EQ(ListFiles(pallets.string(), "pa4"), expected);
    EXPECT_EQ(ListFiles(pallets.string() + "/", ".PA4"), expected);
    EXPECT_EQ(ListFiles(dir / "PALLETS", "pa4"), expected);
    EXPECT_EQ(ListFiles(dir / "pallets", "txt"), std::vector<std::string>{"d.txt"});
    EXPECT_TRUE(ListFiles(dir / "missing", "pa4").empty());
}

TEST(ListFilesTest, NamesEqualIgnoringCaseKeepAFixedOrder) {
    ScratchFolder dir;
    for (const char* name : {"x.ini", "X.ini", "B.ini"}) {
        WriteAll(dir.path() / name, "x");
    }
    EXPECT_EQ(ListFiles(dir.path().string(), "ini"), (std::vector<std::string>{"B.ini", "X.ini", "x.ini"}));
}

TEST(FileBytesTest, ReadKeepsEveryByte) {
    ScratchFolder dir;
    const std::string bytes = std::string("a\r\nb\0c\xFF", 7);
    WriteAll(dir.path() / "Data.bin", bytes);
    EXPECT_EQ(ReadFileBytes(dir / "data.BIN"), bytes);
    EXPECT_EQ(ReadFileBytes(dir / "none.bin"), std::nullopt);
    EXPECT_EQ(ReadFileBytes(dir.path().string()), std::nullopt);
}

TEST(FileBytesTest, WriteFileAtomicReplacesWholeFiles) {
    ScratchFolder dir;
    const fs::path target = dir.path() / "Work.dlf";
    ASSERT_TRUE(WriteFileAtomic(target.string(), "first"));
    EXPECT_EQ(ReadAll(target), "first");

    chmod(target.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomic(dir / "WORK.DLF", "second"));  // found ignoring case: the old file is replaced
    EXPECT_EQ(ReadAll(target), "second");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(WriteFileAtomic(target.string(), ""));
    EXPECT_EQ(ReadAll(target), "");

    // Only the target is left in the folder: no temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(FileBytesTest, WriteFileAtomicFailsWithoutHarm) {
    ScratchFolder dir;
    EXPECT_FALSE(WriteFileAtomic(dir / "missing/x.txt", "x"));
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));

    WriteAll(dir.path() / "Folder" / "keep.txt", "keep");
    EXPECT_FALSE(WriteFileAtomic(dir / "folder", "x"));
    EXPECT_EQ(ReadAll(dir.path() / "Folder" / "keep.txt"), "keep");
    EXPECT_FALSE(WriteFileAtomic(dir / "Folder/", "x"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// The folders the programs use and the variables that move them.
TEST(FoldersTest, EnvironmentOverrides) {
    const struct {
        const char* what;
        std::vector<std::pair<const char*, const char*>> env;  // nullptr unsets
        std::string (*folder)();
        const char* expected;
    } cases[] = {
        {"program folder from DOVO_HOME", {{"DOVO_HOME", "/opt/dovo"}}, &ProgramFolder, "/opt/dovo/"},
        {"DOVO_HOME with a trailing separator", {{"DOVO_HOME", "/opt/dovo/"}}, &ProgramFolder, "/opt/dovo/"},
        {"Windows folder from DOVO_WINDIR", {{"DOVO_WINDIR", "/w"}}, &WindowsFolder, "/w/"},
        {"Windows folder under XDG_CONFIG_HOME",
         {{"DOVO_WINDIR", nullptr}, {"XDG_CONFIG_HOME", "/cfg"}},
         &WindowsFolder,
         "/cfg/dovopack/"},
        {"Windows folder under HOME",
         {{"DOVO_WINDIR", nullptr}, {"XDG_CONFIG_HOME", nullptr}, {"HOME", "/home/u"}},
         &WindowsFolder,
         "/home/u/.config/dovopack/"},
        {"config home from XDG_CONFIG_HOME", {{"XDG_CONFIG_HOME", "/cfg/"}}, &XdgConfigHome, "/cfg/"},
        {"config home from HOME",
         {{"XDG_CONFIG_HOME", nullptr}, {"HOME", "/home/u"}},
         &XdgConfigHome,
         "/home/u/.config/"},
        {"a relative XDG_CONFIG_HOME is ignored",
         {{"XDG_CONFIG_HOME", "rel"}, {"HOME", "/h"}},
         &XdgConfigHome,
         "/h/.config/"},
        {"no config home", {{"XDG_CONFIG_HOME", nullptr}, {"HOME", nullptr}}, &XdgConfigHome, ""},
        {"data home from XDG_DATA_HOME", {{"XDG_DATA_HOME", "/data"}}, &XdgDataHome, "/data/"},
        {"data home from HOME",
         {{"XDG_DATA_HOME", nullptr}, {"HOME", "/home/u"}},
         &XdgDataHome,
         "/home/u/.local/share/"},
        {"no data home", {{"XDG_DATA_HOME", nullptr}, {"HOME", nullptr}}, &XdgDataHome, ""},
    };
    for (const auto& c : cases) {
        EnvGuard env;
        for (const auto& [name, value] : c.env) {
            env.Set(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        EXPECT_EQ(c.folder(), c.expected) << c.what;
    }
}

TEST(FoldersTest, TempFolderFollowsTmpdir) {
    ScratchFolder dir;
    EnvGuard env;
    env.Set("TMPDIR", dir.path().string());
    EXPECT_EQ(TempFolder(), dir.path().string() + "/");
    env.Set("TMPDIR", (dir.path() / "missing").string());  // not a folder: the system's own temp folder
    EXPECT_EQ(TempFolder(), "/tmp/");
}

TEST(FoldersTest, ProgramFolderIsTheExecutablesFolderByDefault) {
    EnvGuard env;
    env.Unset("DOVO_HOME");
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(ProgramFolder(), exe.parent_path().string() + "/");
}

TEST(FoldersTest, WindowsFolderWithoutAnyHomeStaysOutOfTheCurrentFolder) {
    EnvGuard env;
    env.Unset("DOVO_WINDIR");
    env.Unset("XDG_CONFIG_HOME");
    env.Unset("HOME");
    const std::string folder = WindowsFolder();
    EXPECT_EQ(folder, TempFolder() + "dovopack/");
    EXPECT_EQ(folder.front(), '/');
}

}  // namespace
