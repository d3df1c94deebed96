// The user's working folders, the pack databases and the check of the main folders.
#include <gtest/gtest.h>

#include <set>

#include "dovo/shared/work_folders.hpp"
#include "dovo/win/error.hpp"
#include "shared_test_support.hpp"

namespace dovo::shared::test {
namespace {

// Every folder under the root, relative to it, '/'-separated.
std::set<std::string> FoldersUnder(const fs::path& root) {
    std::set<std::string> folders;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_directory()) {
            folders.insert(fs::relative(entry.path(), root).generic_string());
        }
    }
    return folders;
}

class WorkFolders : public SharedTest {
protected:
    void SetUp() override {
        fs::create_directories(install_.Home() / "tutor");
        fs::create_directories(install_.Home() / "temp");
        fs::create_directories(install_.Home() / "Images");
        fs::create_directories(install_.Home() / "private");
        fs::create_directories(install_.Home() / "Database");
        SuiteFolders& f = Shared().folders;
        f.ProgramFolder = Home();
        f.TutorFolder = Home() + "tutor/";
        f.TempFolder = Home() + "temp/";
        f.ImagesFolder = Home() + "Images/";
        f.MasterDbFolder = Home() + "Database/";
        f.DisplayPalletFolders.shared = Home() + "Database/DisplayPallet/shared/";
        Shared().user.UserCode = "abc";
        Shared().user.PrivateFolder = Home() + "private/";
        Shared().user.UserSettingsFile = Home() + "tutor/dvoabc.ini";
        host_.SetNow({2026, 3, 7, 9, 5, 4});
    }
    std::string Settings() const { return ReadAll(install_.Home() / "tutor" / "dvoabc.ini"); }
};

TEST_F(WorkFolders, CreatesTheExactFolderSetOnceAndReusesOtherCase) {
    fs::create_directories(install_.Home() / "Database" / "WKS");  // another case: found, not made again
    CreateWorkFolders();
    const std::set<std::string> expected{
        "tutor", "temp", "Images", "private", "Database", "Database/WKS", "Database/WKS/abc", "webPages",
        "webPages/abc", "wppshared", "globalwpp", "Database/DisplayPallet", "Database/DisplayPallet/abc",
        "Database/DisplayPallet/shared", "Database/abc", "Database/abc/packs", "Database/abc/packs/pp",
        "Database/abc/packs/sp", "Database/abc/packs/bundle", "Database/abc/packs/fca", "Cylinder", "Bag",
        "GableEnd", "RectBottle", "DisplayCase", "VariableTray", "Oval", "batchexports"};
    EXPECT_EQ(FoldersUnder(install_.Home()), expected);
    EXPECT_EQ(Shared().UserWorkFolder, Home() + "Database/wks/abc/");
    EXPECT_EQ(Shared().folders.DisplayPalletFolders.user, Home() + "Database/displaypallet/abc/");

    CreateWorkFolders();  // a second run changes nothing
    EXPECT_EQ(FoldersUnder(install_.Home()), expected);
}

TEST_F(WorkFolders, AFolderThatCannotBeMadeGoesToTheCaller) {
    Put("webPages", "a file in the way");
    try {
        CreateWorkFolders();
        ADD_FAILURE() << "no error";
    } catch (const dovo::win::SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kPathFileAccess);
    }
}

TEST_F(WorkFolders, PackDatabases) {
    CreateWorkFolders();
    Put("tutor/fcamdb", "fca template");
    Put("tutor/primariesmdb", "primaries template");
    Put("Database/abc/packs/sp/mine.mdb", "my secondaries");
    Put("Database/abc/packs/bundle/bundles.mdb", "existing bundles");
    Put("tutor/dvoabc.ini",
        "[pp_pack]\r\nPath=" + Home() + "gone\r\ndbName=primaries.mdb\r\nDefault=0\r\n"
        "[sp_pack]\r\nPath=" + Home() + "Database/abc/packs/sp\r\ndbName=mine.mdb\r\nDefault=0\r\n"
        "[bd_pack]\r\nPath=" + Home() + "Database/abc/packs/bundle/\r\n");
    ReadPackDatabases();

    const std::string packs = Home() + "Database/abc/packs/";
    EXPECT_EQ(ReadAll(install_.Home() / "Database/abc/packs/fca/fcas.mdb"), "fca template");
    EXPECT_EQ(ReadAll(install_.Home() / "Database/abc/packs/pp/primaries.mdb"), "primaries template");
    EXPECT_EQ(ReadAll(install_.Home() / "Database/abc/packs/bundle/bundles.mdb"), "existing bundles");
    EXPECT_FALSE(fs::exists(install_.Home() / "Database/abc/packs/sp/secondaries.mdb"));  // mine.mdb is kept
    EXPECT_EQ(Settings(),
              "[pp_pack]\r\nPath=" + packs + "pp/\r\ndbName=primaries.mdb\r\n"  // the missing folder replaced
              "[sp_pack]\r\nPath=" + Home() + "Database/abc/packs/sp\r\ndbName=mine.mdb\r\nDefault=0\r\n"
              "[bd_pack]\r\nPath=" + Home() + "Database/abc/packs/bundle/\r\ndbName=bundles.mdb\r\n"
              "[fca_pack]\r\npath=" + packs + "fca/\r\ndbName=fcas.mdb\r\n");

    const PackDatabaseSet& set = Shared().PackDatabases;
    EXPECT_EQ(set.fca_default, 1);
    EXPECT_EQ(set.primary_default, 1);  // its Default went with the repair
    EXPECT_EQ(set.secondary_default, 0);
    EXPECT_EQ(set.bundle_default, 1);
    EXPECT_EQ(set.fca, packs + "fca/fcas.mdb");
    EXPECT_EQ(set.primary, packs + "pp/primaries.mdb");
    EXPECT_EQ(set.secondary, packs + "sp/mine.mdb");
    EXPECT_EQ(set.bundle, packs + "bundle/bundles.mdb");

    const std::string settled = Settings();
    ReadPackDatabases();  // nothing left to repair
    EXPECT_EQ(Settings(), settled);
}

TEST_F(WorkFolders, MissingTemplateStillNamesTheDatabase) {
    CreateWorkFolders();
    ReadPackDatabases();
    EXPECT_FALSE(fs::exists(install_.Home() / "Database/abc/packs/fca/fcas.mdb"));
    EXPECT_EQ(Shared().PackDatabases.fca, Home() + "Database/abc/packs/fca/fcas.mdb");
}

TEST_F(WorkFolders, ATemplateThatCannotBeCopiedGoesToTheCaller) {
    Put("tutor/fcamdb", "fca template");  // the pack folders were never made
    try {
        ReadPackDatabases();
        ADD_FAILURE() << "no error";
    } catch (const dovo::win::SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kPathNotFound);
    }
}

TEST_F(WorkFolders, CheckMainFolders) {
    UseStubDictionary({4321, 5908});
    CheckMainFolders();
    EXPECT_TRUE(Messages().empty());

    fs::remove(install_.Home() / "private");
    fs::remove(install_.Home() / "Images");
    CheckMainFolders();  // each gives a message, and the check goes on
    EXPECT_EQ(Messages(), (std::vector<std::string>{Home() + "private\nT4321", Home() + "Images/\nT4321"}));
    EXPECT_EQ(EndCode(), -1);
    for (const auto& call : host_.Calls()) {
        if (call.kind == RecordingHost::Call::Message) {
            EXPECT_EQ(call.request.title, "T5908");
        }
    }
}

TEST_F(WorkFolders, AMissingProgramFolderEndsTheSessionAndTheProgram) {
    UseStubDictionary({4321, 5908});
    Shared().folders.ProgramFolder = Home() + "gone/";
    EXPECT_THROW(CheckMainFolders(), EndProgramRequested);
    EXPECT_EQ(Messages(), std::vector<std::string>{Home() + "gone\nT4321"});
    EXPECT_EQ(EndCode(), 1);
    EXPECT_TRUE(fs::exists(install_.Home() / "tutor" / "connect.dul"));  // the session was ended first
}

}  // namespace
}  // namespace dovo::shared::test
