// The list builders over one folder of pallet files, as a table: which files land in which list, the pseudo entries
// at both ends, the counts and the pointer.
#include <functional>

#include "dovo/ui/hooks.hpp"
#include "pallet_test_support.hpp"
#include "recording_host.hpp"

namespace dovo::pallet::test {
namespace {

// The folder every case reads. Each file sits on a limit so the cases tell the limits apart:
//   A  kind 2, 1200 mm          passes every limit
//   B  kind 5, 4000 mm          exactly the metric limit of GetMaxPalDims; too long in ListMode 12 and for DP
//   C  kind 2, 150.5 in         just over the English limit 150
//   D  kind 6, 13600 mm         a truck, too long for any pallet limit
//   E  kind 4, 2400 mm          a truck header that passes the size test
//   F  kind 2, 3277.5 mm        passes ListMode 12 (3278.6), fails the fixed DP limit (3276.8)
//   H  kind 2, 129.5 in         passes 150, fails 129 (ListMode 12 and DP)
//   S  kind 6, 2000 mm          a small truck: passes the size test, kept as a pallet only where kind 6 is allowed
//   Z  kind 2, length 0         damaged: quarantined and left out (header-only scan lists it)
class BuilderFolder : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        Put("A.pa4", HeaderFile(2, 0, 1200));
        Put("B.pa4", HeaderFile(5, 0, 4000));
        Put("C.pa4", HeaderFile(2, 1, 150.5));
        Put("D.pa4", HeaderFile(6, 0, 13600));
        Put("E.pa4", HeaderFile(4, 0, 2400));
        Put("F.pa4", HeaderFile(2, 0, 3277.5));
        Put("H.pa4", HeaderFile(2, 1, 129.5));
        Put("S.pa4", HeaderFile(6, 0, 2000));
        Put("Z.pa4", HeaderFile(2, 0, 0));
        Put("notes.txt", "not a pallet");
    }
};

struct BuilderCase {
    const char* label;
    void (dvPA4::*builder)();
    int16_t list_mode;
    std::vector<std::string> pallets;  // expected PalletList names; {"-"} = untouched
    std::vector<std::string> trucks;   // expected TruckList names; {"-"} = untouched
    bool hourglass = true;
};

void PrintTo(const BuilderCase& c, std::ostream* os) { *os << c.label; }

const std::vector<std::string> kUntouched{"-"};

const BuilderCase kCases[] = {
    {"ReadAllPA4",
     &dvPA4::ReadAllPA4,
     0,
     {"", "A.pa4", "B.pa4", "F.pa4", "H.pa4", "0", ""},
     {"123", "C.pa4", "D.pa4", "E.pa4", "S.pa4", ""}},
    {"ReadAllPA4_Mode12",
     &dvPA4::ReadAllPA4,
     12,
     {"", "A.pa4", "F.pa4", "0", ""},
     {"123", "B.pa4", "C.pa4", "D.pa4", "E.pa4", "H.pa4", "S.pa4", ""}},
    {"ReadAllPA4_Mode27",
     &dvPA4::ReadAllPA4,
     27,
     {"", "BALE", "A.pa4", "B.pa4", "F.pa4", "H.pa4", "0", ""},
     {"123", "C.pa4", "D.pa4", "E.pa4", "S.pa4", ""}},
    {"ReadAllPA4DP",
     &dvPA4::ReadAllPA4DP,
     27,
     {"", "A.pa4", "S.pa4", "0", ""},
     {"B.pa4", "C.pa4", "D.pa4", "E.pa4", "F.pa4", "H.pa4", ""}},
    {"GetPalletsOnly", &dvPA4::GetPalletsOnly, 0, {"", "A.pa4", "B.pa4", "F.pa4", "H.pa4", "0", ""}, kUntouched},
    {"GetPalletsOnly_Mode9",
     &dvPA4::GetPalletsOnly,
     9,
     {"A.pa4", "B.pa4", "F.pa4", "H.pa4", "0", ""},
     kUntouched,
     false},
    {"GetPalletsOnly_Mode28",
     &dvPA4::GetPalletsOnly,
     28,
     {"", "BALE", "A.pa4", "B.pa4", "F.pa4", "H.pa4", "0", ""},
     kUntouched},
    {"GetPalletsOnlyDP", &dvPA4::GetPalletsOnlyDP, 0, {"", "A.pa4", "S.pa4", "0", ""}, kUntouched},
    {"GetAllPallets",
     &dvPA4::GetAllPallets,
     0,
     {"", "A.pa4", "B.pa4", "C.pa4", "D.pa4", "E.pa4", "F.pa4", "H.pa4", "S.pa4", "Z.pa4", "123", "0"},
     kUntouched},
    {"GetTrucksOnly",
     &dvPA4::GetTrucksOnly,
     0,
     kUntouched,
     {"123", "A.pa4", "B.pa4", "D.pa4", "E.pa4", "F.pa4", "H.pa4", "S.pa4", ""}},
    {"GetTrucksOnly_Mode12",
     &dvPA4::GetTrucksOnly,
     12,
     kUntouched,
     {"123", "A.pa4", "D.pa4", "E.pa4", "F.pa4", "S.pa4", ""}},
    {"GetTrucksOnlyDP", &dvPA4::GetTrucksOnlyDP, 0, kUntouched, {"A.pa4", "E.pa4", "S.pa4", ""}},
};

class Builders : public BuilderFolder, public ::testing::WithParamInterface<BuilderCase> {};

TEST_P(Builders, FillTheirListsByKindAndSize) {
    const BuilderCase& c = GetParam();
    std::filesystem::create_directories(root_ / "Tutor" / "corrupt");
    Module().ListMode = c.list_mode;
    const std::vector<PalletEntry> before{Named("old")};
    Module().PalletList = before;
    Module().TruckList = before;
    Module().PalletCount = 7;
    Module().TruckCount = 7;
    std::vector<int16_t> pointer;
    const ScopedCatalogueHooks hooks({.set_pointer = [&](int16_t p) { pointer.push_back(p); }});

    dvPA4 pa4;
    (pa4.*c.builder)();

    const ModuleState& m = Module();
    if (c.pallets == kUntouched) {
        EXPECT_EQ(Names(m.PalletList), Names(before));
        EXPECT_EQ(m.PalletCount, 7);
    } else {
        EXPECT_EQ(Names(m.PalletList), c.pallets);
        EXPECT_EQ(m.PalletCount, static_cast<int16_t>(c.pallets.size() - 1));  // the index of the last entry
    }
    if (c.trucks == kUntouched) {
        EXPECT_EQ(Names(m.TruckList), Names(before));
        EXPECT_EQ(m.TruckCount, 7);
    } else {
        EXPECT_EQ(Names(m.TruckList), c.trucks);
        EXPECT_EQ(m.TruckCount, static_cast<int16_t>(c.trucks.size() - 1));
    }
    const std::vector<int16_t> expected_pointer =
        c.hourglass ? std::vector<int16_t>{kPointerHourglass, kPointerDefault} : std::vector<int16_t>{kPointerDefault};
    EXPECT_EQ(pointer, expected_pointer);

    // The damaged file is moved aside by every builder that applies the file test; the header-only scan leaves it.
    const bool header_only = c.builder == &dvPA4::GetAllPallets;
    EXPECT_EQ(std::filesystem::exists(root_ / "Tutor" / "Z.pa4"), header_only);
    EXPECT_EQ(std::filesystem::exists(root_ / "Tutor" / "corrupt" / "Z.pa4"), !header_only);
}

INSTANTIATE_TEST_SUITE_P(AllBuilders, Builders, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(BuilderFolder, EntriesAreWholeCopiesOfTheHeaderAndPseudoEntriesCarryTheProgramUnits) {
    Module().ProgramUnits = kUnitsEnglish;
    dvPA4 pa4;
    pa4.ReadAllPA4();
    const PalletEntry& a = Module().PalletList[1];
    EXPECT_EQ(a.Name, "A.pa4");
    EXPECT_EQ(a.Kind, 2);
    EXPECT_EQ(a.Description, "test pallet");
    EXPECT_EQ(a.Units, "M");
    EXPECT_FLOAT_EQ(a.Length, 1200);
    EXPECT_FLOAT_EQ(a.Width, 800);
    EXPECT_FLOAT_EQ(a.Height, 150);
    EXPECT_FLOAT_EQ(a.Weight, 25);
    const PalletEntry& d = Module().TruckList[2];
    EXPECT_EQ(d.Name, "D.pa4");
    EXPECT_FLOAT_EQ(d.MaxHeight, 0);  // columns 47-56 are blank in this file
    for (const PalletEntry* pseudo :
         {&Module().PalletList.front(), &Module().PalletList.back(), &Module().TruckList.front()}) {
        EXPECT_EQ(pseudo->Kind, 0);
        EXPECT_EQ(pseudo->Units, "E");
        EXPECT_EQ(pseudo->Length, 0);
        EXPECT_EQ(pseudo->Description, "");  // the library's dictionary has no text for these ids
    }
}

TEST_F(CatalogueTest, AnEmptyFolderGivesOnlyThePseudoEntries) {
    for (int16_t mode : {0, 27}) {
        Module().ListMode = mode;
        dvPA4 pa4;
        pa4.ReadAllPA4();
        const std::vector<std::string> expected =
            mode == 27 ? std::vector<std::string>{"", "BALE", "0", ""} : std::vector<std::string>{"", "0", ""};
        EXPECT_EQ(Names(Module().PalletList), expected);
        EXPECT_EQ(Module().PalletCount, mode == 27 ? 3 : 2);
        EXPECT_EQ(Names(Module().TruckList), (std::vector<std::string>{"123", ""}));
        EXPECT_EQ(Module().TruckCount, 1);
    }
}

TEST_F(CatalogueTest, ADamagedFileStaysWhenThereIsNoDamageFolderButIsStillLeftOut) {
    Put("Z.pa4", HeaderFile(2, 0, 1200, 0));
    dvPA4 pa4;
    pa4.GetPalletsOnly();
    EXPECT_EQ(Names(Module().PalletList), (std::vector<std::string>{"", "0", ""}));
    EXPECT_TRUE(std::filesystem::exists(root_ / "Tutor" / "Z.pa4"));
}

TEST_F(BuilderFolder, GetPalletsOnlyLetsPendingMessagesRunAfterEachFile) {
    int runs = 0;
    const ScopedCatalogueHooks hooks({.run_pending_messages = [&] { ++runs; }});
    dvPA4 pa4;
    pa4.GetPalletsOnly();
    EXPECT_EQ(runs, 9);  // every .pa4 file, the quarantined one too
    pa4.GetPalletsOnlyDP();
    EXPECT_EQ(runs, 9);
}

TEST_F(BuilderFolder, AFailingBuilderLeavesTheListsAsTheyWereAndThePointerAtTheDefault) {
    // A file the scan has listed disappears before it is read: the window messages that run after the first file
    // delete the second.
    std::vector<int16_t> pointer;
    const ScopedCatalogueHooks hooks(
        {.set_pointer = [&](int16_t p) { pointer.push_back(p); },
         .run_pending_messages = [&] { std::filesystem::remove(root_ / "Tutor" / "B.pa4"); }});
    Module().PalletList = {Named("old")};
    Module().PalletCount = 0;
    dvPA4 pa4;
    EXPECT_THROW(pa4.GetPalletsOnly(), dovo::win::SuiteError);
    EXPECT_EQ(Names(Module().PalletList), (std::vector<std::string>{"old"}));
    ASSERT_FALSE(pointer.empty());
    EXPECT_EQ(pointer.back(), kPointerDefault);
}

TEST(CatalogueHooksGuard, InstallsHooksForItsScopeAndPutsTheOnesBeforeBack) {
    std::vector<std::string> calls;
    {
        const ScopedCatalogueHooks outer(
            {.set_pointer = [&](int16_t p) { calls.push_back("outer " + std::to_string(p)); }});
        {
            const ScopedCatalogueHooks inner(
                {.set_pointer = [&](int16_t p) { calls.push_back("inner " + std::to_string(p)); }});
            CatalogueHost().set_pointer(kPointerHourglass);
            EXPECT_FALSE(CatalogueHost().run_pending_messages);
        }
        CatalogueHost().set_pointer(kPointerDefault);
    }
    EXPECT_FALSE(CatalogueHost().set_pointer);
    EXPECT_EQ(calls, (std::vector<std::string>{"inner 11", "outer 0"}));
}

TEST_F(BuilderFolder, WithoutCatalogueHooksThePointerAndPendingMessagesGoToTheProgramsHost) {
    dovo::ui::RecordingHost host;
    dovo::ui::ScopedHost scope(host);
    const ScopedCatalogueHooks no_hooks({});
    dvPA4 pa4;
    pa4.GetPalletsOnly();
    EXPECT_EQ(host.Pointers(), (std::vector<int16_t>{kPointerHourglass, kPointerDefault}));
    EXPECT_EQ(host.PendingMessageRuns(), 9);
}

TEST(CatalogueLimits, MaxPalDimsAndMaxPalDim) {
    const ScopedModuleState state;
    dvPA4 pa4;
    float m = 0, e = 0;
    pa4.GetMaxPalDims(m, e);
    EXPECT_FLOAT_EQ(m, 4000.0f);
    EXPECT_FLOAT_EQ(e, 150.0f);
    EXPECT_FLOAT_EQ(pa4.GetMaxPalDim(), 4000.0f);
    Module().ProgramUnits = kUnitsEnglish;
    EXPECT_FLOAT_EQ(pa4.GetMaxPalDim(), 150.0f);
    Module().ListMode = 12;
    pa4.GetMaxPalDims(m, e);
    EXPECT_FLOAT_EQ(m, 3278.6f);
    EXPECT_FLOAT_EQ(e, 129.0f);
    EXPECT_FLOAT_EQ(pa4.GetMaxPalDim(), 1000000.0f);
}

TEST(CatalogueLimits, TheSizeTestTakesTheLimitOfTheEntrysUnitsLetter) {
    struct Case {
        const char* units;
        float length;
        bool passes;
    } cases[] = {{"M", 4000.0f, true}, {"M", 4000.5f, false}, {"E", 150.0f, true}, {"E", 150.5f, false},
                 {"m", 10.0f, false},  {"", 10.0f, false},    {"X", 0.0f, false}};
    for (const Case& c : cases) {
        PalletEntry e;
        e.Units = c.units;
        e.Length = c.length;
        EXPECT_EQ(PassesSizeTest(e, MaxPalDims(0)), c.passes) << c.units << " " << c.length;
    }
}

}  // namespace
}  // namespace dovo::pallet::test
