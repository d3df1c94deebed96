// Finding the installation at start: the candidate folder, the default settings file, the repair, every [Paths]
// key with its fall-back, the bin folder, the temporary folder, the user table, and a start of the sample
// installation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "dovo/shared/helpers.hpp"
#include "dovo/shared/install.hpp"
#include "dovo/shared/registry.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"
#include "recording_host.hpp"
#include "samples.hpp"
#include "shared_test_support.hpp"

namespace dovo::shared::test {
namespace {

using dovo::test_support::ReplaceAll;
using dovo::ui::MsgButtons;
using dovo::ui::MsgIcon;
using dovo::win::SuiteError;

const std::string kDataFolder = std::string(DOVO_TEST_DATA_DIR) + "/shared/";

class InstallPaths : public SharedTest {
protected:
    // dvsetup.ini of the program folder with a valid stored program folder and the given [Paths] lines.
    std::string Settings(const std::string& paths_lines, const std::string& more = {}) {
        return Put("dvsetup.ini", "[Paths]\r\nProgram=" + Home() + "\r\n" + paths_lines + more);
    }
    std::string SettingsText() const { return ReadAll(install_.Home() / "dvsetup.ini"); }
    const SuiteFolders& Folders() const { return Shared().folders; }
};

// ---- The candidate folder and a missing settings file --------------------------------------------------------------

TEST_F(InstallPaths, NoSettingsFileEndsTheProgramWithItsBox) {
    for (const bool checked : {false, true}) {
        RecordingHost host;
        dovo::ui::ScopedHost scope(host);
        EXPECT_THROW(checked ? SetupInstallPathsChecked() : SetupInstallPaths(), EndProgramRequested);
        ASSERT_EQ(host.Calls().size(), 3u);  // beep, box, end
        const auto& box = host.Calls()[1].request;
        EXPECT_EQ(box.text, "Application path is not valid. Run 'mendo32.exe' to fix\nAborting Program" +
                                (checked ? "\n" + Home() : std::string()));
        EXPECT_EQ(box.title, "Test Program");
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        EXPECT_EQ(host.Calls()[2].exit_code, 1);
    }
    EXPECT_FALSE(fs::exists(install_.Home() / "dvsetup.ini"));
}

// The program's own folder is the candidate when a launcher of the suite lies in it, else the registered folder.
TEST_F(InstallPaths, CandidateFolderFromALauncherBesideTheProgramOrTheRegistry) {
    const fs::path registered = install_.Root() / "registered";
    fs::create_directories(registered);
    WriteAll(registered / "dvsetup.ini", "[Paths]\r\nProgram=" + registered.string() + "/\r\n");
    WriteAll(install_.Registry(),
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\dovo pack\\paths]\r\nAppPath=" + registered.string() + "\r\n");
    Settings("");
    const struct {
        const char* launcher;  // nullptr: none
        std::string program;
    } cases[] = {
        {nullptr, registered.string() + "/"},
        {"dvzeno.exe", Home()},
        {"DVZENO", Home()},
        {"Tovik.EXE", Home()},
        {"tovik", Home()},
        {"tovik.bat", registered.string() + "/"},
    };
    for (const auto& c : cases) {
        ResetSharedModule();
        for (const auto& entry : fs::directory_iterator(install_.Home())) {
            if (entry.path().filename() != "dvsetup.ini" && entry.is_regular_file()) {
                fs::remove(entry.path());
            }
        }
        if (c.launcher) {
            Put(c.launcher, "");
        }
        SetupInstallPaths();
        EXPECT_EQ(Folders().ProgramFolder, c.program) << (c.launcher ? c.launcher : "none");
    }
}

// ---- The default settings file ------------------------------------------------------------------------------------

// One settings file with an empty program folder, other keys and a user text section of its own, written for each
// install language; the expected files hold "@P@" for the program folder.
TEST_F(InstallPaths, WriteDefaultSetupForEachInstallLanguage) {
    const std::string input =
        "; settings of this installation\r\n[Paths]\r\nProgram=\r\nTutor=/old/Tutor/\r\nExtra=kept\r\n"
        "[Dictionary]\r\nLangFile=old.lan\r\n[Mine]\r\nKey=value\r\n[usertext3]\r\nmine=kept\r\n";
    const struct {
        const char* language;  // nullptr: no dvsetup.duf
        const char* expected;
    } cases[] = {
        {nullptr, "default-setup-lang-none.ini"}, {"3", "default-setup-lang-3.ini"},
        {"9", "default-setup-lang-9.ini"},        {"7", "default-setup-lang-7.ini"},
        {"12", "default-setup-lang-12.ini"},
    };
    for (const auto& c : cases) {
        const std::string settings = Put("dvsetup.ini", input);
        fs::remove(install_.Home() / "dvsetup.duf");
        if (c.language) {
            Put("dvsetup.duf", "[InstallType]\r\nlang=" + std::string(c.language) +
                                   "\r\n[usertext1]\r\ntext1=Customer\r\n[userfield2]\r\nfield4=Width\r\n");
        }
        WriteDefaultSetup(Home());
        EXPECT_EQ(Folders().ProgramFolder, Home());
        const std::string expected = ReplaceAll(ReadAll(kDataFolder + c.expected), "@P@", Home());
        EXPECT_EQ(ReadAll(settings), expected) << c.expected;
    }
    // American English alone gives inch units.
    Put("dvsetup.duf", "[InstallType]\r\nlang=1\r\n");
    WriteDefaultSetup(Home());
    EXPECT_NE(ReadAll(install_.Home() / "dvsetup.ini").find("[International]\r\nunits=1\r\n"), std::string::npos);
}

TEST_F(InstallPaths, WriteDefaultSetupSeedsTheUserTableOnlyInAnExistingTutorFolder) {
    Put("dvsetup.ini", "");
    WriteDefaultSetup(Home());
    EXPECT_FALSE(fs::exists(install_.Home() / "tutor"));  // not made for the table
    EXPECT_FALSE(fs::exists(install_.Home() / "Tutor"));

    fs::create_directories(install_.Home() / "Tutor");
    WriteDefaultSetup(Home());
    EXPECT_EQ(ReadAll(install_.Home() / "Tutor" / "dvadmin.dul"),
              "[NetworkAdmin]\r\nnumofusers=1\r\n[User1]\r\nID=dov\r\nName=Default User\r\nPrivatePath=" + Home() +
                  "private/\r\nDefaultUT=1\r\n");
    Put("Tutor/dvadmin.dul", "[NetworkAdmin]\r\nNumofUsers=3\r\n");
    WriteDefaultSetup(Home());
    EXPECT_EQ(ReadAll(install_.Home() / "Tutor" / "dvadmin.dul"), "[NetworkAdmin]\r\nNumofUsers=3\r\n");
}

TEST_F(InstallPaths, InstallTypeOneRegistersTheFolderOrEndsWhenTheRegistryCannotBeWritten) {
    Shared().InstallType = 1;
    Put("dvsetup.ini", "");
    WriteDefaultSetup(Home());
    EXPECT_EQ(Registry(), "[HKEY_LOCAL_MACHINE\\SOFTWARE\\dovo pack\\paths]\r\nAppPath=" + Home() + "\r\n");
    EXPECT_TRUE(Messages().empty());

    WriteAll(install_.Root() / "plain", "x");
    install_.Env().Set("DOVO_REGISTRY", (install_.Root() / "plain" / "registry.ini").string());
    EXPECT_THROW(WriteDefaultSetup(Home()), EndProgramRequested);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(
        Messages()[0],
        "Could not create a subkey under HKEY_LOCAL_MACHINE in your Windows Registry !\nProgram will shut down !");
    EXPECT_EQ(EndCode(), 1);
}

TEST_F(InstallPaths, AnEmptyProgramFolderGetsTheDefaultSettingsAndLaterErrorsGoToTheCaller) {
    Put("dvsetup.ini", "[Paths]\r\nProgram=\r\n");
    Put("WPPSHARED", "a file where the shared folder would be made");
    try {
        SetupInstallPaths();
        ADD_FAILURE() << "no error";
    } catch (const SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kPathFileAccess);
    }
    EXPECT_EQ(Folders().ProgramFolder, Home());
    EXPECT_NE(SettingsText().find("[Paths]\r\nProgram=" + Home() + "\r\nTutor=" + Home() + "Tutor/\r\n"),
              std::string::npos);
    EXPECT_NE(SettingsText().find("LangFile=dvlang1.lan"), std::string::npos);  // no install language: 1
    EXPECT_TRUE(Messages().empty());
}

// ---- The repair of a program folder that is gone ------------------------------------------------------------------

TEST_F(InstallPaths, AStoredProgramFolderThatIsGoneAsksForTheRepair) {
    const std::string gone = install_.Root().string() + "/Old Place/DOVO/";
    const std::string before = "[Paths]\r\nProgram=" + gone + "\r\nTutor=" + gone + "Tutor/\r\n";
    for (const MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::Ok}) {
        RecordingHost host;
        host.Answer(answer);
        dovo::ui::ScopedHost scope(host);
        Put("dvsetup.ini", before);
        if (answer == MsgAnswer::Cancel) {
            EXPECT_THROW(SetupInstallPaths(), EndProgramRequested);
            EXPECT_EQ(SettingsText(), before);  // nothing written
            EXPECT_EQ(host.Calls().back().exit_code, 1);
            EXPECT_FALSE(fs::exists(install_.Home() / "WPPSHARED"));
        } else {
            SetupInstallPaths();
            EXPECT_EQ(Folders().ProgramFolder, Home());
            EXPECT_NE(SettingsText().find("Program=" + Home() + "\r\nTutor=" + Home() + "Tutor/\r\n"),
                      std::string::npos);
        }
        const auto& box = host.Calls()[1].request;
        EXPECT_EQ(box.title, "Repair Paths");
        EXPECT_EQ(box.buttons, MsgButtons::OkCancel);
        EXPECT_EQ(box.icon, MsgIcon::Information);
        EXPECT_EQ(box.text, "Application Path NOT Found ! (" + dovo::win::ToLowerAscii(gone) +
                                ").\n"
                                "Damaged path could have happened as a result of moving DOVO PACK to\n"
                                "a new folder or a new drive location or an invalid mapped drive.\n"
                                "\n"
                                "DOVO PACK path will be set to (" +
                                Home() +
                                ")\n"
                                "Please check your Private Path(s), they may be invalid.\n"
                                "\n"
                                "Select OK to Proceed with paths repair or Cancel to End.");
    }
}

// ---- Every [Paths] key with its fall-back -------------------------------------------------------------------------

// One case per key and kind of value. "@P@" stands for the program folder, "@R@" for the installation's root
// (outside the program folder), in the stored values and the expectations alike.
struct KeyCase {
    const char* what;
    std::vector<std::string> folders;  // made before the start (below the program folder)
    std::string stored;                // [Paths] lines besides Program
    std::function<std::string(const SuiteFolders&)> global;
    std::string expected_global;
    std::string written_key;            // the key whose line is checked afterwards ("" for none)
    std::string written;                // its whole line, or "" when the key must be missing
    std::vector<std::string> made;      // folders that exist afterwards
    std::vector<std::string> not_made;  // folders that still do not exist
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << dovo::test_support::SafeLabel(c.what); }

class PathKeys : public InstallPaths, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PathKeys, FallBackCreateAndWriteBackAsEachKeyDoes) {
    const KeyCase& c = GetParam();
    const auto fill = [this](const std::string& text) {
        return ReplaceAll(ReplaceAll(text, "@P@", Home()), "@R@", install_.Root().string() + "/");
    };
    for (const auto& folder : c.folders) {
        fs::create_directories(install_.Home() / folder);
    }
    fs::create_directories(install_.Root() / "Elsewhere" / "Shapes");
    Settings(fill(c.stored));
    SetupInstallPaths();
    EXPECT_EQ(c.global(Folders()), fill(c.expected_global));
    const std::string text = SettingsText();
    if (!c.written_key.empty()) {
        const auto at = text.find("\r\n" + c.written_key + "=");
        if (c.written.empty()) {
            EXPECT_EQ(at, std::string::npos) << text;
        } else {
            EXPECT_NE(text.find("\r\n" + fill(c.written) + "\r\n"), std::string::npos) << text;
        }
    }
    for (const auto& folder : c.made) {
        EXPECT_TRUE(fs::is_directory(install_.Home() / folder)) << folder;
    }
    for (const auto& folder : c.not_made) {
        EXPECT_FALSE(fs::exists(install_.Home() / folder)) << folder;
    }
    EXPECT_TRUE(Messages().empty());
}

const auto kTutor = [](const SuiteFolders& f) { return f.TutorFolder; };
const auto kImages = [](const SuiteFolders& f) { return f.ImagesFolder; };
const auto kSharedWpp = [](const SuiteFolders& f) { return f.SharedWppFolder; };
const auto kMasterDb = [](const SuiteFolders& f) { return f.MasterDbFolder; };
const auto kCaseFill = [](const SuiteFolders& f) { return f.CaseFillDb.folder + f.CaseFillDb.file_name; };
const auto kAudit = [](const SuiteFolders& f) { return f.AuditDbFolder; };
const auto kDisplayShared = [](const SuiteFolders& f) { return f.DisplayPalletFolders.shared; };
const auto kDieCuts = [](const SuiteFolders& f) { return f.DieCutsFolder; };
const auto kBlister = [](const SuiteFolders& f) { return f.ShapeFolders.blister; };
const auto kBottle = [](const SuiteFolders& f) { return f.ShapeFolders.bottle; };

INSTANTIATE_TEST_SUITE_P(
    Table, PathKeys,
    ::testing::Values(
        KeyCase{"Tutor missing folder",
                {},
                "Tutor=@P@Teach/\r\n",
                kTutor,
                "@P@tutor/",
                "Tutor",
                "Tutor=@P@Teach/",
                {},
                {"tutor", "Teach"}},
        KeyCase{"Tutor existing in another spelling and with backslashes",
                {"Tutor"},
                "Tutor=@P@TUTOR\\\r\n",
                kTutor,
                "@P@Tutor/",
                "Tutor",
                "Tutor=@P@TUTOR\\",
                {},
                {}},
        KeyCase{"Images blank", {}, "Images=   \r\n", kImages, "@P@images/", "", "", {}, {"images"}},
        KeyCase{"SharedWPP missing key", {}, "", kSharedWpp, "@P@WPPSHARED/", "SharedWPP", "", {"WPPSHARED"}, {}},
        KeyCase{
            "SharedWPP existing", {"wpp"}, "SharedWPP=@P@WPP/\r\n", kSharedWpp, "@P@wpp/", "", "", {}, {"WPPSHARED"}},
        KeyCase{"MasterDB missing key: the short form written",
                {"DATABASES"},
                "",
                kMasterDb,
                "@P@DATABASES/",
                "MasterDB",
                "MasterDB=@P@DATABASES/",
                {},
                {"Databases"}},
        KeyCase{"MasterDB naming a missing folder: the long form written",
                {"DATABASES"},
                "MasterDB=@R@gone/\r\n",
                kMasterDb,
                "@P@Databases/",
                "MasterDB",
                "MasterDB=@P@Databases/",
                {"DATABASES"},
                {}},
        KeyCase{"MasterDB existing elsewhere",
                {},
                "MasterDB=@R@ELSEWHERE\r\n",
                kMasterDb,
                "@R@Elsewhere/",
                "MasterDB",
                "MasterDB=@R@ELSEWHERE",
                {},
                {"Databases"}},
        KeyCase{"CFDB naming a missing folder: its default made",
                {},
                "CFDB=@R@gone/\r\n",
                kCaseFill,
                "@P@Databases/casefill/casefill.mdb",
                "CFDB",
                "CFDB=@P@Databases/casefill/",
                {"Databases/casefill"},
                {}},
        KeyCase{"AuditDB missing key: made and written",
                {},
                "",
                kAudit,
                "@P@Databases/Audit/",
                "AuditDB",
                "AuditDB=@P@Databases/Audit/",
                {"Databases/Audit"},
                {}},
        KeyCase{"AuditDB naming a missing folder: written, not made",
                {},
                "AuditDB=@R@gone/\r\n",
                kAudit,
                "@P@Databases/Audit/",
                "AuditDB",
                "AuditDB=@P@Databases/Audit/",
                {},
                {"Databases/Audit"}},
        KeyCase{"DPShared missing key: made and written",
                {},
                "",
                kDisplayShared,
                "@P@Databases/displaypallet/shared/",
                "DPShared",
                "DPShared=@P@Databases/displaypallet/shared/",
                {"Databases/displaypallet/shared"},
                {}},
        KeyCase{"DPShared naming a missing folder: written, not made",
                {},
                "DPShared=@R@gone/\r\n",
                kDisplayShared,
                "@P@Databases/displaypallet/shared/",
                "DPShared",
                "DPShared=@P@Databases/displaypallet/shared/",
                {},
                {"Databases/displaypallet"}},
        KeyCase{"DieCuts naming a missing folder",
                {},
                "DieCuts=@R@gone/\r\n",
                kDieCuts,
                "@P@diecuts/",
                "DieCuts",
                "DieCuts=@P@diecuts/",
                {"diecuts"},
                {}},
        KeyCase{"DieCuts existing in another case",
                {"DieCuts"},
                "DieCuts=@P@diecuts\r\n",
                kDieCuts,
                "@P@DieCuts/",
                "DieCuts",
                "DieCuts=@P@diecuts",
                {},
                {"diecuts"}},
        KeyCase{"BlisterShape existing: its on-disk form",
                {},
                "BlisterShape=@R@elsewhere\\SHAPES\r\n",
                kBlister,
                "@R@Elsewhere/Shapes/",
                "",
                "",
                {},
                {"Blister"}},
        KeyCase{"BottleShape missing folder: the default, nothing made or written",
                {},
                "BottleShape=@R@gone/\r\n",
                kBottle,
                "@P@Cylinder/",
                "BottleShape",
                "BottleShape=@R@gone/",
                {},
                {"Cylinder"}}));

TEST_F(InstallPaths, WithAValidProgramFolderAFolderThatCannotBeMadeIsSkipped) {
    Settings("");
    Put("WPPSHARED", "a file where the shared folder would be made");
    Put("Databases", "a file where the databases folder would be made");
    SetupInstallPaths();
    EXPECT_EQ(Folders().SharedWppFolder, "");  // kept the value it had
    EXPECT_EQ(Folders().MasterDbFolder, "");
    EXPECT_EQ(SettingsText().find("MasterDB="), std::string::npos);
    EXPECT_EQ(Folders().DieCutsFolder, Home() + "diecuts/");  // the later steps still ran
    EXPECT_EQ(Folders().TempFolder, ShortFolderPath(GetTempFolder()));
}

// ---- Everything else a start sets ---------------------------------------------------------------------------------

TEST_F(InstallPaths, DictionaryHelpFilesUnitsAndTheFixedFolders) {
    fs::create_directories(install_.Home() / "Tutor");
    Settings("Tutor=" + Home() + "Tutor/\r\n",
             "[Dictionary]\r\nLangFile=dvlang4.lan\r\n[HelpFiles]\r\nHELP5=five.chm\r\n"
             "[International]\r\nUnits=1\r\nLogin=-1\r\n");
    Put("dvsetup.duf", "[InstallType]\r\ntype=0\r\n");
    SetupInstallPaths();
    const SharedModule& m = Shared();
    EXPECT_EQ(m.InstallType, 0);
    EXPECT_EQ(m.dictionary.DictFileName, "dvlang4.lan");
    EXPECT_EQ(m.dictionary.DictFolder, Home() + "Tutor/");
    EXPECT_EQ(m.dictionary.DictNotFoundText, "Dictionary Not Found (dvlang4.lan)");
    EXPECT_EQ(m.dictionary.PhraseLanguage, 4);
    EXPECT_EQ(m.HelpFileTable[4], "five.chm");
    EXPECT_EQ(m.HelpFileTable[31], "DVSP34.CHM");
    EXPECT_EQ(m.UnitsFlag, 1);
    EXPECT_EQ(m.LoginFlag, -1);
    const SuiteFolders& f = Folders();
    EXPECT_EQ(f.MetricUnitsFolder, Home() + "um/mm/");
    EXPECT_EQ(f.EnglishUnitsFolder, Home() + "um/lb/");
    EXPECT_EQ(f.GlobalWppFolder, Home() + "globalWPP/");
    EXPECT_EQ(f.BinFolder, Home());
    EXPECT_EQ(f.ShortProgramFolder, Home());
    EXPECT_EQ(f.HelpFolder, Home());
    EXPECT_EQ(fs::current_path().string() + "/", Home());
}

TEST_F(InstallPaths, AnInstallTypeBeyondAByteGoesToTheCaller) {
    Settings("");
    Put("dvsetup.duf", "[InstallType]\r\ntype=300\r\n");
    EXPECT_THROW(SetupInstallPaths(), SuiteError);
}

TEST_F(InstallPaths, InstallTypeOneTakesTheRegisteredBinFolderOrRepairsTheRegistry) {
    Settings("");
    Put("dvsetup.duf", "[InstallType]\r\ntype=1\r\n");
    // No BinPath: the common-files folders are made and both values written; the bin folder stays empty this run.
    SetupInstallPaths();
    const std::string common = install_.UserHome().string() + "/.local/share/";
    EXPECT_EQ(Folders().BinFolder, "");
    EXPECT_TRUE(fs::is_directory(common + "dovo pack/bin"));
    EXPECT_EQ(Registry(), "[HKEY_LOCAL_MACHINE\\SOFTWARE\\dovo pack\\paths]\r\nBinPath=" + common +
                              "dovo pack/bin\r\nAppPath=" + install_.Home().string() + "\r\n");
    // The next start finds it.
    ResetSharedModule();
    SetupInstallPaths();
    EXPECT_EQ(Folders().BinFolder, common + "dovo pack/bin/");
}

TEST_F(InstallPaths, TheTemporaryFolderOrTheTutorFolder) {
    Shared().folders.TutorFolder = "/tutor/";
    const std::string root = install_.Root().string() + "/";
    const std::string longest = root + std::string(99 - root.size(), 't');  // 100 characters with its '/'
    const std::string too_long = longest + "x";                             // 101
    fs::create_directories(longest);
    fs::create_directories(too_long);
    const struct {
        std::string tmpdir;
        std::string result;
    } cases[] = {
        {root, root},
        {longest, longest + "/"},
        {too_long, "/tutor/"},
        {root + "missing", "/tutor/"},
    };
    ASSERT_EQ(longest.size() + 1, 100u);
    for (const auto& c : cases) {
        install_.Env().Set("TMPDIR", c.tmpdir);
        EXPECT_EQ(GetTempFolder(), c.result) << c.tmpdir;
    }
}

TEST_F(InstallPaths, TheUserTable) {
    fs::create_directories(install_.Home() / "Tutor");
    Settings("Tutor=" + Home() + "Tutor/\r\n");
    const struct {
        const char* what;
        std::map<std::string, std::string> before;  // files of the tutor folder
        std::map<std::string, std::string> after;
    } cases[] = {
        {"no table: the default user",
         {},
         {{"dvadmin.dul", "[NetworkAdmin]\r\nnumofusers=1\r\n[User1]\r\nID=dov\r\nName=dovo pack Default User\r\n"
                          "PrivatePath=" +
                              Home() + "private/\r\nDefaultUT=1\r\n"},
          {"dvadmin.dul.lock", ""}}},  // made under its lock
        {"a legacy table takes the new name, no user is seeded",
         {{"DVADMIN.CNF", "[NetworkAdmin]\r\nNumofUsers=2\r\n"}},
         {{"dvadmin.dul", "[NetworkAdmin]\r\nNumofUsers=2\r\n"}}},
        {"a legacy table beside a table: neither is touched",
         {{"dvadmin.cnf", "legacy"}, {"dvadmin.dul", "current"}},
         {{"dvadmin.cnf", "legacy"}, {"dvadmin.dul", "current"}}},
        {"a table stays", {{"DvAdmin.dul", "mine"}}, {{"DvAdmin.dul", "mine"}}},
    };
    for (const auto& c : cases) {
        fs::remove_all(install_.Home() / "Tutor");
        fs::create_directories(install_.Home() / "Tutor");
        for (const auto& [name, text] : c.before) {
            Put("Tutor/" + name, text);
        }
        ResetSharedModule();
        SetupInstallPaths();
        std::map<std::string, std::string> after;
        for (const auto& entry : fs::directory_iterator(install_.Home() / "Tutor")) {
            after[entry.path().filename().string()] = ReadAll(entry.path());
        }
        EXPECT_EQ(after, c.after) << c.what;
    }
}

TEST_F(InstallPaths, TheCheckedStartEndsWhenTheProgramFolderCannotBeWritten) {
    Settings("");
    host_.SetNow({2024, 6, 1, 12, 0, 0, 0});
    fs::create_directories(install_.Home() / "dv500000000000000.txt");
    Put("dvDrop.txt", "drop");
    EXPECT_THROW(SetupInstallPathsChecked(), EndProgramRequested);
    EXPECT_FALSE(fs::exists(install_.Home() / "dvDrop.txt"));  // the delete check ran first
    ASSERT_EQ(Messages().size(), 2u);                          // the box, then the help
    EXPECT_NE(Messages()[0].find("(checkpermission1)"), std::string::npos);
    EXPECT_EQ(EndCode(), 1);
    EXPECT_FALSE(fs::exists(install_.Home() / "WPPSHARED"));  // nothing after the checks ran
}

// ---- The sample installation ---------------------------------------------------------------------------------------

// A copy of the bundled sample installation with the compiled language file as its dictionary starts through
// SetupInstallPaths and OpenDictionary.
TEST_F(InstallPaths, TheSampleInstallationStartsWithTheBuiltDictionary) {
    fs::remove_all(install_.Home());
    fs::copy(dovo::test_support::SampleInstall(), install_.Home(), fs::copy_options::recursive);
    const fs::path settings = install_.Home() / "dvsetup.ini";
    WriteAll(settings, ReplaceAll(ReadAll(settings), "@INSTALL@", install_.Home().string()));
    fs::copy_file(DOVO_COMPILED_LANG_FILE, install_.Home() / "Tutor" / "DVLANG1.LAN");

    SetupInstallPaths();
    OpenDictionary();

    const SuiteFolders& f = Folders();
    EXPECT_EQ(f.ProgramFolder, Home());
    EXPECT_EQ(f.TutorFolder, Home() + "Tutor/");
    EXPECT_EQ(f.ImagesFolder, Home() + "Images/");  // the sample's own folder, with its logo
    EXPECT_EQ(f.ShapeFolders.bag, Home() + "Bag/");
    EXPECT_EQ(f.ShapeFolders.variable_tray, Home() + "VariableTray/");
    EXPECT_EQ(Shared().dictionary.DictFolder, Home() + "Tutor/");
    EXPECT_EQ(Shared().dictionary.LanguageNumber, 1);
    EXPECT_EQ(GetDictText(48), "Dovo pack");
    EXPECT_EQ(GetDictText(2061), "Run-time error");
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(fs::exists(install_.Home() / "Tutor" / "dvadmin.dul"));
}

}  // namespace
}  // namespace dovo::shared::test
