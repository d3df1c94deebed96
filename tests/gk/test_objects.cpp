// Objects, typed properties, finds, deletes, sequence numbers, face shapes, contexts, trace, and handle 0 or stale
// handles everywhere.
#include "gk_test_util.hpp"

#include "dovo/gk/trace.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace dovo::gk;
using dovo::gk::test::Scratch;

namespace {

int32_t Box(int32_t load, const std::string& name5005 = "", int level = -1) {
    const int32_t o = GkLoadNewBoxOuter(load);
    if (!name5005.empty()) GkSetString(o, prop::kOuterName, name5005);
    if (level >= 0) GkSetShort(o, prop::kLevel, static_cast<int16_t>(level));
    return o;
}

}  // namespace

// ---- Handles 0 and stale ---------------------------------------------------------------------------------------

struct HandleCall {
    const char* name;
    std::function<int32_t(int32_t)> call;  // the handle under test goes into the call's first handle argument
    bool gives_handle;                     // a find or a builder: 0 expected; else a non-zero status
};

class GkBadHandle : public ::testing::TestWithParam<HandleCall> {};

TEST_P(GkBadHandle, ZeroAndStaleHandlesFailQuietly) {
    const HandleCall& c = GetParam();
    // A stale handle of every kind: file, load, outer, inner and context, all deleted.
    const int32_t f = GkNewFile();
    const int32_t l = GkFileNewLoad(f);
    const int32_t o = GkLoadNewBoxOuter(l);
    const int32_t p = GkLoadNewBoxOuter(l);
    const int32_t in = GkOuterNewInner(o, 0, 0, 0, 0, p);
    const int32_t ctx = GkLoadNewContext(l);
    GkDeleteFile(f);
    for (int32_t h : {0, f, l, o, in, ctx, 987654321}) {
        const int32_t r = c.call(h);
        if (c.gives_handle) {
            EXPECT_EQ(r, 0) << c.name << " with " << h;
        } else {
            EXPECT_NE(r, 0) << c.name << " with " << h;
        }
    }
}

namespace {
double d;
int32_t l32;
uint32_t u32;
uint16_t u16;
int16_t s16;
std::string str;
int32_t x, y, z;
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Everywhere, GkBadHandle,
    ::testing::Values(
        HandleCall{"GkFileGetLoad", [](int32_t h) { return GkFileGetLoad(h, 0); }, true},
        HandleCall{"GkFileNewLoad", [](int32_t h) { return GkFileNewLoad(h); }, true},
        HandleCall{"GkDeleteFile", [](int32_t h) { return GkDeleteFile(h); }, false},
        HandleCall{"GkFileLoad", [](int32_t h) { return GkFileLoad(h, "/nonexistent.dlf"); }, false},
        HandleCall{"GkFileSave", [](int32_t h) { return GkFileSave(h, "/tmp/never-written.dlf"); }, false},
        HandleCall{"GkLoadNewPalletOuter",
                   [](int32_t h) { return GkLoadNewPalletOuter(h, dovo::gk::test::Fixture("eur_block.pa4"), 0); },
                   true},
        HandleCall{"GkLoadNewBoxOuter", [](int32_t h) { return GkLoadNewBoxOuter(h); }, true},
        HandleCall{"GkLoadNewVTrayOuter", [](int32_t h) { return GkLoadNewVTrayOuter(h); }, true},
        HandleCall{"GkLoadNewCutAwyOuter", [](int32_t h) { return GkLoadNewCutAwyOuter(h); }, true},
        HandleCall{"GkLoadFindOuterByName", [](int32_t h) { return GkLoadFindOuterByName(h, ""); }, true},
        HandleCall{"GkLoadFindOuterByString",
                   [](int32_t h) { return GkLoadFindOuterByString(h, "", prop::kOuterName); }, true},
        HandleCall{"GkLoadFindOuterByStringLevel",
                   [](int32_t h) { return GkLoadFindOuterByStringLevel(h, "", 50, prop::kOuterName); }, true},
        HandleCall{"GkLoadDeleteOuter", [](int32_t h) { return GkLoadDeleteOuter(h); }, false},
        HandleCall{"GkOuterNewInner", [](int32_t h) { return GkOuterNewInner(h, 0, 0, 0, 0, h); }, true},
        HandleCall{"GkOuterGetNumInners", [](int32_t h) { return GkOuterGetNumInners(h); }, true},
        HandleCall{"GkOuterGetInnerBySequence", [](int32_t h) { return GkOuterGetInnerBySequence(h, 0); }, true},
        HandleCall{"GkOuterDeleteInner", [](int32_t h) { return GkOuterDeleteInner(h); }, false},
        HandleCall{"GkOuterSetImageWrap", [](int32_t h) { return GkOuterSetImageWrap(h, "a", 2); }, false},
        HandleCall{"GkInnerGetOuter", [](int32_t h) { return GkInnerGetOuter(h); }, true},
        HandleCall{"GkInnerGetPos", [](int32_t h) { return GkInnerGetPos(h, x, y, z); }, false},
        HandleCall{"GkInnerGetOrientation", [](int32_t h) { return GkInnerGetOrientation(h, s16); }, false},
        HandleCall{"GkInnerSetSequenceNo", [](int32_t h) { return GkInnerSetSequenceNo(h, 0); }, false},
        HandleCall{"GkCutAwyOuterSetFaceHeight", [](int32_t h) { return GkCutAwyOuterSetFaceHeight(h, 0, 1, 2); },
                   false},
        HandleCall{"GkVTrayOuterSetFaceWidth", [](int32_t h) { return GkVTrayOuterSetFaceWidth(h, 1, 1, 2, 3, 4, 5); },
                   false},
        HandleCall{"GkSetDouble", [](int32_t h) { return GkSetDouble(h, prop::kLength, 1); }, false},
        HandleCall{"GkGetDouble", [](int32_t h) { return GkGetDouble(h, prop::kLength, d); }, false},
        HandleCall{"GkSetLong", [](int32_t h) { return GkSetLong(h, prop::kWrapKind, 1); }, false},
        HandleCall{"GkGetLong", [](int32_t h) { return GkGetLong(h, prop::kWrapKind, l32); }, false},
        HandleCall{"GkSetDWord", [](int32_t h) { return GkSetDWord(h, prop::kFaceColour0, 1); }, false},
        HandleCall{"GkGetDWord", [](int32_t h) { return GkGetDWord(h, prop::kFaceColour0, u32); }, false},
        HandleCall{"GkSetWord", [](int32_t h) { return GkSetWord(h, prop::kPalletStyle, 1); }, false},
        HandleCall{"GkGetWord", [](int32_t h) { return GkGetWord(h, prop::kPalletStyle, u16); }, false},
        HandleCall{"GkSetShort", [](int32_t h) { return GkSetShort(h, prop::kLevel, 1); }, false},
        HandleCall{"GkSetString", [](int32_t h) { return GkSetString(h, prop::kName, "x"); }, false},
        HandleCall{"GkGetString", [](int32_t h) { return GkGetString(h, prop::kName, str); }, false},
        HandleCall{"GkLoadNewContext", [](int32_t h) { return GkLoadNewContext(h); }, true},
        HandleCall{"GkContextSetFocusOuter", [](int32_t h) { return GkContextSetFocusOuter(h, h); }, false},
        HandleCall{"GkContextSetCoordOuter", [](int32_t h) { return GkContextSetCoordOuter(h, h); }, false},
        HandleCall{"GkLoadDraw", [](int32_t h) { return GkLoadDraw(h, h, nullptr, 0); }, false},
        HandleCall{"GkLoadDeleteContext", [](int32_t h) { return GkLoadDeleteContext(h); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GkBadHandleOut, GettersLeaveZeroOrEmptyOnFailure) {
    double dv = 5;
    int32_t lv = 5;
    uint32_t uv = 5;
    uint16_t wv = 5;
    int16_t ov = 5;
    std::string sv = "left over";
    int32_t px = 1, py = 2, pz = 3;
    GkGetDouble(0, prop::kLength, dv);
    GkGetLong(0, prop::kLevel, lv);
    GkGetDWord(0, prop::kPalletColour, uv);
    GkGetWord(0, prop::kPalletStyle, wv);
    GkInnerGetOrientation(0, ov);
    EXPECT_EQ(GkGetString(0, prop::kName, sv), -1);
    GkInnerGetPos(0, px, py, pz);
    EXPECT_EQ(dv, 0);
    EXPECT_EQ(lv, 0);
    EXPECT_EQ(uv, 0u);
    EXPECT_EQ(wv, 0);
    EXPECT_EQ(ov, 0);
    EXPECT_EQ(sv, "");
    EXPECT_EQ(px + py + pz, 0);
}

// ---- Typed properties ------------------------------------------------------------------------------------------

// The integer kinds share one store: what one setter writes, every integer getter reads at its own width.
struct IntCase {
    const char* name;
    std::function<void(int32_t)> set;
    int32_t as_long;
    uint32_t as_dword;
    uint16_t as_word;
};

class GkIntegerStore : public ::testing::TestWithParam<IntCase> {};

TEST_P(GkIntegerStore, EveryGetterReadsWhatAnySetterWrote) {
    Scratch s;
    const int32_t o = GkLoadNewBoxOuter(s.load);
    GetParam().set(o);
    int32_t lv = 0;
    uint32_t uv = 0;
    uint16_t wv = 0;
    EXPECT_EQ(GkGetLong(o, prop::kLevel, lv), kGkOk);
    EXPECT_EQ(GkGetDWord(o, prop::kLevel, uv), kGkOk);
    EXPECT_EQ(GkGetWord(o, prop::kLevel, wv), kGkOk);
    EXPECT_EQ(lv, GetParam().as_long);
    EXPECT_EQ(uv, GetParam().as_dword);
    EXPECT_EQ(wv, GetParam().as_word);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GkIntegerStore,
    ::testing::Values(
        IntCase{"Short50", [](int32_t o) { GkSetShort(o, prop::kLevel, 50); }, 50, 50u, 50},
        IntCase{"ShortMinus1", [](int32_t o) { GkSetShort(o, prop::kLevel, -1); }, -1, 0xFFFFFFFFu, 65535},
        IntCase{"Word65535", [](int32_t o) { GkSetWord(o, prop::kLevel, 65535); }, 65535, 65535u, 65535},
        IntCase{"Long70000", [](int32_t o) { GkSetLong(o, prop::kLevel, 70000); }, 70000, 70000u, 4464},
        IntCase{"DWordWhite", [](int32_t o) { GkSetDWord(o, prop::kLevel, 16777215u); }, 16777215, 16777215u, 65535},
        IntCase{"DWordTop", [](int32_t o) { GkSetDWord(o, prop::kLevel, 0xFFFFFFFFu); }, -1, 0xFFFFFFFFu, 65535},
        IntCase{"LastWriteWins",
                [](int32_t o) {
                    GkSetWord(o, prop::kLevel, 7);
                    GkSetShort(o, prop::kLevel, 9);
                },
                9, 9u, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GkProperties, UnsetReadsZeroOrEmptyAndTypesAreSeparate) {
    Scratch s;
    const int32_t o = GkLoadNewBoxOuter(s.load);
    double dv = 1;
    std::string sv = "x";
    uint16_t wv = 1;
    EXPECT_EQ(GkGetDouble(o, prop::kWeight, dv), kGkOk);
    EXPECT_EQ(dv, 0);
    EXPECT_EQ(GkGetString(o, prop::kWeight, sv), 0);
    EXPECT_EQ(sv, "");
    // The weight as a double and as a text (the slave pallet writes the text) live side by side.
    GkSetDouble(o, prop::kWeight, 25.5);
    GkSetString(o, prop::kWeight, "25,5");
    EXPECT_EQ(GkGetWord(o, prop::kWeight, wv), kGkOk);
    EXPECT_EQ(wv, 0);
    GkGetDouble(o, prop::kWeight, dv);
    EXPECT_EQ(dv, 25.5);
    EXPECT_EQ(GkGetString(o, prop::kWeight, sv), 4);
    EXPECT_EQ(sv, "25,5");
}

TEST(GkProperties, EveryObjectKindCarriesProperties) {
    Scratch s;
    const int32_t a = GkLoadNewBoxOuter(s.load), b = GkLoadNewBoxOuter(s.load);
    const int32_t in = GkOuterNewInner(a, 0, 0, 0, 0, b);
    const int32_t ctx = GkLoadNewContext(s.load);
    for (int32_t h : {s.file, s.load, a, in, ctx}) {
        EXPECT_EQ(GkSetWord(h, prop::kLoadUnits, 1), kGkOk);
        uint16_t w = 0;
        GkGetWord(h, prop::kLoadUnits, w);
        EXPECT_EQ(w, 1);
        EXPECT_EQ(GkSetString(h, prop::kName, "caf\xe9"), kGkOk);
        std::string t;
        EXPECT_EQ(GkGetString(h, prop::kName, t), 4);
        EXPECT_EQ(t, "caf\xe9");
    }
}

// ---- Finds -----------------------------------------------------------------------------------------------------

struct FindCase {
    const char* name;
    std::function<int32_t(int32_t load)> find;
    int expected;  // index of the outer found in the fixture below, -1 for none
};

class GkFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(GkFind, FindsTheFirstMatchOrNothing) {
    Scratch s;
    // 0: name "EUR.pa4", 5005 "dvPalletBase1", level 50 (Short)
    // 1: 5005 "dvPalletBase1" level 100; 2: 5005 "dvPalletBase2" level 50 written as Word;
    // 3: name "EUR.pa4" too, 5005 "dvBaleKDF1", no level
    int32_t o[4];
    o[0] = Box(s.load, "dvPalletBase1", 50);
    GkSetString(o[0], prop::kName, "EUR.pa4");
    o[1] = Box(s.load, "dvPalletBase1", 100);
    o[2] = Box(s.load, "dvPalletBase2");
    GkSetWord(o[2], prop::kLevel, 50);
    o[3] = Box(s.load, "dvBaleKDF1");
    GkSetString(o[3], prop::kName, "EUR.pa4");
    const int32_t found = GetParam().find(s.load);
    EXPECT_EQ(found, GetParam().expected < 0 ? 0 : o[GetParam().expected]);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GkFind,
    ::testing::Values(
        FindCase{"NameHitFirst", [](int32_t l) { return GkLoadFindOuterByName(l, "EUR.pa4"); }, 0},
        FindCase{"NameMiss", [](int32_t l) { return GkLoadFindOuterByName(l, "eur.pa4"); }, -1},
        FindCase{"NameIsProperty0Only", [](int32_t l) { return GkLoadFindOuterByName(l, "dvBaleKDF1"); }, -1},
        FindCase{"StringHit", [](int32_t l) { return GkLoadFindOuterByString(l, "dvBaleKDF1", prop::kOuterName); }, 3},
        FindCase{"StringOtherIdMiss", [](int32_t l) { return GkLoadFindOuterByString(l, "dvBaleKDF1", prop::kName); },
                 -1},
        FindCase{"StringMiss", [](int32_t l) { return GkLoadFindOuterByString(l, "dvBaleKDF2", prop::kOuterName); },
                 -1},
        FindCase{"LevelHit",
                 [](int32_t l) { return GkLoadFindOuterByStringLevel(l, "dvPalletBase1", 50, prop::kOuterName); }, 0},
        FindCase{"LevelPicksTheRightOne",
                 [](int32_t l) { return GkLoadFindOuterByStringLevel(l, "dvPalletBase1", 100, prop::kOuterName); }, 1},
        FindCase{"LevelWrittenAsWord",
                 [](int32_t l) { return GkLoadFindOuterByStringLevel(l, "dvPalletBase2", 50, prop::kOuterName); }, 2},
        FindCase{"LevelMiss",
                 [](int32_t l) { return GkLoadFindOuterByStringLevel(l, "dvPalletBase2", 300, prop::kOuterName); }, -1},
        FindCase{"NoLevelMiss",
                 [](int32_t l) { return GkLoadFindOuterByStringLevel(l, "dvBaleKDF1", 0, prop::kOuterName); }, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GkFindScope, FindsLookOnlyInTheirLoadAndForgetDeletedOuters) {
    Scratch s;
    const int32_t other = GkFileNewLoad(s.file);
    const int32_t o = Box(other, "dvShellSpace");
    EXPECT_EQ(GkLoadFindOuterByString(s.load, "dvShellSpace", prop::kOuterName), 0);
    EXPECT_EQ(GkLoadFindOuterByString(other, "dvShellSpace", prop::kOuterName), o);
    GkLoadDeleteOuter(o);
    EXPECT_EQ(GkLoadFindOuterByString(other, "dvShellSpace", prop::kOuterName), 0);
}

// ---- Deletes and sequence numbers ------------------------------------------------------------------------------

TEST(GkDelete, DeletingAnOuterRemovesTheInnersThatPlaceIt) {
    Scratch s;
    const int32_t board = GkLoadNewBoxOuter(s.load), block = GkLoadNewBoxOuter(s.load);
    const int32_t base = GkLoadNewBoxOuter(s.load), other = GkLoadNewBoxOuter(s.load);
    const int32_t i0 = GkOuterNewInner(base, 0, 0, 0, 0, board);
    const int32_t i1 = GkOuterNewInner(base, 0, 0, 22, 16, block);
    const int32_t i2 = GkOuterNewInner(base, 0, 0, 122, 1, board);
    const int32_t j0 = GkOuterNewInner(other, 5, 5, 5, 0, board);
    ASSERT_EQ(GkLoadDeleteOuter(board), kGkOk);
    EXPECT_EQ(GkOuterGetNumInners(base), 1);
    EXPECT_EQ(GkOuterGetNumInners(other), 0);
    for (int32_t gone : {i0, i2, j0}) EXPECT_EQ(GkInnerGetOuter(gone), 0);
    EXPECT_EQ(GkInnerGetOuter(i1), block);
    // The remaining inner keeps its sequence number 1.
    EXPECT_EQ(GkOuterGetInnerBySequence(base, 1), i1);
    EXPECT_EQ(GkOuterGetInnerBySequence(base, 0), 0);
    // Deleting the base takes its own inners but not the outers they place.
    ASSERT_EQ(GkLoadDeleteOuter(base), kGkOk);
    EXPECT_EQ(GkInnerGetOuter(i1), 0);
    EXPECT_NE(GkGetDouble(base, prop::kLength, d), kGkOk);
    EXPECT_EQ(GkSetDouble(block, prop::kLength, 1), kGkOk);
    EXPECT_NE(GkLoadDeleteOuter(base), kGkOk);
}

TEST(GkSequence, CreationOrderExplicitNumbersAndNoRenumbering) {
    Scratch s;
    const int32_t o = GkLoadNewBoxOuter(s.load), p = GkLoadNewBoxOuter(s.load);
    int32_t in[4];
    for (int i = 0; i < 4; ++i) in[i] = GkOuterNewInner(o, 100 * i, 0, 0, 0, p);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GkOuterGetInnerBySequence(o, i), in[i]);
    EXPECT_EQ(GkOuterGetInnerBySequence(o, 4), 0);
    EXPECT_EQ(GkOuterGetInnerBySequence(o, -1), 0);
    // Deleting by sequence number 0 to n - 1 in turn (as the bale removal does) removes every inner, because the
    // numbers of the others stay put.
    const int n = GkOuterGetNumInners(o);
    for (int i = 0; i < n; ++i) EXPECT_EQ(GkOuterDeleteInner(GkOuterGetInnerBySequence(o, i)), kGkOk);
    EXPECT_EQ(GkOuterGetNumInners(o), 0);
    // A new inner never takes a number that a live inner had by default; explicit numbers are kept.
    const int32_t a = GkOuterNewInner(o, 0, 0, 0, 0, p);
    const int32_t b = GkOuterNewInner(o, 0, 0, 0, 0, p);
    EXPECT_EQ(GkOuterGetInnerBySequence(o, 4), a);
    EXPECT_EQ(GkInnerSetSequenceNo(a, 1), kGkOk);
    EXPECT_EQ(GkInnerSetSequenceNo(b, 0), kGkOk);
    EXPECT_EQ(GkOuterGetInnerBySequence(o, 0), b);
    EXPECT_EQ(GkOuterGetInnerBySequence(o, 1), a);
    EXPECT_EQ(GkInnerSetSequenceNo(b, -1), kGkBadArgument);
}

TEST(GkInner, PositionOrientationAndRefusals) {
    Scratch s;
    const int32_t o = GkLoadNewBoxOuter(s.load), p = GkLoadNewBoxOuter(s.load);
    const int32_t in = GkOuterNewInner(o, 5000, -4000, 1200, 23, p);
    int32_t px = 0, py = 0, pz = 0;
    int16_t ori = 0;
    EXPECT_EQ(GkInnerGetPos(in, px, py, pz), kGkOk);
    EXPECT_EQ(GkInnerGetOrientation(in, ori), kGkOk);
    EXPECT_EQ(px, 5000);
    EXPECT_EQ(py, -4000);
    EXPECT_EQ(pz, 1200);
    EXPECT_EQ(ori, 23);
    EXPECT_EQ(GkOuterNewInner(o, 0, 0, 0, 24, p), 0);  // no such orientation
    EXPECT_EQ(GkOuterNewInner(o, 0, 0, 0, -1, p), 0);
    EXPECT_EQ(GkOuterNewInner(o, 0, 0, 0, 0, o), 0);  // an outer cannot hold itself
    // Nor an outer that holds it, however deep (o holds p, p holds q): a ring of two or of three.
    const int32_t q = GkLoadNewBoxOuter(s.load);
    ASSERT_NE(GkOuterNewInner(p, 0, 0, 0, 0, q), 0);
    EXPECT_EQ(GkOuterNewInner(p, 0, 0, 0, 0, o), 0);
    EXPECT_EQ(GkOuterNewInner(q, 0, 0, 0, 0, o), 0);
    EXPECT_NE(GkOuterNewInner(o, 0, 0, 0, 0, q), 0);  // q placed on a second path is no ring
    const int32_t elsewhere = GkLoadNewBoxOuter(GkFileNewLoad(s.file));
    EXPECT_EQ(GkOuterNewInner(o, 0, 0, 0, 0, elsewhere), 0);  // nor an outer of another load
    EXPECT_EQ(GkOuterGetNumInners(o), 2);
    EXPECT_EQ(GkOuterGetNumInners(q), 0);
}

// ---- Face shapes, image wrap, contexts -------------------------------------------------------------------------

TEST(GkFaces, ShapedOutersTakeFaceValuesBoxesDoNot) {
    Scratch s;
    const int32_t v = GkLoadNewVTrayOuter(s.load), c = GkLoadNewCutAwyOuter(s.load), b = GkLoadNewBoxOuter(s.load);
    EXPECT_EQ(GkVTrayOuterSetFaceHeight(v, 1, 1, 2, 3, 4, 5, 6), kGkOk);
    EXPECT_EQ(GkVTrayOuterSetFaceWidth(v, 4, 1, 2, 3, 4, 5), kGkOk);
    EXPECT_EQ(GkCutAwyOuterSetFaceHeight(c, 0, 0, 40), kGkOk);
    EXPECT_EQ(GkCutAwyOuterSetFaceWidth(c, 5, 0, 0), kGkOk);
    // A kind 9 file of another type builds a cut-away outer and still hands it V-tray values.
    EXPECT_EQ(GkVTrayOuterSetFaceHeight(c, 2, 1, 2, 3, 4, 5, 6), kGkOk);
    EXPECT_EQ(GkCutAwyOuterSetFaceHeight(v, 6, 1, 2), kGkBadArgument);
    EXPECT_EQ(GkCutAwyOuterSetFaceHeight(v, -1, 1, 2), kGkBadArgument);
    EXPECT_EQ(GkCutAwyOuterSetFaceHeight(b, 1, 1, 2), kGkBadArgument);
}

TEST(GkFaces, ImageWrapIsReadBackAsProperty3237) {
    Scratch s;
    const int32_t o = GkLoadNewBoxOuter(s.load);
    EXPECT_EQ(GkOuterSetImageWrap(o, "crate.bmp", 2), kGkOk);
    std::string t;
    EXPECT_EQ(GkGetString(o, prop::kImageWrap, t), 9);
    EXPECT_EQ(t, "crate.bmp");
}

TEST(GkContext, AimsOnlyAtOutersOfItsLoad) {
    Scratch s;
    const int32_t o = GkLoadNewBoxOuter(s.load);
    const int32_t ctx = GkLoadNewContext(s.load);
    EXPECT_EQ(GkContextSetFocusOuter(ctx, o), kGkOk);
    EXPECT_EQ(GkContextSetCoordOuter(ctx, o), kGkOk);
    EXPECT_NE(GkContextSetFocusOuter(ctx, GkLoadNewBoxOuter(GkFileNewLoad(s.file))), kGkOk);
    EXPECT_EQ(GkSetShort(ctx, prop::kRenderMode, 1), kGkOk);
    EXPECT_EQ(GkLoadDeleteContext(ctx), kGkOk);
    EXPECT_NE(GkLoadDeleteContext(ctx), kGkOk);
}

TEST(GkFile, LoadsByIndexAndDeleteTakesEverything) {
    const int32_t f = GkNewFile();
    const int32_t l0 = GkFileNewLoad(f), l1 = GkFileNewLoad(f);
    EXPECT_EQ(GkFileGetLoad(f, 0), l0);
    EXPECT_EQ(GkFileGetLoad(f, 1), l1);
    EXPECT_EQ(GkFileGetLoad(f, 2), 0);
    const int32_t o = GkLoadNewBoxOuter(l1);
    EXPECT_EQ(GkDeleteFile(f), kGkOk);
    EXPECT_EQ(GkOuterGetNumInners(o), 0);
    EXPECT_NE(GkSetDouble(o, prop::kLength, 1), kGkOk);
    EXPECT_EQ(GkLoadNewBoxOuter(l0), 0);
    // Handles are never reused.
    EXPECT_NE(GkNewFile(), f);
}

// ---- Trace -----------------------------------------------------------------------------------------------------

TEST(GkTrace, RecordsCallsWithArgumentsInOrderOnlyWhileOn) {
    Scratch s;
    GkLoadNewBoxOuter(s.load);  // not recorded
    GkTraceStart();
    const int32_t o = GkLoadFindOuterByStringLevel(s.load, "dvPalletBase1", 50, prop::kOuterName);
    const int32_t b = GkLoadNewBoxOuter(s.load);
    GkSetString(b, prop::kOuterName, "dvPalletBase1");
    GkSetShort(b, prop::kLevel, 50);
    GkSetDouble(b, prop::kLength, 1219.2);
    GkTraceStop();
    GkSetDouble(b, prop::kWidth, 1);  // not recorded
    const auto calls = GkTraceTake();
    const std::string L = std::to_string(s.load), B = std::to_string(b);
    EXPECT_EQ(o, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "GkLoadFindOuterByStringLevel(" + L + ", \"dvPalletBase1\", 50, 5005)",
                         "GkLoadNewBoxOuter(" + L + ")",
                         "GkSetString(" + B + ", 5005, \"dvPalletBase1\")",
                         "GkSetShort(" + B + ", 450, 50)",
                         "GkSetDouble(" + B + ", 1001, 1219.2)",
                     }));
    EXPECT_TRUE(GkTraceTake().empty());
}

TEST(GkTrace, AScopedTraceRecordsWithinItsScopeAndLeavesNothingBehind) {
    Scratch s;
    const std::string L = std::to_string(s.load);
    {
        ScopedTrace trace;
        GkLoadNewBoxOuter(s.load);
        EXPECT_EQ(trace.Stop(), std::vector<std::string>{"GkLoadNewBoxOuter(" + L + ")"});
        GkLoadNewBoxOuter(s.load);  // stopped: not recorded
    }
    {
        ScopedTrace trace;
        GkLoadNewBoxOuter(s.load);  // never taken: dropped at the end of the scope
    }
    EXPECT_FALSE(GkTraceIsOn());
    EXPECT_TRUE(GkTraceTake().empty());
}
