// The slave pallet (SetSlavePallet) for every kind of base, its refusals with the message box, the name lookup and
// the failures; and the container dress of an outer (createContainer).
#include "trucks_support.hpp"

#include <algorithm>
#include <functional>

#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"
#include "recording_host.hpp"

namespace dovo::pallet {
namespace {

using namespace dovo::gk;
using namespace test;
using dovo::ui::MsgAnswer;
using dovo::ui::MsgButtons;
using dovo::ui::MsgIcon;
using dovo::win::SuiteError;

int32_t FindSlave() { return GkLoadFindOuterByStringLevel(Module().KernelLoad, "dvPalletSlave", 50, prop::kOuterName); }

class SlaveTest : public TruckTest {
protected:
    void SetUp() override {
        TruckTest::SetUp();
        // Kind -5: a slip sheet stored with a plain table; line 3 carries a pallet offset and a slip-sheet offset.
        Line3 l;
        l.length = 1200;
        l.width = 800;
        l.height = 22;
        l.weight = 3;
        l.off_x = Right("10", 5);
        l.off_y = Right("5", 5);
        l.slip_x = Right("20", 5);
        l.slip_y = Right("30", 5);
        WriteFile("SLIPNEG.pa4", PlainPalletFile(-5, "Plain slip sheet", l));
        std::vector<PalletEntry> entries;
        for (const char* name : {"EURO1208.pa4", "GMA4840.pa4", "SLIP1210.pa4", "TRUCK136.pa4", "BIN1208.pa4",
                                 "BINBASE.pa4", "VTRAY128.pa4", "CUTBOX12.pa4", "CONT40.pa4", "SLIPNEG.pa4"})
            entries.push_back(Header(name));
        entries.push_back(Entry(-4, "CONTNEG.pa4", "M", 6000, 2400, 1, 2000, 2400, "Box truck"));
        entries.push_back(Pseudo("123"));
        PalletListOf(entries);
    }
    bool Slave(const std::string& name, std::vector<double> values = {100, 50}, double overhang = 25) {
        sPallet = name;
        return pa4.SetSlavePallet(sPallet, values, overhang);
    }
    dvPA4 pa4;
    std::string sPallet;
};

// ---- every kind of base ----

struct SlaveCase {
    const char* name;
    int16_t units;  // program units
    bool built;
    int style;           // 5397 on the slave
    int flags[6];        // 1063 to 1068
    const char* weight;  // 3222 as text
    char offset;         // the offset read onto the slave itself: 'P' pallet offset, 'S' slip-sheet offset,
                         // '-' none (the loaders read it onto the pallet inside the base)
};

const SlaveCase kSlaveCases[] = {
    {"EURO1208.pa4", 0, true, 0, {0, 0, 0, 0, 0, 0}, "25", 'P'},
    {"EURO1208.pa4", 1, true, 0, {0, 0, 0, 0, 0, 0}, "55.115", 'P'},
    {"GMA4840.pa4", 0, true, 0, {0, 0, 0, 0, 0, 0}, "18.1438809761408", 'P'},
    {"GMA4840.pa4", 1, true, 0, {0, 0, 0, 0, 0, 0}, "40", 'P'},
    {"SLIP1210.pa4", 0, true, 2, {0, 0, 0, 0, 0, 0}, "1.5", 'S'},
    // kind -5 reads the pallet offset; the kernel gives the outer of a negative kind no slip-sheet style
    {"SLIPNEG.pa4", 0, true, 0, {0, 0, 0, 0, 0, 0}, "3", 'P'},
    // a truck file (kind 6) may be a slave: a kernel pallet outer of it
    {"TRUCK136.pa4", 0, true, 0, {0, 0, 0, 0, 0, 0}, "24000", 'P'},
    {"BIN1208.pa4", 0, true, 3, {0, 0, 0, 1, 1, 1}, "18", '-'},
    {"BINBASE.pa4", 0, true, 4, {0, 0, 0, 0, 0, 0}, "62", '-'},
    {"VTRAY128.pa4", 0, true, 4, {0, 0, 0, 0, 0, 0}, "41", '-'},
    {"CUTBOX12.pa4", 0, true, 4, {0, 0, 0, 0, 0, 0}, "58", '-'},
    {"CONT40.pa4", 0, false, 0, {}, "", '-'},
    {"CONTNEG.pa4", 0, false, 0, {}, "", '-'},
    {"123", 0, false, 0, {}, "", '-'},
    {"0", 0, false, 0, {}, "", '-'},
};

class SlaveKinds : public SlaveTest, public ::testing::WithParamInterface<SlaveCase> {
protected:
    void SetUp() override {
        SlaveTest::SetUp();
        Module().ProgramUnits = GetParam().units;
    }
};

TEST_P(SlaveKinds, BuildsOrRefusesTheSlave) {
    const SlaveCase& c = GetParam();
    StartTrace();
    const bool built = Slave(c.name);
    const auto trace = StopTrace();
    EXPECT_EQ(built, c.built);
    const int32_t s = FindSlave();
    if (!c.built) {
        EXPECT_EQ(s, 0);
        ASSERT_EQ(host_.Calls().size(), 2u);
        EXPECT_EQ(host_.Calls()[0].kind, dovo::ui::RecordingHost::Call::BeepCall);
        EXPECT_EQ(host_.Calls()[1].request.icon, MsgIcon::Critical);
        EXPECT_EQ(host_.Calls()[1].request.buttons, MsgButtons::Ok);
        EXPECT_EQ(Module().LastApiResult, 1);
        return;
    }
    ASSERT_NE(s, 0);
    EXPECT_TRUE(host_.Calls().empty());
    const auto named = Named(trace, {{s, "S"}});
    const PalletEntry& e =
        Module()
            .PalletList[static_cast<std::size_t>(std::find_if(Module().PalletList.begin(), Module().PalletList.end(),
                                                              [&](const PalletEntry& x) { return x.Name == c.name; }) -
                                                 Module().PalletList.begin())];
    EXPECT_EQ(S(s, prop::kName), c.name);
    EXPECT_EQ(S(s, prop::kDescription), e.Description);
    EXPECT_EQ(W(s, prop::kLevel), 50);
    EXPECT_EQ(W(s, prop::kFlag3240), 1);
    EXPECT_EQ(W(s, prop::kPalletStyle), c.style);
    EXPECT_EQ(D(s, prop::kSlave0), 100);
    EXPECT_EQ(D(s, prop::kSlave1), 50);
    EXPECT_EQ(D(s, prop::kOverhang), 25);
    EXPECT_EQ(S(s, prop::kWeight), c.weight);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(W(s, prop::kFaceFlag0 + i), c.flags[i]) << i;
    // Exactly one offset pair is read onto the slave itself.
    EXPECT_EQ(Only(named, {"GkSetDouble(S, 9027,"}).size(), c.offset == 'S' ? 1u : 0u);
    EXPECT_EQ(Only(named, {"GkSetDouble(S, 9023,"}).size(), c.offset == 'P' ? 1u : 0u);
    EXPECT_EQ(sPallet, dovo::win::ToUpperAscii(c.name));
}

INSTANTIATE_TEST_SUITE_P(Cases, SlaveKinds, ::testing::ValuesIn(kSlaveCases),
                         [](const ::testing::TestParamInfo<SlaveCase>& info) {
                             return CaseName(std::string(info.param.name) + (info.param.units ? "_inch" : ""));
                         });

TEST_F(SlaveTest, KernelPalletSlaveMakesItsCallsInOrder) {
    StartTrace();
    ASSERT_TRUE(Slave("euro1208.pa4", {120, 80}, 12.5));
    const auto raw = StopTrace();
    const int32_t s = FindSlave();
    const auto trace = Named(raw, {{Load(), "L"}, {s, "S"}});
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[0], "GkLoadFindOuterByStringLevel(L, \"dvPalletSlave\", 50, 5005)");
    EXPECT_EQ(trace[1], "GkLoadNewPalletOuter(L, \"" + folder_ + "EURO1208.pa4\", 0)");
    // The colour of line 3 goes onto the boards first; the offset and the slave's own properties follow.
    const auto from = std::find(trace.begin(), trace.end(), "GkSetDouble(S, 9023, 0)");
    ASSERT_NE(from, trace.end());
    const std::vector<std::string> tail(from, trace.end());
    const std::vector<std::string> expected = {
        "GkSetDouble(S, 9023, 0)",
        "GkSetDouble(S, 9024, 0)",
        "GkSetString(S, 5005, \"dvPalletSlave\")",
        "GkSetShort(S, 450, 50)",
        "GkSetDouble(S, 5123, 120)",
        "GkSetDouble(S, 5124, 80)",
        "GkSetWord(S, 3240, 1)",
        "GkSetString(S, 0, \"EURO1208.pa4\")",
        "GkSetString(S, 1, \"EUR pallet 1200 x 800\")",
        "GkSetString(S, 3222, \"25\")",
        "GkSetDouble(S, 5127, 12.5)",
        "GkSetShort(S, 1063, 0)",
        "GkSetShort(S, 1064, 0)",
        "GkSetShort(S, 1065, 0)",
        "GkSetShort(S, 1066, 0)",
        "GkSetShort(S, 1067, 0)",
        "GkSetShort(S, 1068, 0)",
    };
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(DW(InnerOuter(s, 0), prop::kPalletColour), 8894686);
}

TEST_F(SlaveTest, WeightTextTakesTheRegionalDecimalSign) {
    const SignProvider comma(',');
    const dovo::win::ScopedLocaleProvider locale(comma);
    ASSERT_TRUE(Slave("GMA4840.pa4"));
    EXPECT_EQ(S(FindSlave(), prop::kWeight), "18,1438809761408");
    ASSERT_TRUE(Slave("SLIP1210.pa4"));
    EXPECT_EQ(S(FindSlave(), prop::kWeight), "1,5");
}

TEST_F(SlaveTest, ANewSlaveReplacesTheOldOneWithEveryPartOfIt) {
    ASSERT_TRUE(Slave("BINBASE.pa4"));
    const int32_t old = FindSlave();
    std::vector<int32_t> parts = InnerOuters(old);
    for (int32_t o : InnerOuters(parts.at(0))) parts.push_back(o);  // the boards of its kernel pallet
    ASSERT_GT(parts.size(), 2u);

    ASSERT_TRUE(Slave("EURO1208.pa4"));
    EXPECT_FALSE(Alive(old));
    for (int32_t o : parts) EXPECT_FALSE(Alive(o)) << o;
    EXPECT_EQ(Tree(FindSlave()).substr(0, 27), "dvPalletSlave|EURO1208.pa4|");
}

struct AnswerCase {
    MsgAnswer answer;
    int16_t expected;
};

class SlaveRefusal : public SlaveTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(SlaveRefusal, RefusalDeletesTheOldSlaveAndKeepsTheAnswer) {
    ASSERT_TRUE(Slave("EURO1208.pa4"));
    const int32_t old = FindSlave();
    host_.Answer(GetParam().answer);
    EXPECT_FALSE(Slave(" cont40.pa4"));
    EXPECT_FALSE(Alive(old));
    EXPECT_EQ(FindSlave(), 0);
    EXPECT_EQ(Module().LastApiResult, GetParam().expected);
    ASSERT_EQ(host_.MessageTexts().size(), 1u);
    EXPECT_EQ(host_.BeepCount(), 1);
    EXPECT_EQ(host_.Calls().back().request.title, " ");
}

INSTANTIATE_TEST_SUITE_P(Answers, SlaveRefusal,
                         ::testing::Values(AnswerCase{MsgAnswer::Ok, 1}, AnswerCase{MsgAnswer::Cancel, 2}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) {
                             return "answer" + std::to_string(info.param.expected);
                         });

// ---- which entry is taken ----

TEST_F(SlaveTest, EveryEntryIsComparedAndTheFirstMatchWins) {
    // The name that only the last entry carries is compared too, whatever PalletCount says; of two entries with
    // one name the first is taken.
    auto& list = Module().PalletList;
    list = {Header("EURO1208.pa4"), Header("IND1210.pa4"), Header("IND1210.pa4"), Header("HALF0806.pa4")};
    list[1].Description = "first";
    list[2].Description = "second";
    struct Case {
        int16_t count;  // as a list builder (last index) or the export run (number of entries) leaves it
        const char* name;
        std::string description;
    };
    const std::string half = Header("HALF0806.pa4").Description;
    for (const Case& c :
         {Case{3, " half0806.PA4 ", half}, Case{4, "HALF0806.pa4", half}, Case{3, "ind1210.pa4", "first"}}) {
        Module().PalletCount = c.count;
        ASSERT_TRUE(Slave(c.name)) << c.name;
        EXPECT_EQ(S(FindSlave(), prop::kDescription), c.description) << c.name;
    }
}

TEST_F(SlaveTest, ANameThatNoEntryCarriesBuildsNothingAndKeepsTheOldSlave) {
    ASSERT_TRUE(Slave("EURO1208.pa4"));
    const int32_t old = FindSlave();
    StartTrace();
    EXPECT_FALSE(Slave(" nosuch.pa4 "));
    const auto trace = Named(StopTrace(), {{Load(), "L"}});
    EXPECT_EQ(sPallet, "NOSUCH.PA4");
    EXPECT_EQ(trace, std::vector<std::string>{"GkLoadFindOuterByStringLevel(L, \"dvPalletSlave\", 50, 5005)"});
    EXPECT_EQ(FindSlave(), old);
    EXPECT_TRUE(host_.Calls().empty());
}

// ---- failures ----

TEST_F(SlaveTest, AMissingFileOfALoaderKindBuildsNothingAndReportsIt) {
    std::filesystem::remove(folder_ + "BIN1208.pa4");
    ASSERT_TRUE(Slave("EURO1208.pa4"));
    const int32_t old = FindSlave();
    StartTrace();
    EXPECT_FALSE(Slave("BIN1208.pa4"));
    const auto trace = StopTrace();
    EXPECT_FALSE(Alive(old));
    EXPECT_EQ(FindSlave(), 0);
    // No property is written to a missing outer.
    EXPECT_TRUE(Only(trace, {"GkSetString(0,", "GkSetDouble(0,", "GkSetShort(0,", "GkSetWord(0,"}).empty());
    EXPECT_TRUE(host_.Calls().empty());
}

TEST_F(SlaveTest, ALoaderFileOfAnotherKindBuildsNothing) {
    // The list says kind 7, the file's line 1 says 2: the loader builds nothing.
    Module().PalletList[1] = Header("EURO1208.pa4");
    Module().PalletList[1].Kind = 7;
    EXPECT_FALSE(Slave("EURO1208.pa4"));
    EXPECT_EQ(FindSlave(), 0);
}

TEST_F(SlaveTest, FailuresGoToTheCaller) {
    ASSERT_TRUE(Slave("EURO1208.pa4"));
    const int32_t old = FindSlave();
    const auto expect_error = [&](const char* what, int number, const std::function<void()>& call, bool old_kept) {
        try {
            call();
            ADD_FAILURE() << what << ": no error";
        } catch (const SuiteError& e) {
            EXPECT_EQ(e.number, number) << what;
        }
        EXPECT_EQ(Alive(old), old_kept) << what;
    };
    expect_error(
        "one slave value only", 9, [&] { Slave("IND1210.pa4", {100}); }, true);
    Module().PalletList.push_back(Entry(2, "../EURO1208.pa4", "M", 1200, 800, 144, 25));
    expect_error(
        "a name with a folder part", 5, [&] { Slave("../euro1208.pa4"); }, true);
    std::filesystem::remove(folder_ + "GMA4840.pa4");
    expect_error(
        "missing file of a kernel pallet", 53, [&] { Slave("GMA4840.pa4"); }, false);
    Module().PalletList.clear();
    expect_error(
        "empty pallet list", 9, [&] { Slave("EURO1208.pa4"); }, false);
}

// ---- createContainer ----

class ContainerTest : public TruckTest {};

TEST_F(ContainerTest, DressesTheOuterAsTheContainerFileWithItsCallsInOrder) {
    TruckListOf({Header("TRUCK136.pa4")});
    dvPA4 pa4;
    pa4.SetIsTruck(true);
    pa4.SetPalletIndex(1);
    pa4.SetPalletNo(1);
    const int32_t truck = pa4.CreateTruckBase();
    const int32_t desc = GkLoadNewBoxOuter(Load());
    StartTrace();
    pa4.createContainer(desc, truck, "CONT40.pa4");
    const auto trace = Named(StopTrace(), {{desc, "D"}, {truck, "T"}});
    std::vector<std::string> expected = {
        "GkSetString(D, 5005, \"dvPalletBase\")",
        "GkSetShort(D, 450, 50)",
        "GkGetWord(T, 5397)",
        "GkSetShort(D, 5397, 1)",
        "GkSetString(D, 0, \"CONT40.pa4\")",
        "GkSetDouble(D, 1001, 12032)",
        "GkSetDouble(D, 1002, 2352)",
        "GkSetDouble(D, 1003, 1)",
        "GkSetDouble(D, 1004, 12032)",
        "GkSetDouble(D, 1005, 2352)",
        "GkSetDouble(D, 1006, 1)",
        "GkSetDouble(D, 3222, 26680)",
        "GkSetShort(D, 1063, 0)",
        "GkSetShort(D, 1064, 0)",
        "GkSetShort(D, 1065, 0)",
        "GkSetShort(D, 1066, 1)",
        "GkSetShort(D, 1067, 1)",
        "GkSetShort(D, 1068, 1)",
    };
    for (int p = 2100; p <= 2111; ++p) expected.push_back("GkSetDWord(D, " + std::to_string(p) + ", 65535)");
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(Tree(desc), "dvPalletBase|CONT40.pa4|1");
}

TEST_F(ContainerTest, TakesTheStyleOfThePalletAndTheKernelScale) {
    Module().ModuleScale = 1000;
    PalletListOf({Header("BINBASE.pa4")});
    dvPA4 pa4;
    pa4.SetPalletIndex(1);
    const int32_t pallet = pa4.CreatePallet();
    const int32_t desc = GkLoadNewBoxOuter(Load());
    pa4.createContainer(desc, pallet, "cont40.PA4");
    EXPECT_EQ(W(desc, prop::kPalletStyle), prop::kStyleBin);
    EXPECT_EQ(D(desc, prop::kLength), 12032000);
    EXPECT_EQ(D(desc, prop::kRecordLength), 12032);
    EXPECT_EQ(S(desc, prop::kName), "cont40.PA4");
}

TEST_F(ContainerTest, AFileThatCannotBeReadChangesNothing) {
    const int32_t desc = GkLoadNewBoxOuter(Load());
    dvPA4 pa4;
    for (const auto& [name, number] :
         std::vector<std::pair<std::string, int>>{{"NOSUCH.pa4", 53}, {"../CONT40.pa4", 5}}) {
        StartTrace();
        try {
            pa4.createContainer(desc, 0, name);
            ADD_FAILURE() << name;
        } catch (const SuiteError& e) {
            EXPECT_EQ(e.number, number) << name;
        }
        EXPECT_TRUE(StopTrace().empty()) << name;
    }
    EXPECT_EQ(S(desc, prop::kOuterName), "");
}

}  // namespace
}  // namespace dovo::pallet
