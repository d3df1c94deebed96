// Module routines of the pallet library: typed readers, face colours, the bale test, DeleteOuterTree, BeepMessage.
#include "pallet_test_support.hpp"
#include "recording_host.hpp"

namespace dovo::pallet {
namespace {

using namespace dovo::gk;
using namespace test;

class KernelHelpers : public PalletTest {};

TEST_F(KernelHelpers, TypedReadersStoreTheStatusAndGiveZeroOnFailure) {
    const int32_t box = GkLoadNewBoxOuter(Load());
    GkSetWord(box, prop::kPalletStyle, 65535);  // a Word read comes back signed
    GkSetDWord(box, prop::kFaceColour0, 4357119);
    GkSetDouble(box, prop::kLength, 12.5);
    GkSetString(box, prop::kName, "pal.pa4");
    EXPECT_EQ(GetGkWord(box, prop::kPalletStyle), -1);
    EXPECT_EQ(GetGkDWord(box, prop::kFaceColour0), 4357119);
    EXPECT_EQ(GetGkDouble(box, prop::kLength), 12.5);
    EXPECT_EQ(GetGkString(box, prop::kName), "pal.pa4");
    EXPECT_EQ(Module().LastKernelResult, 7);  // the count of a string read is its status
    EXPECT_EQ(GetGkString(box, prop::kDescription), "");
    EXPECT_EQ(Module().LastKernelResult, 0);

    const int32_t stale = box + 100000;
    EXPECT_EQ(GetGkWord(stale, prop::kPalletStyle), 0);
    EXPECT_NE(Module().LastKernelResult, 0);
    EXPECT_EQ(GetGkDouble(stale, prop::kLength), 0.0);
    EXPECT_NE(Module().LastKernelResult, 0);
    EXPECT_EQ(GetGkString(stale, prop::kName), "");
}

TEST_F(KernelHelpers, FaceColourWritesTheFaceAndWhiteSecondColourOnlyForFacesZeroToFive) {
    const int32_t box = GkLoadNewBoxOuter(Load());
    StartTrace();
    SetFaceColour(box, 255, 2);
    SetFaceColour(box, 255, 6);
    SetFaceColour(box, 255, -1);
    EXPECT_EQ(Named(StopTrace(), {{box, "O"}}),
              (std::vector<std::string>{"GkSetDWord(O, 2102, 255)", "GkSetDWord(O, 2108, 16777215)"}));
}

TEST_F(KernelHelpers, FillsWriteTheTwelveFacePropertiesInTheirOrder) {
    const int32_t box = GkLoadNewBoxOuter(Load());
    StartTrace();
    SetAllFaceColours(box, 7);
    auto all = Named(StopTrace(), {{box, "O"}});
    std::vector<std::string> expected;
    for (int p : {2103, 2104, 2101, 2102, 2100, 2105, 2106, 2111, 2109, 2110, 2107, 2108})
        expected.push_back("GkSetDWord(O, " + std::to_string(p) + ", 7)");
    EXPECT_EQ(all, expected);

    for (auto [fill, colour] : {std::pair{&SetFacesHighlight, 4357119}, std::pair{&SetFacesYellow, 65535}}) {
        StartTrace();
        fill(box);
        expected.clear();
        for (int p = 2100; p <= 2111; ++p)
            expected.push_back("GkSetDWord(O, " + std::to_string(p) + ", " + std::to_string(colour) + ")");
        EXPECT_EQ(Named(StopTrace(), {{box, "O"}}), expected);
    }
}

// An outer with two inners placing two part outers, as a loaded pallet has.
struct WithInners {
    int32_t outer, part_a, part_b;
};
WithInners MakeOuterWithInners(int32_t load) {
    WithInners w{GkLoadNewBoxOuter(load), GkLoadNewBoxOuter(load), GkLoadNewBoxOuter(load)};
    GkOuterNewInner(w.outer, 0, 0, 0, 0, w.part_a);
    GkOuterNewInner(w.outer, 0, 100, 0, 0, w.part_b);
    return w;
}

struct ApplyCase {
    const char* what;
    friend void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.what; }
    bool with_inners;
    FaceColours colours;
    bool faces_written;
};

class ApplyOuterColoursCases : public PalletTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ApplyOuterColoursCases, WritesWrapAlwaysAndFacesUnlessAPresetSetOnAnOuterWithInners) {
    const ApplyCase& c = GetParam();
    const WithInners w = MakeOuterWithInners(Load());
    const int32_t target = c.with_inners ? w.outer : GkLoadNewBoxOuter(Load());
    StartTrace();
    ApplyOuterColours(target, 4, "wood.bmp", c.colours);
    const auto trace = Named(StopTrace(), {{target, "O"}, {w.part_a, "A"}, {w.part_b, "B"}});
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[0], "GkSetLong(O, 2382, 4)");
    EXPECT_EQ(trace[1], "GkOuterSetImageWrap(O, \"wood.bmp\", 2)");
    const auto writes = Only(trace, {"GkSetDWord"});
    if (!c.faces_written) {
        EXPECT_TRUE(writes.empty());
        return;
    }
    std::vector<std::string> expected;
    const auto six = [&](const std::string& who) {
        for (int f = 0; f < 6; ++f)
            expected.push_back("GkSetDWord(" + who + ", " + std::to_string(2100 + f) + ", " +
                               std::to_string(c.colours[f]) + ")");
    };
    six("O");
    if (c.with_inners) {
        six("A");
        six("B");
    } else {
        for (int f = 0; f < 6; ++f) expected.push_back("GkSetDWord(O, " + std::to_string(2106 + f) + ", 16777215)");
    }
    EXPECT_EQ(writes, expected);
}

constexpr FaceColours kPresetA = {16777215, 255, 16711680, 255, 16711680, 16777215};
constexpr FaceColours kPresetD = {8454143, 16711935, 16711935, 16711935, 16711935, 8454143};
constexpr FaceColours kOwn = {1, 2, 3, 4, 5, 6};

INSTANTIATE_TEST_SUITE_P(Cases, ApplyOuterColoursCases,
                         ::testing::Values(ApplyCase{"preset A with inners", true, kPresetA, false},
                                           ApplyCase{"preset D with inners", true, kPresetD, false},
                                           ApplyCase{"all zero with inners", true, FaceColours{}, false},
                                           ApplyCase{"own colours with inners", true, kOwn, true},
                                           ApplyCase{"preset A without inners", false, kPresetA, true},
                                           ApplyCase{"own colours without inners", false, kOwn, true}));

TEST_F(KernelHelpers, OuterColoursRoundTripAndABlankImageSetsNoWrap) {
    const int32_t box = GkLoadNewBoxOuter(Load());
    ApplyOuterColours(box, 4, "wood.bmp", kOwn);
    int32_t wrap = 0;
    std::string image;
    FaceColours colours{};
    GetOuterColours(box, wrap, image, colours);
    EXPECT_EQ(wrap, 4);
    EXPECT_EQ(image, "wood.bmp");
    EXPECT_EQ(colours, kOwn);

    StartTrace();
    ApplyOuterColours(box, 0, "   ", kOwn);
    EXPECT_TRUE(Only(StopTrace(), {"GkOuterSetImageWrap"}).empty());
}

TEST(IsBaleTest, OnlyTheWordBaleInAnyCaseWithoutBlanks) {
    const std::pair<const char*, bool> cases[] = {{"bale", true},     {"Bale", true},   {"BALE", true},
                                                  {" BALE", false},   {"BALE ", false}, {"", false},
                                                  {"bale.pa4", false}};
    for (auto [name, expected] : cases) EXPECT_EQ(IsBale(name), expected) << name;
}

TEST(GetMessageTextTest, OnlyTheTwoUnitsLetters) {
    EXPECT_EQ(GetMessageText(5217), "M");
    EXPECT_EQ(GetMessageText(5218), "E");
    for (int16_t n : {0, 368, 5216, 5219, 5808}) EXPECT_EQ(GetMessageText(n), "") << n;
}

TEST_F(KernelHelpers, DeleteOuterTreeDeletesEachInnerOuterOnceThenTheOuter) {
    // Two inners place the same runner outer, as a pallet bin's runners do.
    const int32_t base = GkLoadNewBoxOuter(Load());
    const int32_t runner = GkLoadNewBoxOuter(Load());
    const int32_t deck = GkLoadNewBoxOuter(Load());
    GkOuterNewInner(base, 0, 0, 0, 0, runner);
    GkOuterNewInner(base, 0, 700, 0, 0, runner);
    GkOuterNewInner(base, 0, 0, 100, 0, deck);
    StartTrace();
    DeleteOuterTree(base);
    const auto deletes = Only(Named(StopTrace(), {{base, "C"}, {runner, "B"}, {deck, "A"}}), {"GkLoadDeleteOuter"});
    EXPECT_EQ(deletes,
              (std::vector<std::string>{"GkLoadDeleteOuter(B)", "GkLoadDeleteOuter(A)", "GkLoadDeleteOuter(C)"}));
    for (int32_t h : {base, runner, deck}) EXPECT_FALSE(Alive(h));
    EXPECT_EQ(Module().LastKernelResult, 0);
}

TEST_F(KernelHelpers, DeleteOuterTreeOfAStaleHandleLeavesTheStatus) {
    DeleteOuterTree(0);
    EXPECT_NE(Module().LastKernelResult, 0);
}

TEST_F(KernelHelpers, BeepMessageBeepsThenShowsTheBoxAndGivesTheAnswer) {
    using dovo::ui::MsgButtons;
    using dovo::ui::MsgIcon;
    struct Case {
        int16_t buttons, style;
        MsgButtons set;
        MsgIcon icon;
        dovo::ui::MsgAnswer answer;
    };
    const Case cases[] = {
        {0, 16, MsgButtons::Ok, MsgIcon::Critical, dovo::ui::MsgAnswer::Ok},
        {4 + 32, 0, MsgButtons::YesNo, MsgIcon::Question, dovo::ui::MsgAnswer::No},
        {1, 64, MsgButtons::OkCancel, MsgIcon::Information, dovo::ui::MsgAnswer::Cancel},
        {3 + 48, 0, MsgButtons::YesNoCancel, MsgIcon::Exclamation, dovo::ui::MsgAnswer::Yes},
    };
    for (const Case& c : cases) {
        dovo::ui::RecordingHost host;
        dovo::ui::ScopedHost scoped(host);
        host.Answer(c.answer);
        EXPECT_EQ(BeepMessage("prompt", c.buttons, c.style, "title"), static_cast<int16_t>(c.answer));
        ASSERT_EQ(host.Calls().size(), 2u);
        EXPECT_EQ(host.Calls()[0].kind, dovo::ui::RecordingHost::Call::BeepCall);
        const auto& box = host.Calls()[1].request;
        EXPECT_EQ(box.text, "prompt");
        EXPECT_EQ(box.title, "title");
        EXPECT_EQ(box.buttons, c.set);
        EXPECT_EQ(box.icon, c.icon);
    }
}

TEST_F(KernelHelpers, ResetModuleStateClearsEverything) {
    Module().PalletList.push_back(Entry(2, "a.pa4"));
    Module().ProgramUnits = 1;
    Module().LineBuffer = "x";
    ResetModuleState();
    EXPECT_TRUE(Module().PalletList.empty());
    EXPECT_EQ(Module().ProgramUnits, 0);
    EXPECT_EQ(Module().LineBuffer, "");
    EXPECT_EQ(Module().KernelLoad, 0);
    EXPECT_EQ(Module().ModuleScale, 0.0);
}

TEST(ModuleStateGuard, StartsFreshAndPutsTheStateInForceBeforeBack) {
    const ScopedModuleState outer;
    Module().PalletFolder = "outer/";
    Module().PalletList.push_back(Entry(2, "a.pa4"));
    {
        const ScopedModuleState inner;
        EXPECT_EQ(Module().PalletFolder, "");
        EXPECT_TRUE(Module().PalletList.empty());
        Module().ListMode = 12;
    }
    EXPECT_EQ(Module().PalletFolder, "outer/");
    ASSERT_EQ(Module().PalletList.size(), 1u);
    EXPECT_EQ(Module().PalletList[0].Name, "a.pa4");
    EXPECT_EQ(Module().ListMode, 0);
}

}  // namespace
}  // namespace dovo::pallet
