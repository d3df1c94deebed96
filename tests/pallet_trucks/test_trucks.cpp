// The truck base (CreateTruckBase) and the truck's shell space (CreateTruck): sizes in metric and inch programs, the
// calls in order, the look carried over when an outer is rebuilt, and the failures.
#include "trucks_support.hpp"

#include "dovo/win/error.hpp"

namespace dovo::pallet {
namespace {

using namespace dovo::gk;
using namespace test;
using dovo::win::SuiteError;

// An inch truck 44 ft long: what a truck file in inches lists (528 x 102 in, load space 110 in high).
PalletEntry InchTruck() { return Entry(6, "TRUCK44E.pa4", "E", 528, 102, 1, 52910, 110, "Trailer 44 ft"); }

// ---- CreateTruckBase: sizes ----

struct BaseCase {
    const char* what;
    int16_t units;  // program units
    double module_scale;
    int truck;         // 0 "123", 1 the sample truck, 2 the inch truck
    double dims[3];    // dODimX, dODimY, dMaxHgt
    double kernel[3];  // 1001, 1002, 1003
    double record[3];  // 1004, 1005, 1006 (-1: not written)
    int style;         // 5397 (-1: not written)
};

const BaseCase kBaseCases[] = {
    {"sample truck, metric program", 0, 1, 1, {0, 0, 0}, {13600, 2480, 2700}, {13600, 2480, 2700}, 1},
    {"sample truck, inch program: records in inches, kernel still in mm",
     1,
     1,
     1,
     {0, 0, 0},
     {13600, 2480, 2700},
     {535.43307086614175, 97.637795275590548, 106.29921259842519},
     1},
    {"sample truck, kernel scale 1000", 0, 1000, 1, {0, 0, 0}, {13600000, 2480000, 2700000}, {13600, 2480, 2700}, 1},
    {"inch truck, metric program: records in mm",
     0,
     1,
     2,
     {0, 0, 0},
     {13411.2, 2590.8, 2794},
     {13411.2, 2590.8, 2794},
     1},
    {"inch truck, inch program", 1, 1, 2, {0, 0, 0}, {13411.2, 2590.8, 2794}, {528, 102, 110}, 1},
    {"123 with no sizes, metric", 0, 1, 0, {0, 0, 0}, {480, 92, 102}, {-1, -1, -1}, -1},
    {"123 with no sizes, inch program", 1, 1, 0, {0, 0, 0}, {12192, 2336.8, 2590.8}, {-1, -1, -1}, -1},
    {"123 with the caller's sizes", 0, 1, 0, {500, 100, 110}, {500, 100, 110}, {-1, -1, -1}, -1},
};

class TruckBaseSizes : public TruckTest, public ::testing::WithParamInterface<BaseCase> {};

TEST_P(TruckBaseSizes, KernelAndRecordSizesAndStyle) {
    const BaseCase& c = GetParam();
    Module().ProgramUnits = c.units;
    Module().ModuleScale = c.module_scale;
    TruckListOf({Header("TRUCK136.pa4"), InchTruck()});
    dvPA4 pa4;
    pa4.SetIsTruck(true);
    pa4.SetPalletIndex(static_cast<int16_t>(c.truck));
    pa4.SetPalletNo(2);
    pa4.SetODimX(c.dims[0]);
    pa4.SetODimY(c.dims[1]);
    pa4.SetMaxHgt(c.dims[2]);
    pa4.SetWeight(30000);
    StartTrace();
    const int32_t h = pa4.CreateTruckBase();
    const auto trace = Named(StopTrace(), {{h, "H"}});

    ASSERT_TRUE(Alive(h));
    EXPECT_EQ(S(h, prop::kOuterName), "dvPalletBase2");
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(D(h, prop::kLength + i), c.kernel[i], 1e-3 * std::max(1.0, c.kernel[i] / 1000)) << i;
        const auto record_writes = Only(trace, {"GkSetDouble(H, " + std::to_string(prop::kRecordLength + i) + ","});
        if (c.record[i] < 0)
            EXPECT_TRUE(record_writes.empty()) << i;
        else
            EXPECT_NEAR(D(h, prop::kRecordLength + i), c.record[i], 1e-3) << i;
    }
    const auto style_writes = Only(trace, {"GkSetWord(H, 5397,"});
    if (c.style < 0)
        EXPECT_TRUE(style_writes.empty());
    else
        EXPECT_EQ(style_writes, std::vector<std::string>{"GkSetWord(H, 5397, " + std::to_string(c.style) + ")"});
    EXPECT_EQ(D(h, prop::kWeight), 30000);
}

INSTANTIATE_TEST_SUITE_P(Cases, TruckBaseSizes, ::testing::ValuesIn(kBaseCases),
                         [](const ::testing::TestParamInfo<BaseCase>& info) { return CaseName(info.param.what); });

TEST_F(TruckTest, TruckBaseOfTheSampleTruckMakesItsCallsInOrder) {
    TruckListOf({Header("TRUCK136.pa4")});
    dvPA4 pa4;
    pa4.SetIsTruck(true);
    pa4.SetPalletIndex(1);
    pa4.SetPalletNo(1);
    pa4.SetWeight(24000);
    StartTrace();
    const int32_t h = pa4.CreateTruckBase();
    const auto trace = Named(StopTrace(), {{Load(), "L"}, {h, "H"}});
    std::vector<std::string> expected = {
        "GkLoadFindOuterByStringLevel(L, \"dvPalletBase1\", 50, 5005)",
        "GkLoadNewBoxOuter(L)",
        "GkSetString(H, 5005, \"dvPalletBase1\")",
        "GkSetShort(H, 450, 50)",
        "GkSetWord(H, 3240, 1)",
    };
    for (int p = prop::kFaceColour0; p <= prop::kFaceSecond0 + 5; ++p)
        expected.push_back("GkSetDWord(H, " + std::to_string(p) + ", 65535)");
    const std::vector<std::string> rest = {
        "GkSetString(H, 0, \"TRUCK136.pa4\")",
        "GkSetDouble(H, 1004, 13600)",
        "GkGetDouble(H, 9023)",
        "GkSetDouble(H, 1001, 13600)",
        "GkSetDouble(H, 1005, 2480)",
        "GkGetDouble(H, 9024)",
        "GkSetDouble(H, 1002, 2480)",
        "GkSetDouble(H, 1006, 2700)",
        "GkSetDouble(H, 1003, 2700)",
        "GkSetWord(H, 5397, 1)",
        "GkSetDouble(H, 3222, 24000)",
        "GkGetLong(H, 2382)",
        "GkSetShort(H, 1063, 0)",
        "GkSetShort(H, 1064, 0)",
        "GkSetShort(H, 1065, 0)",
        "GkSetShort(H, 1066, 1)",
        "GkSetShort(H, 1067, 1)",
        "GkSetShort(H, 1068, 1)",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(trace, expected);
}

TEST_F(TruckTest, TruckBaseReplacesARealPalletByItsStyleAndBuildsAYellowBox) {
    // A kind 8 base (a container holding a kernel pallet and a bin) under the same outer name.
    PalletListOf({Header("BINBASE.pa4")});
    TruckListOf({Header("TRUCK136.pa4")});
    dvPA4 pa4;
    pa4.SetPalletIndex(1);
    pa4.SetPalletNo(1);
    const int32_t pallet = pa4.CreatePallet();
    ASSERT_EQ(W(pallet, prop::kPalletStyle), prop::kStyleBin);
    std::vector<int32_t> parts = InnerOuters(pallet);
    for (int32_t o : InnerOuters(parts.at(0))) parts.push_back(o);  // the boards of the kernel pallet
    ASSERT_GT(parts.size(), 2u);

    pa4.SetIsTruck(true);
    const int32_t h = pa4.CreateTruckBase();
    EXPECT_FALSE(Alive(pallet));
    for (int32_t o : parts) EXPECT_FALSE(Alive(o)) << o;
    EXPECT_EQ(Tree(h), "dvPalletBase1|TRUCK136.pa4|1");
    for (int p = prop::kFaceColour0; p <= prop::kFaceSecond0 + 5; ++p) EXPECT_EQ(DW(h, p), colour::kYellow) << p;
    EXPECT_EQ(GkLoadFindOuterByStringLevel(Load(), "dvPalletBase1", 50, prop::kOuterName), h);
}

// A named box without inners under the outer name: its look decides the new box's look.
struct LookCase {
    const char* what;
    const char* old_name;   // property 0 of the old box
    const char* image;      // its image wrap ("" none)
    int32_t wrap;           // 2382
    int32_t face0;          // its face 0 colour (faces 1-5 get 100 + face)
    bool deleted_by_style;  // "No Name", "0", "": the pseudo pallet goes, the new box is yellow
    int32_t expected_all;   // colour of all twelve faces, or -1 when the old faces come back
};

const LookCase kLookCases[] = {
    {"same entry with an image wrap: the look comes back", "TRUCK136.pa4", "trailer.bmp", 4, 255, false, -1},
    {"same entry, blanks around the names", "  TRUCK136.pa4 ", "trailer.bmp", 4, 255, false, -1},
    {"same entry without a wrap: face 0's colour everywhere", "TRUCK136.pa4", "", 4, 255, false, 255},
    {"another entry with a wrap: face 0's colour everywhere", "EURO1208.pa4", "trailer.bmp", 4, 255, false, 255},
    {"no face colour: yellow", "EURO1208.pa4", "", 0, 0, false, colour::kYellow},
    {"pseudo pallet No Name", "No Name", "trailer.bmp", 4, 255, true, colour::kYellow},
    {"pseudo pallet 0", "0", "trailer.bmp", 4, 255, true, colour::kYellow},
    {"no name", "  ", "trailer.bmp", 4, 255, true, colour::kYellow},
};

class TruckBaseLook : public TruckTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(TruckBaseLook, RebuiltBoxKeepsOrDropsTheOldLook) {
    const LookCase& c = GetParam();
    TruckListOf({Header("TRUCK136.pa4")});
    const int32_t old = GkLoadNewBoxOuter(Load());
    GkSetString(old, prop::kOuterName, "dvPalletBase1");
    GkSetShort(old, prop::kLevel, 50);
    GkSetString(old, prop::kName, c.old_name);
    GkSetLong(old, prop::kWrapKind, c.wrap);
    if (*c.image) GkOuterSetImageWrap(old, c.image, 2);
    GkSetDWord(old, prop::kFaceColour0, static_cast<uint32_t>(c.face0));
    for (int f = 1; f < 6; ++f) GkSetDWord(old, prop::kFaceColour0 + f, static_cast<uint32_t>(c.face0 ? 100 + f : 0));

    dvPA4 pa4;
    pa4.SetIsTruck(true);
    pa4.SetPalletIndex(1);
    pa4.SetPalletNo(1);
    StartTrace();
    const int32_t h = pa4.CreateTruckBase();
    const auto trace = Named(StopTrace(), {{Load(), "L"}, {old, "OLD"}, {h, "H"}});

    EXPECT_FALSE(Alive(old));
    EXPECT_EQ(Tree(h), "dvPalletBase1|TRUCK136.pa4|1");
    // The pseudo pallets go by their style; a named box is read for its look first.
    EXPECT_EQ(!Only(trace, {"GkGetWord(OLD, 5397)"}).empty(), c.deleted_by_style);
    EXPECT_EQ(!Only(trace, {"GkGetLong(OLD, 2382)"}).empty(), !c.deleted_by_style);
    if (c.expected_all < 0) {
        EXPECT_EQ(S(h, prop::kImageWrap), c.image);
        EXPECT_EQ(I(h, prop::kWrapKind), c.wrap);
        EXPECT_EQ(DW(h, prop::kFaceColour0), c.face0);
        for (int f = 1; f < 6; ++f) EXPECT_EQ(DW(h, prop::kFaceColour0 + f), 100 + f) << f;
        for (int f = 0; f < 6; ++f) EXPECT_EQ(DW(h, prop::kFaceSecond0 + f), colour::kWhite) << f;
        // The wrap kind 4 turns the side flags on.
        EXPECT_EQ(W(h, prop::kFaceFlag0), 1);
        EXPECT_EQ(W(h, prop::kFaceFlag0 + 1), 1);
    } else {
        EXPECT_EQ(S(h, prop::kImageWrap), "");
        for (int p = prop::kFaceColour0; p <= prop::kFaceSecond0 + 5; ++p) EXPECT_EQ(DW(h, p), c.expected_all) << p;
        EXPECT_EQ(W(h, prop::kFaceFlag0), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TruckBaseLook, ::testing::ValuesIn(kLookCases),
                         [](const ::testing::TestParamInfo<LookCase>& info) { return CaseName(info.param.what); });

TEST_F(TruckTest, TruckBaseKeepingTheLookMakesItsCallsInOrder) {
    TruckListOf({Header("TRUCK136.pa4")});
    const int32_t old = GkLoadNewBoxOuter(Load());
    GkSetString(old, prop::kOuterName, "dvPalletBase");
    GkSetShort(old, prop::kLevel, 50);
    GkSetString(old, prop::kName, "TRUCK136.pa4");
    GkOuterSetImageWrap(old, "trailer.bmp", 2);
    for (int f = 0; f < 6; ++f) GkSetDWord(old, prop::kFaceColour0 + f, 10 + f);

    dvPA4 pa4;
    pa4.SetIsTruck(true);
    pa4.SetPalletIndex(1);
    StartTrace();
    const int32_t h = pa4.CreateTruckBase();
    const auto trace = Named(StopTrace(), {{Load(), "L"}, {old, "OLD"}, {h, "H"}});
    const std::vector<std::string> head(trace.begin(), trace.begin() + 24);
    const std::vector<std::string> expected = {
        "GkLoadFindOuterByStringLevel(L, \"dvPalletBase\", 50, 5005)",
        "GkGetString(OLD, 0)",
        "GkOuterGetNumInners(OLD)",
        // the look of the old box
        "GkGetDWord(OLD, 2100)",
        "GkGetDWord(OLD, 2100)",
        "GkGetDWord(OLD, 2101)",
        "GkGetDWord(OLD, 2102)",
        "GkGetDWord(OLD, 2103)",
        "GkGetDWord(OLD, 2104)",
        "GkGetDWord(OLD, 2105)",
        "GkGetLong(OLD, 2382)",
        "GkGetString(OLD, 3237)",
        "GkGetString(OLD, 0)",
        "GkOuterGetNumInners(OLD)",
        "GkLoadDeleteOuter(OLD)",
        // the new box with the look put back
        "GkLoadNewBoxOuter(L)",
        "GkSetString(H, 5005, \"dvPalletBase\")",
        "GkSetShort(H, 450, 50)",
        "GkSetWord(H, 3240, 1)",
        "GkSetLong(H, 2382, 0)",
        "GkOuterSetImageWrap(H, \"trailer.bmp\", 2)",
        "GkOuterGetNumInners(H)",
        "GkSetDWord(H, 2100, 10)",
        "GkSetDWord(H, 2101, 11)",
    };
    EXPECT_EQ(head, expected);
}

TEST_F(TruckTest, TruckBaseWithoutTruckFlagBuildsTheCurrentEntry) {
    // Without the truck flag CurPallet stays what the last build left: here the sample truck built as a pallet.
    PalletListOf({Header("TRUCK136.pa4")});
    dvPA4 pa4;
    pa4.SetPalletIndex(1);
    pa4.CreatePallet();
    const int32_t h = pa4.CreateTruckBase();
    EXPECT_EQ(Tree(h), "dvPalletBase|TRUCK136.pa4|1");
    EXPECT_EQ(D(h, prop::kLength), 13600);
}

TEST_F(TruckTest, TruckIndexOutsideTheListIsAnOutOfRangeErrorBeforeAnythingIsBuilt) {
    TruckListOf({Header("TRUCK136.pa4")});
    for (int16_t index : {int16_t(-1), int16_t(3)}) {
        dvPA4 pa4;
        pa4.SetIsTruck(true);
        pa4.SetPalletIndex(index);
        pa4.SetTruckIndex(index);
        StartTrace();
        try {
            pa4.CreateTruckBase();
            ADD_FAILURE() << "no error for truck base index " << index;
        } catch (const SuiteError& e) {
            EXPECT_EQ(e.number, dovo::win::kSubscriptOutOfRange);
        }
        try {
            pa4.CreateTruck();
            ADD_FAILURE() << "no error for truck index " << index;
        } catch (const SuiteError& e) {
            EXPECT_EQ(e.number, dovo::win::kSubscriptOutOfRange);
        }
        EXPECT_TRUE(StopTrace().empty());
    }
}

// ---- CreateTruck ----

struct ShellCase {
    const char* what;
    int16_t units;
    int truck;       // index in the truck list: 0 "123", 1 sample truck, 2 inch truck, 3 "" ; 4 "0"
    double dims[4];  // dODimX, dODimY, dODimZ, dMaxHgt
    double kernel[3];
    double record[3];  // -1: not written
};

const ShellCase kShellCases[] = {
    {"sample truck, metric", 0, 1, {13600, 2480, 2700, 0}, {13600, 2480, 2700}, {13600, 2480, 2700}},
    {"sample truck, inch program: the truck's mm stay mm",
     1,
     1,
     {535, 97, 106, 0},
     {13600, 2480, 2700},
     {535, 97, 106}},
    {"inch truck, metric program", 0, 2, {13411, 2590, 2794, 0}, {13411.2, 2590.8, 2794}, {13411, 2590, 2794}},
    {"no truck: 48 x 40 x 5.5, the height from the maximum height not the third size",
     0,
     3,
     {0, 0, 99, 0},
     {48, 40, 5.5},
     {-1, -1, -1}},
    {"no truck in an inch program", 1, 3, {0, 0, 0, 0}, {1219.2, 1016, 139.7}, {-1, -1, -1}},
    {"truck 0 with the caller's sizes", 0, 4, {1200, 800, 99, 150}, {1200, 800, 150}, {-1, -1, -1}},
    {"123 with no sizes", 0, 0, {0, 0, 0, 0}, {480, 92, 102}, {-1, -1, -1}},
};

class ShellSpaceSizes : public TruckTest, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(ShellSpaceSizes, KernelAndRecordSizes) {
    const ShellCase& c = GetParam();
    Module().ProgramUnits = c.units;
    TruckListOf({Header("TRUCK136.pa4"), InchTruck()});
    Module().TruckList.push_back(Pseudo("0"));
    dvPA4 pa4;
    pa4.SetIsTruck(true);
    pa4.SetTruckIndex(static_cast<int16_t>(c.truck));
    pa4.SetODimX(c.dims[0]);
    pa4.SetODimY(c.dims[1]);
    pa4.SetODimZ(c.dims[2]);
    pa4.SetMaxHgt(c.dims[3]);
    pa4.SetWeight(1500);
    StartTrace();
    const int32_t h = pa4.CreateTruck();
    const auto trace = Named(StopTrace(), {{h, "H"}});
    EXPECT_EQ(S(h, prop::kOuterName), "dvShellSpace");
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(D(h, prop::kLength + i), c.kernel[i], 1e-3 * std::max(1.0, c.kernel[i] / 1000)) << i;
        const auto record_writes = Only(trace, {"GkSetDouble(H, " + std::to_string(prop::kRecordLength + i) + ","});
        if (c.record[i] < 0)
            EXPECT_TRUE(record_writes.empty()) << i;
        else
            EXPECT_EQ(D(h, prop::kRecordLength + i), c.record[i]) << i;
    }
    EXPECT_EQ(D(h, prop::kShellWeight), 1500);
    EXPECT_TRUE(Only(trace, {"GkSetWord(H, 5397,", "GkSetDouble(H, 3222,"}).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ShellSpaceSizes, ::testing::ValuesIn(kShellCases),
                         [](const ::testing::TestParamInfo<ShellCase>& info) { return CaseName(info.param.what); });

TEST_F(TruckTest, ShellSpaceWithoutTruckHasExactlyTheSizesOfTheBoxWithoutPallet) {
    // 48 and 40 are whole numbers (single-precision products with the scale), 5.5 is not (a double product): in an
    // inch program the shell space and CreatePallet's box for no pallet must agree to the last bit.
    Module().ProgramUnits = kUnitsEnglish;
    PalletListOf({});
    TruckListOf({});
    dvPA4 pa4;
    pa4.SetPalletIndex(0);
    const int32_t box = pa4.CreatePallet();
    pa4.SetIsTruck(true);
    pa4.SetTruckIndex(1);  // the empty pseudo entry at the end of the truck list
    const int32_t shell = pa4.CreateTruck();
    for (int32_t p : {prop::kLength, prop::kWidth, prop::kHeight}) EXPECT_EQ(D(shell, p), D(box, p)) << p;
    EXPECT_EQ(D(shell, prop::kHeight), 5.5 * static_cast<double>(25.4f));
}

TEST_F(TruckTest, ShellSpaceOfTheSampleTruckMakesItsCallsInOrder) {
    TruckListOf({Header("TRUCK136.pa4")});
    dvPA4 pa4;
    pa4.SetIsTruck(true);
    pa4.SetTruckIndex(1);
    pa4.SetODimX(13600);
    pa4.SetODimY(2480);
    pa4.SetODimZ(2700);
    pa4.SetWeight(1500);
    StartTrace();
    const int32_t h = pa4.CreateTruck();
    const auto trace = Named(StopTrace(), {{Load(), "L"}, {h, "H"}});
    std::vector<std::string> expected = {
        "GkLoadFindOuterByString(L, \"dvShellSpace\", 5005)",
        "GkLoadNewBoxOuter(L)",
        "GkSetString(H, 5005, \"dvShellSpace\")",
        "GkSetWord(H, 3238, 1)",
        "GkSetWord(H, 3240, 1)",
    };
    for (int p = prop::kFaceColour0; p <= prop::kFaceSecond0 + 5; ++p)
        expected.push_back("GkSetDWord(H, " + std::to_string(p) + ", 65535)");
    const std::vector<std::string> rest = {
        "GkSetString(H, 0, \"TRUCK136.pa4\")",
        "GkSetDouble(H, 1001, 13600)",
        "GkSetDouble(H, 1004, 13600)",
        "GkSetDouble(H, 1002, 2480)",
        "GkSetDouble(H, 1005, 2480)",
        "GkSetDouble(H, 1003, 2700)",
        "GkSetDouble(H, 1006, 2700)",
        "GkSetDouble(H, 5224, 1500)",
        "GkGetLong(H, 2382)",
        "GkSetShort(H, 1063, 0)",
        "GkSetShort(H, 1064, 0)",
        "GkSetShort(H, 1065, 0)",
        "GkSetShort(H, 1066, 1)",
        "GkSetShort(H, 1067, 1)",
        "GkSetShort(H, 1068, 1)",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(trace, expected);
}

TEST_F(TruckTest, ShellSpaceIsScaledByTheTrucksUnitsNotByThePalletBuiltBefore) {
    // An inch pallet built first leaves an inch entry behind; the metric truck must not be multiplied by 25.4.
    PalletListOf({Header("GMA4840.pa4")});
    TruckListOf({Header("TRUCK136.pa4")});
    dvPA4 pa4;
    pa4.SetPalletIndex(1);
    pa4.CreatePallet();
    ASSERT_FLOAT_EQ(dvPA4TestAccess::fScale(pa4), 25.4f);
    pa4.SetIsTruck(true);
    pa4.SetTruckIndex(1);
    const int32_t h = pa4.CreateTruck();
    EXPECT_EQ(D(h, prop::kLength), 13600);
    EXPECT_EQ(D(h, prop::kWidth), 2480);
    EXPECT_EQ(D(h, prop::kHeight), 2700);
    // The pallet entry stays the current one.
    EXPECT_EQ(dvPA4TestAccess::CurPallet(pa4).Name, "GMA4840.pa4");
}

TEST_F(TruckTest, ShellSpaceRebuiltKeepsTheLookOfTheSameTruckAndTakesThePalletLevel) {
    TruckListOf({Header("TRUCK136.pa4")});
    dvPA4 pa4;
    pa4.SetIsTruck(true);
    pa4.SetTruckIndex(1);
    const int32_t first = pa4.CreateTruck();
    EXPECT_EQ(W(first, prop::kFlag3238), 1);
    EXPECT_EQ(W(first, prop::kLevel), 0);
    GkOuterSetImageWrap(first, "trailer.bmp", 2);
    GkSetLong(first, prop::kWrapKind, 4);
    for (int f = 0; f < 6; ++f) GkSetDWord(first, prop::kFaceColour0 + f, 20 + f);

    const int32_t second = pa4.CreateTruck();
    EXPECT_FALSE(Alive(first));
    EXPECT_EQ(GkLoadFindOuterByString(Load(), "dvShellSpace", prop::kOuterName), second);
    EXPECT_EQ(W(second, prop::kLevel), 50);
    EXPECT_EQ(S(second, prop::kImageWrap), "trailer.bmp");
    for (int f = 0; f < 6; ++f) EXPECT_EQ(DW(second, prop::kFaceColour0 + f), 20 + f) << f;
    EXPECT_EQ(W(second, prop::kFaceFlag0), 1);
    EXPECT_EQ(W(second, prop::kFaceFlag0 + 1), 1);

    // Another truck: face 0's colour on every face.
    TruckListOf({InchTruck()});
    const int32_t third = pa4.CreateTruck();
    EXPECT_EQ(S(third, prop::kImageWrap), "");
    for (int p = prop::kFaceColour0; p <= prop::kFaceSecond0 + 5; ++p) EXPECT_EQ(DW(third, p), 20) << p;
}

}  // namespace
}  // namespace dovo::pallet
