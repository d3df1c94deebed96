// Use-lists of the per-user settings file: the readers, the writers, the membership tests and isPA4OnSystem.
#include <sys/stat.h>

#include "pallet_test_support.hpp"
#include "processes.hpp"

namespace dovo::pallet::test {
namespace {

using dovo::win::SuiteError;

class UseLists : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        Put("A.pa4", HeaderFile(2, 0, 1200));
        Put("B.pa4", HeaderFile(2, 0, 1000));
        Put("C.pa4", HeaderFile(2, 1, 150.5));  // too long for a pallet: a truck in ReadAllPA4
        Put("T.pa4", HeaderFile(6, 0, 13600));
        Put("LONGNAME1.pa4", HeaderFile(2, 0, 1200));  // 13 characters
        std::ofstream(root_ / "Outside.pa4", std::ios::binary) << HeaderFile(2, 0, 1200);
    }
};

TEST_F(UseLists, AUseListIsActiveOnlyWhenSwitchedOnAndNotEmpty) {
    struct Case {
        const char* ini;
        bool pallets, trucks;
    } cases[] = {
        {"", false, false},
        {"[UseList]\r\nUsePalletList=1\r\nUseTruckList=1\r\n", false, false},
        {"[UseList]\r\nUsePalletList=1\r\n[PalletsUsed]\r\nActivePallets=0\r\n1=A.pa4\r\n", false, false},
        {"[UseList]\r\nUsePalletList=1\r\n[PalletsUsed]\r\nActivePallets=1\r\n1=A.pa4\r\n", true, false},
        {"[UseList]\r\nUsePalletList=2\r\n[PalletsUsed]\r\nActivePallets=1\r\n", false, false},
        {"[UseList]\r\nUseTruckList=1\r\n[TrucksUsed]\r\nActiveTrucks=3\r\n", false, true},
    };
    dvPA4 pa4;
    for (const Case& c : cases) {
        Ini(c.ini);
        EXPECT_EQ(pa4.UsePalletList(), c.pallets) << c.ini;
        EXPECT_EQ(pa4.UseTruckList(), c.trucks) << c.ini;
    }
    Module().UserIniFile.clear();
    EXPECT_FALSE(pa4.UsePalletList());
}

TEST_F(UseLists, TheReaderSkipsBlankMissingLongAndForeignNamesAndKeepsTheLeadingEntries) {
    Ini("[PalletsUsed]\r\nActivePallets=8\r\n1=b.PA4\r\n2=   \r\n3=missing.pa4\r\n4=../Outside.pa4\r\n"
        "5=LONGNAME1.pa4\r\n6=C.pa4\r\n7=A.pa4\r\n8=A.txt\r\n");
    Put("A.txt", HeaderFile(2, 0, 1200));
    Module().PalletList = {Named(""), Named("x"), Named("y")};
    Module().PalletCount = 2;
    dvPA4 pa4;
    pa4.GetPalletsINI();
    // Entry 0 kept; B found ignoring case (the entry keeps the use-list's spelling), C fails the size test.
    EXPECT_EQ(Names(Module().PalletList), (std::vector<std::string>{"", "b.PA4", "A.pa4"}));
    EXPECT_EQ(Module().PalletCount, 2);  // untouched
    EXPECT_TRUE(std::filesystem::exists(root_ / "Outside.pa4"));
}

TEST_F(UseLists, ACountIsTakenWithinWhatAListHolds) {
    // The count of the file, the count read, and whether a switched-on list counts as active.
    struct Case {
        const char* count;
        int read;
        bool active;
    } cases[] = {
        {"3", 3, true},
        {"-5", 0, false},                 // nothing to list
        {"4294967295", 0, false},         // wraps to -1, as the Windows read does
        {"32767", 32767, true},           // the most a list holds
        {"2000000000", 32767, true},      // read as far as a list goes, not two billion times
        {"99999999999999", 32767, true},  // the low 32 bits of this are 276447231
    };
    dvPA4 pa4;
    for (const Case& c : cases) {
        Ini(std::string("[UseList]\r\nUsePalletList=1\r\n[PalletsUsed]\r\nActivePallets=") + c.count +
            "\r\n1=A.pa4\r\n3=B.pa4\r\n");
        EXPECT_EQ(UseListCount(kPalletsUsed), c.read) << c.count;
        EXPECT_EQ(pa4.UsePalletList(), c.active) << c.count;
        const std::vector<std::string> names = UseListNames(kPalletsUsed);
        ASSERT_EQ(names.size(), static_cast<std::size_t>(c.read)) << c.count;
        if (c.read >= 3) {
            EXPECT_EQ((std::vector<std::string>{names[0], names[1], names[2]}),
                      (std::vector<std::string>{"A.pa4", "", "B.pa4"}));
        }
    }
}

TEST_F(UseLists, AFullListOfThirtyTwoThousandNamesIsReadInOnePass) {
    // Every key present: one read of the 400 KB file serves all of them (reading the file again for each key, as
    // before, takes minutes here).
    std::string ini = "[UseList]\r\nUsePalletList=1\r\n[PalletsUsed]\r\nActivePallets=32767\r\n";
    for (int i = 1; i <= kMaxUseListCount; ++i) ini += std::to_string(i) + (i % 2 ? "=A.pa4\r\n" : "=B.pa4\r\n");
    Ini(ini);
    const std::vector<std::string> names = UseListNames(kPalletsUsed);
    ASSERT_EQ(names.size(), 32767u);
    EXPECT_EQ(names.front(), "A.pa4");
    EXPECT_EQ(names.back(), "A.pa4");
    dvPA4 pa4;
    EXPECT_TRUE(pa4.IsPA4PalletList("b.pa4"));
    // A full list takes no further name, and the file stays as it was.
    try {
        dvPA4TestAccess::AddToPalletsUsed(pa4, "C.pa4");
        ADD_FAILURE() << "a name went into a full list";
    } catch (const SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kOverflow) << e.what();
    }
    EXPECT_EQ(IniText(), ini);
}

TEST_F(UseLists, ANameAppendedToAListWithANegativeCountBecomesItsFirst) {
    Ini("[PalletsUsed]\r\nActivePallets=-3\r\n");
    AppendUseListName(kPalletsUsed, "A.pa4");
    EXPECT_EQ(IniText(), "[PalletsUsed]\r\nActivePallets=1\r\n1=A.pa4\r\n");
    EXPECT_TRUE(UseListHolds(kPalletsUsed, "a.PA4"));
}

// Programs adding to one list at the same time: each name gets a number of its own and none is lost.
TEST_F(UseLists, ProcessesAppendingAtOnceLoseNoName) {
    Ini("[PalletsUsed]\r\nActivePallets=0\r\n");
    constexpr int kProcesses = 4;
    constexpr int kNames = 25;
    const auto name = [](int process, int n) {
        return "P" + std::to_string(process) + "N" + std::to_string(n) + ".pa4";
    };
    ASSERT_TRUE(dovo::test_support::RunTogether(kProcesses, [&](int process) {
        for (int n = 0; n < kNames; ++n) {
            AppendUseListName(kPalletsUsed, name(process, n));
        }
        return true;
    }));
    std::vector<std::string> names = UseListNames(kPalletsUsed);
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (int process = 0; process < kProcesses; ++process) {
        for (int n = 0; n < kNames; ++n) expected.push_back(name(process, n));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

// A settings file the user may not write: "Permission denied" to the caller, and the file as it was.
TEST_F(UseLists, AReadOnlySettingsFileIsNotWritten) {
    Ini("[PalletsUsed]\r\nActivePallets=1\r\n1=A.pa4\r\n");
    chmod(ini_.c_str(), 0444);
    try {
        AppendUseListName(kPalletsUsed, "B.pa4");
        ADD_FAILURE() << "a read-only file was written";
    } catch (const SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kPermissionDenied);
        EXPECT_EQ(e.description, "Permission denied: " + ini_);
    }
    EXPECT_EQ(IniText(), "[PalletsUsed]\r\nActivePallets=1\r\n1=A.pa4\r\n");
}

TEST_F(UseLists, TheDirectTruckReaderReplacesEntryZero) {
    Ini("[TrucksUsed]\r\nActiveTrucks=2\r\n1=T.pa4\r\n2=A.pa4\r\n");
    Module().TruckList = {Named("123"), Named("old"), Named("")};
    dvPA4 pa4;
    pa4.GetTrucksINIDP();
    EXPECT_EQ(Names(Module().TruckList), (std::vector<std::string>{"A.pa4"}));  // T fails the size test here
    pa4.GetTrucksINI();  // keeps entry 0, appends trucks by size or kind 4/6
    EXPECT_EQ(Names(Module().TruckList), (std::vector<std::string>{"A.pa4", "T.pa4", "A.pa4"}));
}

TEST_F(UseLists, ReadAllPA4TakesEachListFromItsUseListWhenActiveAndTheRestFromTheFolder) {
    Ini("[UseList]\r\nUsePalletList=1\r\n[PalletsUsed]\r\nActivePallets=2\r\n1=B.pa4\r\n2=A.pa4\r\n");
    std::vector<int16_t> pointer;
    const ScopedCatalogueHooks hooks({.set_pointer = [&](int16_t p) { pointer.push_back(p); }});
    dvPA4 pa4;
    pa4.ReadAllPA4();
    EXPECT_EQ(Names(Module().PalletList), (std::vector<std::string>{"", "B.pa4", "A.pa4", "0", ""}));
    EXPECT_EQ(Module().PalletCount, 4);
    EXPECT_EQ(Names(Module().TruckList), (std::vector<std::string>{"123", "C.pa4", "T.pa4", ""}));
    EXPECT_EQ(Module().TruckCount, 3);
    // The use-list reader puts the default pointer back at its own end; the rest runs with it.
    EXPECT_EQ(pointer, (std::vector<int16_t>{11, 11, 0, 0}));
}

TEST_F(UseLists, IsPA4PalletListComparesTheNamesAsReadIgnoringCase) {
    Ini("[PalletsUsed]\r\nActivePallets=2\r\n1=A.pa4\r\n2=LONGNAME1.pa4\r\n3=B.pa4\r\n");
    dvPA4 pa4;
    EXPECT_TRUE(pa4.IsPA4PalletList("a.PA4"));
    EXPECT_FALSE(pa4.IsPA4PalletList("B.pa4"));          // beyond the count
    EXPECT_FALSE(pa4.IsPA4PalletList("LONGNAME1.pa4"));  // longer than a use-list name
    EXPECT_FALSE(pa4.IsPA4PalletList("   "));
}

TEST_F(UseLists, AddToPalletsUsedAppendsANewNameOnceAndRebuildsTheLists) {
    Ini("[PalletsUsed]\r\nActivePallets=1\r\n1=A.pa4\r\n");
    dvPA4 pa4;
    dvPA4TestAccess::AddToPalletsUsed(pa4, "  b.pa4 ");
    dvPA4TestAccess::AddToPalletsUsed(pa4, "B.PA4");
    dvPA4TestAccess::AddToPalletsUsed(pa4, "a.pa4");
    EXPECT_EQ(IniText(), "[PalletsUsed]\r\nActivePallets=2\r\n1=A.pa4\r\n2=b.pa4\r\n");
    EXPECT_EQ(Module().PalletCount, 5);  // rebuilt from the folder: "", A, B, LONGNAME1, "0", ""
    dvPA4TestAccess::AddToTrucksUsed(pa4, "T.pa4");
    EXPECT_EQ(IniText(), "[PalletsUsed]\r\nActivePallets=2\r\n1=A.pa4\r\n2=b.pa4\r\n[TrucksUsed]\r\n"
                         "ActiveTrucks=1\r\n1=T.pa4\r\n");
}

TEST_F(UseLists, ANameLongerThanTheUseListLimitOrNotABarePalletNameIsRefusedNotCut) {
    Ini("[PalletsUsed]\r\nActivePallets=1\r\n1=A.pa4\r\n");
    const std::string before = IniText();
    dvPA4 pa4;
    for (const char* name : {"LONGNAME1.pa4", "../Outside.pa4", "A.txt", "C:A.pa4", ""}) {
        try {
            dvPA4TestAccess::AddToPalletsUsed(pa4, name);
            ADD_FAILURE() << name << " was accepted";
        } catch (const SuiteError& e) {
            EXPECT_EQ(e.number, dovo::win::kInvalidArgument) << name;
        }
    }
    EXPECT_EQ(IniText(), before);
    // A 12-character name is the longest that goes in, and it is found again: no second copy.
    Put("LONGNAME.pa4", HeaderFile(2, 0, 1200));
    dvPA4TestAccess::AddToPalletsUsed(pa4, "LONGNAME.pa4");
    dvPA4TestAccess::AddToPalletsUsed(pa4, "LONGNAME.pa4");
    EXPECT_EQ(UseListCount(kPalletsUsed), 2);
    EXPECT_TRUE(pa4.IsPA4PalletList("longname.pa4"));
}

TEST_F(UseLists, AppendPA4AddsOnlyToAnActiveListAndOnlyANameNotInThePalletList) {
    dvPA4 pa4;
    Ini("[PalletsUsed]\r\nActivePallets=1\r\n1=A.pa4\r\n");
    pa4.AppendPA4("B.pa4");  // UsePalletList is off
    EXPECT_EQ(UseListCount(kPalletsUsed), 1);

    Ini("[UseList]\r\nUsePalletList=1\r\n[PalletsUsed]\r\nActivePallets=1\r\n1=A.pa4\r\n");
    Module().PalletList = {Named(""), Named("A.pa4"), Named("B.pa4")};
    Module().PalletCount = 2;  // entries 0 to 1 are looked at
    pa4.AppendPA4(" a.PA4 ");
    EXPECT_EQ(UseListCount(kPalletsUsed), 1);
    pa4.AppendPA4("B.pa4");
    EXPECT_EQ(UseListCount(kPalletsUsed), 2);
    EXPECT_EQ(Names(Module().PalletList).size(), 3u);  // no rebuild
    Module().PalletCount = 40;                         // a count past the list's end is bounded by the list
    pa4.AppendPA4("C.pa4");
    EXPECT_EQ(UseListCount(kPalletsUsed), 3);
}

TEST_F(UseLists, MembershipUpperCasesTheNameAndStaysInsideTheList) {
    Module().PalletList = {Named(""), Named("A.pa4"), Named("B.pa4")};
    Module().PalletCount = 1;
    Module().TruckList = {Named("123"), Named("T.pa4")};
    Module().TruckCount = 30000;
    dvPA4 pa4;
    std::string name = "a.pa4";
    EXPECT_TRUE(dvPA4TestAccess::IsInPalletList(pa4, name));
    EXPECT_EQ(name, "A.PA4");
    name = "B.pa4";
    EXPECT_FALSE(dvPA4TestAccess::IsInPalletList(pa4, name));  // entry 2 is beyond PalletCount
    name = "t.pa4";
    EXPECT_TRUE(dvPA4TestAccess::IsInTruckList(pa4, name));
    name = "x.pa4";
    EXPECT_FALSE(dvPA4TestAccess::IsInTruckList(pa4, name));
}

TEST_F(UseLists, CheckPA4ExistsLooksOnlyInsideThePalletFolder) {
    dvPA4 pa4;
    EXPECT_TRUE(pa4.CheckPA4Exists("A.pa4"));
    EXPECT_TRUE(pa4.CheckPA4Exists("a.PA4"));
    EXPECT_FALSE(pa4.CheckPA4Exists("missing.pa4"));
    EXPECT_FALSE(pa4.CheckPA4Exists("../Outside.pa4"));
    EXPECT_FALSE(pa4.CheckPA4Exists(""));
}

TEST_F(UseLists, IsPA4OnSystemListsAKnownFileInUpperCaseAndSkipsForeignNames) {
    // Both lists come from their use-lists, so B and D are on disk but in neither list.
    Put("D.pa4", HeaderFile(6, 0, 12000));
    Ini("[UseList]\r\nUsePalletList=1\r\nUseTruckList=1\r\n[PalletsUsed]\r\nActivePallets=1\r\n1=A.pa4\r\n"
        "[TrucksUsed]\r\nActiveTrucks=1\r\n1=T.pa4\r\n");
    const int32_t load = Module().KernelLoad;
    const int32_t pallet = dovo::gk::GkLoadNewBoxOuter(load);
    dovo::gk::GkSetString(pallet, prop::kName, "b.pa4");
    const int32_t truck = dovo::gk::GkLoadNewBoxOuter(load);
    dovo::gk::GkSetString(truck, prop::kName, "d.pa4");
    dovo::gk::GkSetWord(truck, prop::kPalletStyle, 1);
    const int32_t listed = dovo::gk::GkLoadNewBoxOuter(load);
    dovo::gk::GkSetString(listed, prop::kName, "A.pa4");
    const int32_t foreign = dovo::gk::GkLoadNewBoxOuter(load);
    dovo::gk::GkSetString(foreign, prop::kName, "../Outside.pa4");

    dvPA4 pa4;
    EXPECT_FALSE(pa4.isPA4OnSystem(pallet));
    EXPECT_FALSE(pa4.isPA4OnSystem(truck));
    EXPECT_FALSE(pa4.isPA4OnSystem(listed));
    EXPECT_FALSE(pa4.isPA4OnSystem(foreign));
    EXPECT_FALSE(pa4.isPA4OnSystem(0));
    EXPECT_EQ(IniText(), "[UseList]\r\nUsePalletList=1\r\nUseTruckList=1\r\n[PalletsUsed]\r\nActivePallets=2\r\n"
                         "1=A.pa4\r\n2=B.PA4\r\n[TrucksUsed]\r\nActiveTrucks=2\r\n1=T.pa4\r\n2=D.PA4\r\n");
    EXPECT_EQ(Names(Module().PalletList), (std::vector<std::string>{"", "A.pa4", "B.PA4", "0", ""}));
    EXPECT_FALSE(std::filesystem::exists(root_ / "Tutor" / "Outside.pa4"));
}

}  // namespace
}  // namespace dovo::pallet::test
