// The user's working folders, the pack databases of the user's settings file, and the main-folder check.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "dovo/shared/texts.hpp"
#include "dovo/shared/work_folders.hpp"
#include "dovo/win/error.hpp"
#include "shared_test_support.hpp"

namespace dovo::shared::test {
namespace {

class WorkFoldersTest : public SharedTest {
protected:
    WorkFoldersTest() {
        UseSuiteFolders({"private/dov"});
        Shared().user.UserCode = "dov";
        Shared().user.PrivateFolder = Home() + "private/dov/";
        Shared().user.UserSettingsFile = Home() + "Tutor/dvodov.ini";
    }

    // Every folder below the program folder, relative to it.
    std::set<std::string> Folders() const {
        std::set<std::string> folders;
        for (const auto& entry : fs::recursive_directory_iterator(install_.Home())) {
            if (entry.is_directory()) {
                folders.insert(fs::relative(entry.path(), install_.Home()).string());
            }
        }
        return folders;
    }
};

TEST_F(WorkFoldersTest, CreateWorkFoldersMakesTheFolderSetOnce) {
    const std::set<std::string> before = Folders();
    CreateWorkFolders();
    const std::set<std::string> now = Folders();
    std::set<std::string> made;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::inserter(made, made.end()));
    const std::set<std::string> expected = {
        "MasterDB/wks",
        "MasterDB/wks/dov",
        "webPages",
        "webPages/dov",
        "wppshared",
        "globalwpp",
        "MasterDB/DisplayPallet",
        "MasterDB/DisplayPallet/dov",
        "MasterDB/DisplayPallet/shared",
        "MasterDB/dov",
        "MasterDB/dov/packs",
        "MasterDB/dov/packs/pp",
        "MasterDB/dov/packs/sp",
        "MasterDB/dov/packs/bundle",
        "MasterDB/dov/packs/fca",
        "Cylinder",
        "Bag",
        "GableEnd",
        "RectBottle",
        "DisplayCase",
        "VariableTray",
        "Oval",
        "batchexports",
    };
    EXPECT_EQ(made, expected);
    EXPECT_EQ(Shared().UserWorkFolder, Home() + "MasterDB/wks/dov/");
    EXPECT_EQ(Shared().folders.DisplayPalletFolders.user, Home() + "MasterDB/DisplayPallet/dov/");

    const std::set<std::string> after = Folders();
    CreateWorkFolders();  // a second run changes nothing
    EXPECT_EQ(Folders(), after);
}

TEST_F(WorkFoldersTest, FoldersInAnotherCaseAreReused) {
    fs::create_directories(install_.Home() / "MasterDB" / "displaypallet" / "DOV");
    fs::create_directories(install_.Home() / "MasterDB" / "WKS");
    fs::create_directories(install_.Home() / "cylinder");
    CreateWorkFolders();
    const std::set<std::string> folders = Folders();
    EXPECT_EQ(folders.count("MasterDB/DisplayPallet"), 0u);
    EXPECT_EQ(folders.count("MasterDB/wks"), 0u);
    EXPECT_EQ(folders.count("Cylinder"), 0u);
    EXPECT_EQ(folders.count("MasterDB/WKS/dov"), 1u);
    EXPECT_EQ(Shared().UserWorkFolder, Home() + "MasterDB/WKS/dov/");
    EXPECT_EQ(Shared().folders.DisplayPalletFolders.user, Home() + "MasterDB/displaypallet/DOV/");
}

TEST_F(WorkFoldersTest, PackDatabasesAreRepairedAndRead) {
    CreateWorkFolders();
    Put("Tutor/fcamdb", "fca template");
    Put("Tutor/primariesmdb", "primaries template");
    // secondaries: no template. bundle: its own folder and a database of another name.
    fs::create_directories(install_.Home() / "mybundles");
    Put("mybundles/old bundles.mdb", "mine");
    Put("Tutor/dvodov.ini", "[pp_pack]\r\nPath=" + Home() +
                                "gone\r\nDefault=0\r\n"
                                "[bd_pack]\r\nPath=" +
                                Home() + "mybundles\r\ndbName=old bundles.mdb\r\nDefault=0\r\n");

    ReadPackDatabases();

    const std::string packs = Home() + "MasterDB/dov/packs/";
    EXPECT_EQ(ReadAll(packs + "fca/fcas.mdb"), "fca template");
    EXPECT_EQ(ReadAll(packs + "pp/primaries.mdb"), "primaries template");
    EXPECT_FALSE(fs::exists(packs + "sp/secondaries.mdb"));
    EXPECT_FALSE(fs::exists(install_.Home() / "mybundles" / "bundles.mdb"));
    const PackDatabaseSet& set = Shared().PackDatabases;
    EXPECT_EQ(set.paths[kFcaPack], packs + "fca/fcas.mdb");
    EXPECT_EQ(set.paths[kPrimaryPack], packs + "pp/primaries.mdb");
    EXPECT_EQ(set.paths[kSecondaryPack], packs + "sp/secondaries.mdb");  // named though missing
    EXPECT_EQ(set.paths[kBundlePack], Home() + "mybundles/old bundles.mdb");
    // The missing folder's Default went with it; the kept one stays.
    EXPECT_EQ(set.default_flags, (std::array<int16_t, 4>{1, 1, 1, 0}));
    EXPECT_EQ(ReadAll(HomePath("Tutor/dvodov.ini")), "[pp_pack]\r\nPath=" + packs +
                                                         "pp/\r\ndbName=primaries.mdb\r\n"
                                                         "[bd_pack]\r\nPath=" +
                                                         Home() +
                                                         "mybundles\r\ndbName=old bundles.mdb\r\nDefault=0\r\n"
                                                         "[fca_pack]\r\npath=" +
                                                         packs +
                                                         "fca/\r\ndbName=fcas.mdb\r\n"
                                                         "[sp_pack]\r\npath=" +
                                                         packs + "sp/\r\ndbName=secondaries.mdb\r\n");
    EXPECT_FALSE(fs::exists(packs + "fca/.fcas.mdb.copy"));

    // A second run finds everything in place and changes nothing.
    const std::string settings = ReadAll(HomePath("Tutor/dvodov.ini"));
    Put(packs.substr(Home().size()) + "fca/fcas.mdb", "used");
    ReadPackDatabases();
    EXPECT_EQ(ReadAll(HomePath("Tutor/dvodov.ini")), settings);
    EXPECT_EQ(ReadAll(packs + "fca/fcas.mdb"), "used");
}

// Whatever stands at the name of the copy's temporary file (a link to somebody's file, left there by another user
// of a shared pack folder) is not written through: the template lands in a file of its own and the file the link
// pointed to keeps its bytes.
TEST_F(WorkFoldersTest, ALinkAtTheCopysNameIsNotWrittenThrough) {
    CreateWorkFolders();
    Put("Tutor/fcamdb", "fca template");
    const std::string kept = Put("elsewhere/settings.ini", "[kept]\r\n");
    const std::string packs = Home() + "MasterDB/dov/packs/";
    fs::create_symlink(kept, packs + "fca/.fcas.mdb.copy");

    ReadPackDatabases();

    EXPECT_EQ(ReadAll(kept), "[kept]\r\n");
    EXPECT_FALSE(fs::is_symlink(packs + "fca/fcas.mdb"));
    EXPECT_EQ(ReadAll(packs + "fca/fcas.mdb"), "fca template");
    EXPECT_FALSE(fs::exists(fs::symlink_status(packs + "fca/.fcas.mdb.copy")));
}

TEST_F(WorkFoldersTest, ATemplateThatCannotBeCopiedGoesToTheCaller) {
    Put("Tutor/fcamdb", "fca template");  // the pack folders were never made
    try {
        ReadPackDatabases();
        ADD_FAILURE() << "no error";
    } catch (const dovo::win::SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kPathNotFound);
    }
    EXPECT_FALSE(fs::exists(HomePath("MasterDB/dov/packs/fca/fcas.mdb")));
}

TEST_F(WorkFoldersTest, CheckMainFolders) {
    UseStubDictionary({4321, 5908});
    CheckMainFolders();
    EXPECT_TRUE(Messages().empty());

    fs::remove_all(install_.Home() / "private");
    fs::remove_all(install_.Home() / "Images");
    CheckMainFolders();
    EXPECT_EQ(Messages(), (std::vector<std::string>{Home() + "private/dov\nT4321", Home() + "Images/\nT4321"}));
    EXPECT_EQ(host_.Calls()[1].request.title, "T5908");
    EXPECT_EQ(EndCode(), -1);
}

TEST_F(WorkFoldersTest, AMissingProgramFolderEndsTheSessionAndTheProgram) {
    UseStubDictionary({4321, 5908});
    Shared().folders.ProgramFolder = Home() + "gone/";
    EXPECT_THROW(CheckMainFolders(), EndProgramRequested);
    EXPECT_EQ(Messages(), std::vector<std::string>{Home() + "gone\nT4321"});
    EXPECT_EQ(EndCode(), 1);
    EXPECT_TRUE(fs::exists(HomePath("Tutor/connect.dul")));  // the session was ended first
}

}  // namespace
}  // namespace dovo::shared::test
