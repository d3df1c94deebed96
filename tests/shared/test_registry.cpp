// The installation's registry entries, the system folders and the write checks of the program folder.
#include <gtest/gtest.h>

#include "dovo/shared/helpers.hpp"
#include "dovo/shared/registry.hpp"
#include "dovo/win/registry.hpp"
#include "recording_host.hpp"
#include "shared_test_support.hpp"

namespace dovo::shared::test {
namespace {

using dovo::ui::MsgIcon;

constexpr const char* kRegistryHeader = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\dovo pack\\paths]\r\n";

class RegistryTest : public SharedTest {
protected:
    void SetUp() override { Shared().folders.ProgramFolder = Home(); }
    void PutRegistry(const std::string& text) { WriteAll(install_.Registry(), text); }
    // A registry store that cannot be written: its folder is a regular file.
    void UnwritableStore() {
        WriteAll(install_.Root() / "plain", "x");
        install_.Env().Set("DOVO_REGISTRY", (install_.Root() / "plain" / "registry.ini").string());
    }
};

TEST_F(RegistryTest, KeysAndValuesWithTheirStatuses) {
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::LocalMachine, kSuitePathsKey));
    EXPECT_EQ(WriteRegistryValue(RegistryRoot::LocalMachine, kSuitePathsKey, "AppPath", kRegString, "/opt/x/"),
              kRegKeyNotFound);  // only into an existing key
    EXPECT_EQ(CreateRegistryKey(RegistryRoot::LocalMachine, kSuitePathsKey), kRegSuccess);
    EXPECT_TRUE(RegistryKeyExists(RegistryRoot::LocalMachine, "software\\DOVO PACK\\Paths"));
    EXPECT_EQ(WriteRegistryValue(RegistryRoot::LocalMachine, kSuitePathsKey, "AppPath", kRegString, "/opt/x/"),
              kRegSuccess);
    EXPECT_EQ(WriteRegistryValue(RegistryRoot::LocalMachine, kSuitePathsKey, "Count", kRegDWord, "257"), kRegSuccess);
    std::string value;
    EXPECT_TRUE(ReadRegistryValue(RegistryRoot::LocalMachine, kSuitePathsKey, "Count", value));
    EXPECT_EQ(value, "257");  // a double-word value reads as its decimal text
    EXPECT_EQ(Registry(), std::string(kRegistryHeader) + "AppPath=/opt/x/\r\nCount=257\r\n");
    EXPECT_EQ(CreateRegistryKey(static_cast<RegistryRoot>(1u), kSuitePathsKey), kRegInvalidRoot);
    EXPECT_FALSE(RegistryKeyExists(static_cast<RegistryRoot>(1u), kSuitePathsKey));

    UnwritableStore();
    EXPECT_EQ(CreateRegistryKey(RegistryRoot::LocalMachine, kSuitePathsKey), kRegAccessDenied);
}

TEST_F(RegistryTest, AppPathAndBinPath) {
    fs::create_directories(install_.Root() / "Common" / "Bin");
    const std::string bin = (install_.Root() / "Common" / "Bin").string();
    const struct {
        const char* what;
        std::string stored;  // the paths key's values
        std::string app;
        std::string bin;
    } cases[] = {
        {"values", "AppPath= /opt/dovo \r\nBinPath=" + install_.Root().string() + "/COMMON/bin\r\n", "/opt/dovo/",
         bin + "/"},
        {"blanks", "AppPath=\"   \"\r\nBinPath=\"  \"\r\n", Home(), ""},  // blanks: the program folder, no bin
        {"missing", "", Home(), ""},
        {"a bin folder that is gone", "BinPath=/nowhere/bin\r\n", Home(), "/nowhere/bin/"},
    };
    for (const auto& c : cases) {
        PutRegistry(std::string(kRegistryHeader) + c.stored);
        EXPECT_EQ(GetRegistryAppPath(), c.app) << c.what;
        EXPECT_EQ(GetRegistryBinPath(), c.bin) << c.what;
    }
}

TEST_F(RegistryTest, RepairMakesTheCommonFoldersAndWritesBothValuesWithoutTrailingSeparators) {
    const std::string common = (install_.Root() / "Common Files").string();
    fs::create_directories(common);
    PutRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion]\r\nCommonFilesDir=" + common +
                "\r\n");
    RepairRegistryPaths(Home());
    EXPECT_TRUE(fs::is_directory(fs::path(common) / "dovo pack" / "bin"));
    EXPECT_EQ(Registry(), "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion]\r\nCommonFilesDir=" +
                              common + "\r\n" + kRegistryHeader + "BinPath=" + common +
                              "/dovo pack/bin\r\nAppPath=" + install_.Home().string() + "\r\n");
    EXPECT_EQ(GetRegistryBinPath(), common + "/dovo pack/bin/");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(RegistryTest, RepairWithoutCommonFilesDirUsesARelativeFolder) {
    install_.Env().Unset("HOME");  // no XDG data folder either: CommonFilesDir is missing
    fs::current_path(install_.Root());
    RepairRegistryPaths(Home());
    EXPECT_TRUE(fs::is_directory(install_.Root() / "dovo pack" / "bin"));
    std::string bin;
    EXPECT_TRUE(ReadRegistryValue(RegistryRoot::LocalMachine, kSuitePathsKey, "BinPath", bin));
    EXPECT_EQ(bin, "dovo pack/bin");
}

TEST_F(RegistryTest, RepairEndsTheProgramWhenTheKeyCannotBeCreated) {
    UnwritableStore();
    EXPECT_THROW(RepairRegistryPaths(Home()), EndProgramRequested);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(
        Messages()[0],
        "Could not create a subkey under HKEY_LOCAL_MACHINE in your Windows Registry !\nProgram will shut down !");
    EXPECT_EQ(host_.Calls()[1].request.icon, MsgIcon::Critical);
    EXPECT_EQ(host_.Calls()[1].request.title, "Test Program");
    EXPECT_EQ(EndCode(), 1);
}

// A key that exists but cannot take a value: the store's folder is read-only for a user who is not root.
TEST_F(RegistryTest, RepairEndsTheProgramWhenAValueCannotBeWritten) {
    PutRegistry(kRegistryHeader);
    fs::create_directories(install_.UserHome() / ".local" / "share" / "dovo pack" / "bin");  // the common folders
    OpenRootFolderToAll(install_);
    fs::permissions(install_.WinDir(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EXIT(RunWithoutRoot([&] {
                    try {
                        RepairRegistryPaths(Home());
                    } catch (const EndProgramRequested& end) {
                        return end.exit_code == 1 && Messages().size() == 1 &&
                               Messages()[0] ==
                                   "Can not save values to a subkey under HKEY_LOCAL_MACHINE in your Windows "
                                   "Registry !\nProgram will shut down !";
                    }
                    return false;
                }),
                ::testing::ExitedWithCode(0), "");
    fs::permissions(install_.WinDir(), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(RegistryTest, SystemFolders) {
    EXPECT_EQ(GetWindowsFolder(), install_.WinDir().string() + "/");
    EXPECT_EQ(GetWindowsDir(), GetWindowsFolder());
    EXPECT_EQ(GetSystemFolder(), install_.WinDir().string() + "/system/");
    EXPECT_EQ(GetAppDataFolder(), install_.UserConfig().string() + "/");
    EXPECT_EQ(GetUserSuiteFolder(), install_.UserConfig().string() + "/dovo pack/");
    install_.Env().Unset("HOME");
    install_.Env().Unset("XDG_CONFIG_HOME");
    EXPECT_EQ(GetAppDataFolder(), "");  // no AppData
}

// ---- The write checks ---------------------------------------------------------------------------------------------

// The clock stands at 12:00:00, half a day: the write probe is "dv500000000000000.txt".
class PermissionTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        host_.SetNow({2024, 6, 1, 12, 0, 0, 0});
    }
    const std::string probe_ = "dv500000000000000.txt";
};

TEST_F(PermissionTest, AWritableProgramFolderPassesBothChecksAndKeepsNoProbe) {
    Put("dvDrop.txt", "drop");
    Put("dv.txt", "keep");
    checkpermission2();
    checkpermission1();
    EXPECT_FALSE(fs::exists(install_.Home() / "dvDrop.txt"));
    EXPECT_FALSE(fs::exists(install_.Home() / probe_));
    EXPECT_EQ(ReadAll(install_.Home() / "dv.txt"), "keep");
    checkpermission2();  // no drop file: nothing to do
    EXPECT_TRUE(host_.Calls().empty());
}

TEST_F(PermissionTest, AWriteCheckThatFailsWithAnAccessErrorShowsHowToFixItAndEnds) {
    fs::create_directories(install_.Home() / probe_);  // a folder where the probe would go
    EXPECT_THROW(checkpermission1(), EndProgramRequested);
    ASSERT_EQ(Messages().size(), 2u);
    const std::string box = Messages()[0];
    EXPECT_EQ(box.rfind("Run-time error #75\n", 0), 0u) << box;
    EXPECT_NE(box.find("\n\nTo fix error, make sure your dovo pack folder (" + Home() +
                       ") has security permission/Rights 'Modify' for the current user profile, usually 'users' or "
                       "'authenticated users' profile. You will be shown screen shots of how to set 'Modify' "
                       "permission next.\n(checkpermission1)"),
              std::string::npos)
        << box;
    EXPECT_EQ(host_.Calls()[1].request.icon, MsgIcon::Critical);
    // Then the help on making the folder writable, modal, before the end.
    const auto& help = host_.Calls()[2].request;
    EXPECT_EQ(help.icon, MsgIcon::Information);
    EXPECT_NE(help.text.find(Home()), std::string::npos);
    EXPECT_EQ(host_.Calls()[3].kind, RecordingHost::Call::End);
    EXPECT_EQ(EndCode(), 1);
    EXPECT_TRUE(fs::is_directory(install_.Home() / probe_));  // what stood there stays
}

TEST_F(PermissionTest, AnotherErrorHasNoAdviceAndNoHelp) {
    Shared().folders.ProgramFolder = Home() + "gone/";
    EXPECT_THROW(checkpermission1(), EndProgramRequested);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("Run-time error #76\nPath not found: ", 0), 0u) << Messages()[0];
    EXPECT_EQ(Messages()[0].substr(Messages()[0].size() - 19), "\n(checkpermission1)");
    EXPECT_EQ(EndCode(), 1);
}

TEST_F(PermissionTest, ADropFileThatCannotBeDeletedEndsTheProgram) {
    Put("dvDrop.txt", "drop");
    OpenRootFolderToAll(install_);
    fs::permissions(install_.Home(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EXIT(RunWithoutRoot([&] {
                    try {
                        checkpermission2();
                    } catch (const EndProgramRequested& end) {
                        return end.exit_code == 1 && Messages().size() == 2 &&
                               Messages()[0].rfind("Run-time error #75\n", 0) == 0 &&
                               Messages()[0].find("\n(checkpermission2)") != std::string::npos;
                    }
                    return false;
                }),
                ::testing::ExitedWithCode(0), "");
    fs::permissions(install_.Home(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(fs::exists(install_.Home() / "dvDrop.txt"));
}

}  // namespace
}  // namespace dovo::shared::test
