// The input readers: shape folders, shape scripts into their groups, caliper tables.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "dovo/refgrid/inputs.hpp"
#include "dovo/refgrid/refgrid.hpp"
#include "dovo/win/error.hpp"
#include "temp_install.hpp"

namespace {

using namespace dovo::refgrid;
using dovo::test_support::WriteAll;
namespace fs = std::filesystem;

class InputsTest : public ::testing::Test {
protected:
    void SetUp() override {
        module.AppFolder = install.Home().string() + "/";
        module.UserIniFile = (install.Home() / "Tutor" / "dvoabc.INI").string();
    }
    void Setup(const std::string& paths) { WriteAll(install.Home() / "dvsetup.ini", "[Paths]\r\n" + paths); }
    void Script(const fs::path& relative, const std::string& body) { WriteAll(install.Home() / relative, body); }
    std::vector<std::string> Names(int group) const {
        std::vector<std::string> names;
        for (const auto& e : module.ScriptGroups[static_cast<std::size_t>(group - 1)]) {
            names.push_back(e.name);
        }
        return names;
    }

    dovo::test_support::TempInstall install;
    RefGridModule module;
};

TEST_F(InputsTest, ShapeFoldersFromSetupOrDefaults) {
    fs::create_directories(install.Root() / "Shapes" / "Bottles");
    Setup("BottleShape=" + (install.Root() / "shapes" / "BOTTLES").string() +  // found ignoring case
          "\r\nBagShape=" + (install.Root() / "Missing").string() +            // missing: default
          "\r\nGableShape=   \r\n");                                           // blank: default
    ReadShapeFolders(module);
    const std::string app = module.AppFolder;
    EXPECT_EQ(module.ShapeFolders[kBottle], (install.Root() / "Shapes" / "Bottles").string() + "/");
    EXPECT_EQ(module.ShapeFolders[kBag], app + "Bag/");  // even though that folder does not exist either
    EXPECT_EQ(module.ShapeFolders[kGable], app + "GableEnd/");
    EXPECT_EQ(module.ShapeFolders[kRectBottle], app + "RectBottle/");
    EXPECT_EQ(module.ShapeFolders[kDisplayCase], app + "DisplayCase/");
    EXPECT_EQ(module.ShapeFolders[kVariableTray], app + "VariableTray/");
    EXPECT_EQ(module.ShapeFolders[kOval], app + "Oval/");
    EXPECT_EQ(module.ShapeFolders[kBlister], app + "Blister/");
}

TEST_F(InputsTest, ScriptsJoinTheGroupOfTheirTypeNotOfTheirFolder) {
    Setup("");
    // One folder holds every type; the file names sort ignoring case.
    Script("Bag/t4.DSF", "[Object]\r\nType=4\r\n");
    Script("Bag/T2.dsf", "[Object]\r\nType=2\r\n");
    Script("Bag/t3.Dsf", "[Object]\r\nType=3\r\n");
    Script("Bag/b1.DSF", "[Object]\r\nType=1\r\n");
    Script("Bag/a1.DSF", "[OBJECT]\r\ntype=1\r\n");
    Script("Bag/t9.DSF", "[Object]\r\nType=9\r\n");       // unknown type: skipped
    Script("Bag/none.DSF", "[Object]\r\nName=x\r\n");     // no type: skipped
    Script("Bag/notes.txt", "[Object]\r\nType=1\r\n");    // not a script
    Script("Cylinder/c1.DSF", "[Object]\r\nType=1\r\n");  // bottle folder is visited after the bag folder
    ReadShapeFolders(module);
    ReadShapeScripts(module);
    EXPECT_EQ(Names(1), (std::vector<std::string>{"a1", "b1", "c1"}));
    EXPECT_EQ(Names(2), (std::vector<std::string>{"t4"}));
    EXPECT_EQ(Names(3), (std::vector<std::string>{"T2"}));
    EXPECT_EQ(Names(4), (std::vector<std::string>{"t3"}));
    EXPECT_EQ(module.ScriptTotal, 6);
}

TEST_F(InputsTest, ScriptFieldsAndThicknessOnlyForTraysAndCases) {
    Setup("");
    Script("VariableTray/tray.DSF",
           "[Object]\r\nType=5\r\nName=A name longer than nineteen\r\nSections=3\r\nThickLength=2.5\r\n"
           "ThickWidth=3.5\r\nThickHeight=  1.5e1\r\n");
    Script("DisplayCase/case.DSF", "[Object]\r\nType=6\r\nThickLength=7abc\r\nThickWidth=\r\n");
    Script("Bag/bag.DSF", "[Object]\r\nType=1\r\nThickLength=9\r\n");
    ReadShapeFolders(module);
    ReadShapeScripts(module);
    const ShapeScriptEntry& tray = module.ScriptGroups[4].at(0);
    EXPECT_EQ(tray.type, 5);
    EXPECT_EQ(tray.sections, 3);
    EXPECT_EQ(tray.description, std::string("A name longer than ") + '\0');
    EXPECT_EQ(tray.thick_x, 2);  // halves to even
    EXPECT_EQ(tray.thick_y, 4);
    EXPECT_EQ(tray.thick_z, 15);
    const ShapeScriptEntry& box = module.ScriptGroups[5].at(0);
    EXPECT_EQ(box.description, std::string("<None>") + '\0' + std::string(13, ' '));
    EXPECT_EQ(box.thick_x, 7);
    EXPECT_EQ(box.thick_y, 0);
    EXPECT_EQ(box.thick_z, 0);
    EXPECT_EQ(module.ScriptGroups[0].at(0).thick_x, 0);
}

TEST_F(InputsTest, ThicknessBeyondSixteenBitsIsAnOverflow) {
    Setup("");
    Script("Oval/big.DSF", "[Object]\r\nType=7\r\nThickLength=40000\r\n");
    ReadShapeFolders(module);
    try {
        ReadShapeScripts(module);
        FAIL() << "no overflow";
    } catch (const dovo::win::SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kOverflow);
    }
}

TEST_F(InputsTest, CaliperColumnsAndMissingLines) {
    // Columns: description 1-20, caliper 21-30, weight 31-40.
    WriteAll(module.UserIniFile, "[Calipers-Metric]\r\nQuantity=2\r\n"
                                 "Pack1=Kraft B" +
                                     std::string(13, ' ') + "  0.150   " +
                                     "  1 2.5\r\n"
                                     "[Calipers-English]\r\nQuantity=1\r\n"
                                     "Pack1=Long description over twenty0.25");
    ReadCalipers(module);
    ASSERT_EQ(module.MetricCalipers.size(), 2u);
    EXPECT_EQ(module.MetricCalipers[0].description, "Kraft B             ");
    EXPECT_FLOAT_EQ(module.MetricCalipers[0].caliper, 0.15f);
    EXPECT_FLOAT_EQ(module.MetricCalipers[0].weight, 12.5f);  // blanks inside a number are skipped
    EXPECT_EQ(module.MetricCalipers[1].description, std::string(20, ' '));
    EXPECT_EQ(module.MetricCalipers[1].caliper, 0.0f);
    ASSERT_EQ(module.EnglishCalipers.size(), 1u);
    EXPECT_EQ(module.EnglishCalipers[0].description, "Long description ove");
    EXPECT_FLOAT_EQ(module.EnglishCalipers[0].caliper, 0.0f);  // "r twenty0." reads as no number
}

TEST_F(InputsTest, NoUserSectionsGiveEmptyTables) {
    WriteAll(module.UserIniFile, "[Main-Viewer]\r\nDifPrompt=0\r\n");
    ReadCalipers(module);
    EXPECT_TRUE(module.MetricCalipers.empty());
    EXPECT_TRUE(module.EnglishCalipers.empty());
}

TEST_F(InputsTest, TheLargestCaliperTableIsReadInOnePass) {
    // 32767 entries, the most a 16-bit quantity names: the settings file is read once for the table (reading it
    // again for each entry, as before, takes minutes for a file of this size).
    std::string ini = "[Calipers-Metric]\r\nQuantity=32767\r\n";
    for (int i = 1; i <= 32767; ++i) ini += "Pack" + std::to_string(i) + "=Board " + std::to_string(i) + "\r\n";
    ini += "[Calipers-English]\r\nQuantity=32767\r\nPack32767=Last                0.25\r\n";
    WriteAll(module.UserIniFile, ini);
    ReadCalipers(module);
    ASSERT_EQ(module.MetricCalipers.size(), 32767u);
    EXPECT_EQ(module.MetricCalipers[32766].description, "Board 32767         ");
    ASSERT_EQ(module.EnglishCalipers.size(), 32767u);
    EXPECT_EQ(module.EnglishCalipers[0].description, std::string(20, ' '));
    EXPECT_FLOAT_EQ(module.EnglishCalipers[32766].caliper, 0.25f);
}

TEST_F(InputsTest, NegativeQuantityIsSubscriptOutOfRange) {
    WriteAll(module.UserIniFile, "[Calipers-English]\r\nQuantity=-1\r\n");
    try {
        ReadCalipers(module);
        FAIL() << "no failure";
    } catch (const dovo::win::SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kSubscriptOutOfRange);
    }
}

}  // namespace

namespace {

TEST(ExportRefGridXML, UnsavableFileGivesFalseAndLeavesNothing) {
    dovo::test_support::TempInstall install;
    RefGridModule module;
    const fs::path target = install.Root() / "missing" / "grid.xml";
    EXPECT_FALSE(ExportRefGridXML(module, target.string()));
    EXPECT_FALSE(fs::exists(target.parent_path()));
}

}  // namespace
