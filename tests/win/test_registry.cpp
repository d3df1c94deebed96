#include <gtest/gtest.h>

#include "dovo/win/registry.hpp"
#include "scratch.hpp"

using namespace dovo::win;
using dovo::test_support::EnvGuard;
using dovo::test_support::ReadAll;
using dovo::test_support::ScratchFolder;
using dovo::test_support::WriteAll;
namespace fs = std::filesystem;

namespace {

const char* const kLocalMachine = "HKEY_LOCAL_MACHINE";
const char* const kCurrentUser = "HKEY_CURRENT_USER";
const char* const kPaths = "SOFTWARE\\Dovo pack\\paths";

// Every test gets its own registry file and no XDG folders unless it sets them.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_.Set("DOVO_REGISTRY", file_);
        env_.Unset("XDG_CONFIG_HOME");
        env_.Unset("XDG_DATA_HOME");
        env_.Unset("HOME");
    }
    ScratchFolder dir_;
    std::string file_ = dir_ / "reg/registry.ini";
    EnvGuard env_;
};

TEST_F(RegistryTest, FileFromEnvironment) {
    EXPECT_EQ(RegistryFile(), file_);
    env_.Unset("DOVO_REGISTRY");
    env_.Set("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(RegistryFile(), "/cfg/dovopack/registry.ini");
    env_.Unset("XDG_CONFIG_HOME");
    env_.Set("HOME", "/home/u");
    EXPECT_EQ(RegistryFile(), "/home/u/.config/dovopack/registry.ini");
}

TEST_F(RegistryTest, ValuesRoundTripWithNamesIgnoringCase) {
    EXPECT_EQ(RegistryGetValue(kLocalMachine, kPaths, "AppPath"), std::nullopt);
    EXPECT_FALSE(fs::exists(dir_.path() / "reg"));  // a read creates nothing

    ASSERT_TRUE(RegistrySetValue(kLocalMachine, kPaths, "AppPath", "C:\\Dovo\\"));  // the folder is made
    ASSERT_TRUE(RegistrySetValue(kLocalMachine, kPaths, "BinPath", "C:\\Dovo\\bin\\"));
    EXPECT_EQ(ReadAll(file_), "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Dovo pack\\paths]\r\nAppPath=C:\\Dovo\\\r\n"
                              "BinPath=C:\\Dovo\\bin\\\r\n");

    EXPECT_EQ(RegistryGetValue("hkey_local_machine", "software\\DOVO PACK\\Paths", "apppath"),
              std::optional<std::string>("C:\\Dovo\\"));
    EXPECT_EQ(RegistryGetValue(kLocalMachine, "SOFTWARE/Dovo pack/paths/", "BinPath"),
              std::optional<std::string>("C:\\Dovo\\bin\\"));
    EXPECT_EQ(RegistryGetValue(kLocalMachine, kPaths, "Other"), std::nullopt);
    EXPECT_EQ(RegistryGetValue(kCurrentUser, kPaths, "AppPath"), std::nullopt);

    ASSERT_TRUE(RegistrySetValue(kLocalMachine, "software\\dovo pack\\PATHS", "APPPATH", "D:\\"));
    EXPECT_EQ(RegistryGetValue(kLocalMachine, kPaths, "AppPath"), std::optional<std::string>("D:\\"));
    ASSERT_TRUE(RegistrySetValue(kLocalMachine, kPaths, "Empty", ""));
    EXPECT_EQ(RegistryGetValue(kLocalMachine, kPaths, "Empty"), std::optional<std::string>(""));
}

// A value reads back as it was written: blanks and quotes at its ends are what the read would otherwise drop, so
// only such a value is stored between quotes. One the store cannot hold on a line is refused and changes nothing.
TEST_F(RegistryTest, AValueReadsBackAsWritten) {
    const struct {
        const char* value;
        const char* stored;  // the line in the store
    } cases[] = {
        {" a=b ; c ", "V=\" a=b ; c \""},
        {"plain", "V=plain"},
        {"a=b ; c", "V=a=b ; c"},
        {"'quoted'", "V=\"'quoted'\""},
        {"\"quoted\"", "V=\"\"quoted\"\""},
        {"\"half", "V=\"half"},
        {"tab\t", "V=\"tab\t\""},
        {";x", "V=;x"},
        {"", "V="},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(RegistrySetValue(kLocalMachine, kPaths, "V", c.value)) << c.value;
        EXPECT_EQ(RegistryGetValue(kLocalMachine, kPaths, "V"), std::optional<std::string>(c.value)) << c.value;
        EXPECT_NE(ReadAll(file_).find(std::string(c.stored) + "\r\n"), std::string::npos) << c.value;
    }
    const std::string before = ReadAll(file_);
    for (const std::string& value : {std::string("two\nlines"), std::string("a\rb"), std::string("nul\0inside", 11)}) {
        EXPECT_FALSE(RegistrySetValue(kLocalMachine, kPaths, "V", value));
        EXPECT_EQ(ReadAll(file_), before);
    }
}

TEST_F(RegistryTest, KeyExistsForTheKeyAndItsParents) {
    ASSERT_TRUE(RegistrySetValue(kLocalMachine, kPaths, "AppPath", "x"));
    const struct {
        const char* root;
        const char* key;
        bool exists;
    } cases[] = {
        {kLocalMachine, kPaths, true},
        {kLocalMachine, "software\\dovo pack", true},
        {kLocalMachine, "SOFTWARE", true},
        {kLocalMachine, "SOFTWARE\\Dovo", false},  // a prefix of a name is not a parent
        {kLocalMachine, "SOFTWARE\\Dovo pack\\paths\\more", false},
        {kCurrentUser, kPaths, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegistryKeyExists(c.root, c.key), c.exists) << c.root << "\\" << c.key;
    }
}

TEST_F(RegistryTest, CreateKeyMakesAnEmptyKeyOnceAndKeepsWhatIsThere) {
    ASSERT_TRUE(RegistryCreateKey(kLocalMachine, kPaths));  // the store's folder is made as well
    EXPECT_TRUE(RegistryKeyExists(kLocalMachine, "software\\DOVO PACK\\paths"));
    EXPECT_EQ(ReadAll(file_), "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Dovo pack\\paths]\r\n");
    ASSERT_TRUE(RegistrySetValue(kLocalMachine, kPaths, "AppPath", "/opt/dovo/"));
    ASSERT_TRUE(RegistryCreateKey(kLocalMachine, "software\\dovo pack\\PATHS"));
    EXPECT_EQ(RegistryGetValue(kLocalMachine, kPaths, "AppPath"), std::optional<std::string>("/opt/dovo/"));
    EXPECT_EQ(ReadAll(file_), "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Dovo pack\\paths]\r\nAppPath=/opt/dovo/\r\n");
}

TEST_F(RegistryTest, AStoreThatCannotBeWrittenRefusesKeysAndValues) {
    WriteAll(dir_.path() / "plain", "x");
    env_.Set("DOVO_REGISTRY", dir_ / "plain/registry.ini");  // its folder is a regular file
    EXPECT_FALSE(RegistryCreateKey(kLocalMachine, kPaths));
    EXPECT_FALSE(RegistrySetValue(kLocalMachine, kPaths, "AppPath", "x"));
    EXPECT_FALSE(RegistryKeyExists(kLocalMachine, kPaths));
    EXPECT_EQ(ReadAll(dir_.path() / "plain"), "x");
}

// The registry reader of the programs: a root by number, text back, blank and missing values alike.
TEST_F(RegistryTest, ReadRegistryValueByRootNumber) {
    ASSERT_TRUE(RegistrySetValue(kLocalMachine, kPaths, "AppPath", "/opt/dovo/"));
    ASSERT_TRUE(RegistrySetValue(kLocalMachine, kPaths, "Count", "257"));
    ASSERT_TRUE(RegistrySetValue(kLocalMachine, kPaths, "Blank", "   "));
    const struct {
        RegistryRoot root;
        const char* name;
        bool found;
        std::string value;
    } cases[] = {
        {RegistryRoot::LocalMachine, "apppath", true, "/opt/dovo/"},
        {RegistryRoot::LocalMachine, "Count", true, "257"},  // a number is its decimal text
        {RegistryRoot::LocalMachine, "Blank", false, ""},
        {RegistryRoot::LocalMachine, "Missing", false, ""},
        {RegistryRoot::CurrentUser, "AppPath", false, ""},
        {static_cast<RegistryRoot>(7u), "AppPath", false, ""},  // no such root
    };
    for (const auto& c : cases) {
        std::string value = "as passed";
        EXPECT_EQ(ReadRegistryValue(c.root, kPaths, c.name, value), c.found) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    EXPECT_EQ(RegistryRootName(RegistryRoot::Users), "HKEY_USERS");
    EXPECT_EQ(RegistryRootName(RegistryRoot::ClassesRoot), "HKEY_CLASSES_ROOT");
}

// The values Windows itself supplies: the file first, then the XDG folders, else missing.
TEST_F(RegistryTest, SuppliedValuesFallBackToXdgFolders) {
    const struct {
        const char* what;
        const char* root;
        const char* key;
        const char* name;
        const char* in_file;  // nullptr: not in the file
        std::vector<std::pair<const char*, const char*>> env;
        std::optional<std::string> expected;
    } cases[] = {
        {"AppData from the file",
         kCurrentUser,
         "Volatile Environment",
         "AppData",
         "/stored/appdata",
         {{"XDG_CONFIG_HOME", "/cfg"}},
         "/stored/appdata"},
        {"AppData from XDG_CONFIG_HOME",
         kCurrentUser,
         "Volatile Environment",
         "AppData",
         nullptr,
         {{"XDG_CONFIG_HOME", "/cfg/"}},
         "/cfg"},
        {"AppData from HOME",
         kCurrentUser,
         "volatile environment",
         "APPDATA",
         nullptr,
         {{"HOME", "/home/u"}},
         "/home/u/.config"},
        {"AppData missing", kCurrentUser, "Volatile Environment", "AppData", nullptr, {}, std::nullopt},
        {"CommonFilesDir from the file",
         kLocalMachine,
         "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
         "CommonFilesDir",
         "/stored/common",
         {{"XDG_DATA_HOME", "/data"}},
         "/stored/common"},
        {"CommonFilesDir from XDG_DATA_HOME",
         kLocalMachine,
         "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
         "CommonFilesDir",
         nullptr,
         {{"XDG_DATA_HOME", "/data"}},
         "/data"},
        {"CommonFilesDir from HOME",
         kLocalMachine,
         "software\\microsoft\\windows\\currentversion",
         "commonfilesdir",
         nullptr,
         {{"HOME", "/home/u"}},
         "/home/u/.local/share"},
        {"CommonFilesDir missing",
         kLocalMachine,
         "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
         "CommonFilesDir",
         nullptr,
         {},
         std::nullopt},
        {"no stand-in under another root",
         kLocalMachine,
         "Volatile Environment",
         "AppData",
         nullptr,
         {{"HOME", "/home/u"}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        EnvGuard env;
        for (const auto& [name, value] : c.env) {
            env.Set(name, std::string(value));
        }
        fs::remove(file_);
        if (c.in_file) {
            ASSERT_TRUE(RegistrySetValue(c.root, c.key, c.name, c.in_file));
        }
        EXPECT_EQ(RegistryGetValue(c.root, c.key, c.name), c.expected) << c.what;
        EXPECT_EQ(RegistryKeyExists(c.root, c.key), c.expected.has_value()) << c.what;
    }
}

}  // namespace
