// The pallet base loaders (kind 7 bin, kinds 8 to 10 containers with bin, V-tray or cut box), the finishing step,
// the Regen family, and CreatePallet over every pallet of the sample installation.
#include "pallet_test_support.hpp"

#include <cmath>

#include "dovo/pallet_file/entry.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"
#include "samples.hpp"

namespace dovo::pallet {
namespace {

using namespace dovo::gk;
using namespace test;
using dovo::win::SuiteError;
using A = dvPA4TestAccess;

// The values written with GkSetDouble to one property of the outer named H, in order.
std::vector<std::string> Writes(const std::vector<std::string>& named, int property) {
    std::vector<std::string> out;
    const std::string prefix = "GkSetDouble(H, " + std::to_string(property) + ", ";
    for (const auto& line : named)
        if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size(), line.size() - prefix.size() - 1));
    return out;
}

std::string Measure(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return Right(buf, 10);
}

// A kind 7 file: lines 1 to 4.
std::string BinFile(const std::string& line1, const std::string& name8, int units_digit, double L, double W, double H,
                    double G, double a, double b, double c) {
    const std::string desc = "bin pallet";
    return CrLf({line1, " " + desc + std::string(25 - desc.size(), ' ') + name8,
                 MakeLine3(units_digit, L, W, H, G).Text(), " " + Measure(a) + Measure(b) + Measure(c)});
}

class Loader : public PalletTest {
protected:
    // Puts the file into the folder and its entry into the pallet list (after a filler entry).
    std::string AddPallet(const std::string& name, const std::string& bytes, const std::string& units = "") {
        const std::string path = WriteFile(name, bytes);
        PalletEntry e;
        e.Name = name;
        dovo::pallet_file::ReadPA4Header(e, folder_);
        if (!units.empty()) e.Units = units;
        auto& list = Module().PalletList;
        if (list.empty()) list.push_back(Entry(0, ""));
        list.push_back(e);
        Module().PalletCount = static_cast<int16_t>(list.size());
        return path;
    }
    int16_t IndexOf(const std::string& name) const {
        const auto& list = Module().PalletList;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].Name == name) return static_cast<int16_t>(i);
        return -1;
    }
    int32_t Create(const std::string& name, int16_t pallet_no = 1) {
        const PalletEntry& e = Module().PalletList[static_cast<std::size_t>(IndexOf(name))];
        pa4.SetODimX(e.Length);
        pa4.SetODimY(e.Width);
        pa4.SetODimZ(e.Height);
        pa4.SetWeight(e.Weight);
        pa4.SetPalletIndex(IndexOf(name));
        pa4.SetPalletNo(pallet_no);
        pa4.SetIsTruck(false);
        return pa4.CreatePallet();
    }
    dvPA4 pa4;
};

// ---- Kind 7 ----

TEST_F(Loader, PalletBinCallsInOrder) {
    const std::string path = AddPallet("bin1.pa4", BinFile("     7", "BIN1    ", 0, 1200, 800, 22, 15, 50, 100, 78));
    A::sOuterName(pa4) = "dvPalletBase1";
    uint8_t code = 1;
    StartTrace();
    const int32_t c = A::LoadPalletBin(pa4, path, code);
    const auto raw = StopTrace();
    ASSERT_NE(c, 0);
    const int32_t runner = InnerOuter(c, 0), deck = InnerOuter(c, 2);
    const auto trace = Named(raw, {{Load(), "L"}, {c, "C"}, {runner, "B"}, {deck, "A"}});
    const std::vector<std::string> expected = {
        "GkLoadNewBoxOuter(L)",
        "GkSetDWord(A, 2400, 65535)",
        "GkSetDWord(A, 2401, 65535)",
        "GkSetDouble(A, 1001, 1200)",
        "GkSetDouble(A, 1002, 800)",
        "GkSetDouble(A, 1003, 22)",
        "GkSetWord(A, 1063, 0)",
        "GkSetWord(A, 1064, 0)",
        "GkSetWord(A, 1065, 0)",
        "GkSetWord(A, 1066, 1)",
        "GkSetWord(A, 1067, 1)",
        "GkSetWord(A, 1068, 1)",
        "GkLoadNewBoxOuter(L)",
        "GkSetDWord(B, 2400, 33023)",
        "GkSetDouble(B, 1001, 1200)",
        "GkSetDouble(B, 1002, 100)",
        "GkSetDouble(B, 1003, 78)",
        "GkLoadNewBoxOuter(L)",
        "GkSetShort(C, 1069, 0)",
        "GkSetDouble(C, 1004, 1200)",
        "GkSetDouble(C, 1005, 800)",
        "GkSetDouble(C, 1006, 100)",
        "GkSetShort(C, 450, 50)",
        "GkSetString(C, 5005, \"dvPalletBase1\")",
        "GkSetString(C, 0, \"BIN1    .pa4\")",
        "GkSetString(C, 1, \"bin pallet               \")",
        "GkSetWord(C, 5397, 3)",
        "GkSetDouble(C, 3222, 15)",
        "GkSetDouble(C, 5419, 78)",
        "GkSetDouble(C, 5420, 22)",
        "GkSetDouble(C, 1001, 1200)",
        "GkSetDouble(C, 1002, 800)",
        "GkSetDouble(C, 1003, 100)",
        "GkOuterNewInner(C, 0, 50, 0, 0, B)",
        "GkOuterNewInner(C, 0, 650, 0, 0, B)",
        "GkOuterNewInner(C, 0, 0, 78, 0, A)",
        "GkOuterGetNumInners(C)",
        "GkSetShort(C, 5418, 2)",
        "GkSetWord(C, 5397, 3)",
    };
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(InnerOuter(c, 1), runner);  // both runners are one outer
    EXPECT_NE(deck, runner);
}

struct BinCase {
    const char* what;
    std::string units;  // entry letter
    int16_t program_units;
    double module_scale;
    double a;
    // expectations
    double s, f, g;
    int32_t first_runner_y;
    friend void PrintTo(const BinCase& c, std::ostream* os) { *os << c.what; }
};

class BinCases : public Loader, public ::testing::WithParamInterface<BinCase> {};

TEST_P(BinCases, ScaledSizesConvertedRecordsAndRoundedPositions) {
    const BinCase& c = GetParam();
    Module().ProgramUnits = c.program_units;
    Module().ModuleScale = c.module_scale;
    const double L = 48, W = 40, H = 1, G = 30, b = 4, cc = 3;
    const std::string path =
        AddPallet("bin.pa4", BinFile("     7", "BIN     ", c.units == "E" ? 1 : 0, L, W, H, G, c.a, b, cc), c.units);
    uint8_t code = 1;
    const int32_t h = A::LoadPalletBin(pa4, path, code);
    EXPECT_EQ(A::fScale(pa4), static_cast<float>(c.s));
    EXPECT_DOUBLE_EQ(D(h, prop::kLength), c.s * L);
    EXPECT_DOUBLE_EQ(D(h, prop::kHeight), c.s * (H + cc));
    EXPECT_DOUBLE_EQ(D(h, prop::kRecordLength), c.f * L);
    EXPECT_DOUBLE_EQ(D(h, prop::kRecordWidth), c.f * W);
    EXPECT_DOUBLE_EQ(D(h, prop::kRecordHeight), c.f * (H + cc));
    EXPECT_DOUBLE_EQ(D(h, prop::kPartHeight0), c.f * cc);
    EXPECT_DOUBLE_EQ(D(h, prop::kPartHeight1), c.f * H);
    EXPECT_DOUBLE_EQ(D(h, prop::kWeight), G * c.g);
    int32_t x = 0, y = 0, z = 0;
    GkInnerGetPos(GkOuterGetInnerBySequence(h, 0), x, y, z);
    EXPECT_EQ(y, c.first_runner_y);
    GkInnerGetPos(GkOuterGetInnerBySequence(h, 1), x, y, z);
    EXPECT_EQ(y, static_cast<int32_t>(std::nearbyint(c.s * (W - (b + c.a)))));
    GkInnerGetPos(GkOuterGetInnerBySequence(h, 2), x, y, z);
    EXPECT_EQ(z, static_cast<int32_t>(std::nearbyint(c.s * cc)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BinCases,
    ::testing::Values(BinCase{"metric entry, metric program", "M", 0, 1.0, 2, 1, 1, 1, 2},
                      BinCase{"metric entry, scale 1000", "M", 0, 1000.0, 2, 1000, 1, 1, 2000},
                      BinCase{"inch entry, metric program", "E", 0, 1.0, 2, 25.4f, 25.4, 0.453597, 51},
                      BinCase{"inch entry, metric program, scale 1000", "E", 0, 1000.0, 2, 25400, 25.4, 0.453597,
                              50800},
                      BinCase{"metric entry, English program", "M", 1, 1.0, 2, 1, 0.0393701, 2.2046, 2},
                      BinCase{"inch entry, English program", "E", 1, 1.0, 2, 25.4f, 1, 1, 51},
                      BinCase{"runner at the side", "M", 0, 1.0, 0, 1, 1, 1, 0},
                      BinCase{"half rounds to even (0.5)", "M", 0, 1.0, 0.5, 1, 1, 1, 0},
                      BinCase{"half rounds to even (1.5)", "M", 0, 1.0, 1.5, 1, 1, 1, 2}));

TEST_F(Loader, PalletBinValidityBuildsNothing) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"kind -7", BinFile("    -7", "B       ", 0, 1200, 800, 22, 15, 50, 100, 78)},
        {"kind 8", BinFile("     8", "B       ", 0, 1200, 800, 22, 15, 50, 100, 78)},
        {"kind 7.5", BinFile("   7.5", "B       ", 0, 1200, 800, 22, 15, 50, 100, 78)},
    };
    for (const Case& c : cases) {
        const std::string path = AddPallet("b.pa4", c.bytes);
        uint8_t code = 9;
        StartTrace();
        EXPECT_EQ(A::LoadPalletBin(pa4, path, code), 0) << c.what;
        EXPECT_TRUE(StopTrace().empty()) << c.what;
        EXPECT_EQ(code, 9) << c.what;
    }
    uint8_t code = 1;
    EXPECT_EQ(A::LoadPalletBin(pa4, folder_ + "missing.pa4", code), 0);
    // Three lines only: the read of line 4 fails, before anything is created.
    const std::string three = AddPallet("three.pa4", CrLf({"     7", " d", MakeLine3(0, 1, 1, 1, 1).Text()}));
    StartTrace();
    try {
        A::LoadPalletBin(pa4, three, code);
        ADD_FAILURE();
    } catch (const SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kInputPastEnd);
    }
    EXPECT_TRUE(StopTrace().empty());
}

TEST_F(Loader, NamingCodes) {
    const std::string bin = AddPallet("bin.pa4", BinFile("     7", "BIN     ", 0, 1200, 800, 22, 15, 50, 100, 78));
    Line3 l3 = MakeLine3(0, 1000, 800, 144, 30);
    l3.bin_l = "1200";
    l3.bin_w = "1000";
    l3.bin_h = "600";
    const std::string base = AddPallet("base.pa4", PlainPalletFile(-8, "base", l3, 1000, 800));
    A::sOuterName(pa4) = "dvPalletBase4";
    A::iPalletNo(pa4) = 4;
    struct Case {
        uint8_t code;
        std::string name;
        uint8_t bin_code_after;
    };
    const Case cases[] = {{1, "dvPalletBase4", 1},
                          {2, "dvPalletBaseLayer4", 2},
                          {3, "dvPalletSlave", 3},
                          {0, "", 1},
                          {5, "", 1},
                          {9, "", 1}};
    for (const Case& c : cases) {
        uint8_t code = c.code;
        const int32_t h = A::LoadPalletBin(pa4, bin, code);
        EXPECT_EQ(S(h, prop::kOuterName), c.name.empty() ? "dvPalletBase4" : c.name) << int(c.code);
        EXPECT_EQ(code, c.bin_code_after) << int(c.code);
        code = c.code;
        const int32_t y = A::LoadPalletBaseBin(pa4, base, code);
        EXPECT_EQ(S(y, prop::kOuterName), c.name) << int(c.code);
        EXPECT_EQ(code, c.code);
    }
}

TEST_F(Loader, APathOfNoListEntryOrAnEmptyListFailsBeforeAnythingIsBuilt) {
    const std::string bin = AddPallet("bin.pa4", BinFile("     7", "BIN     ", 0, 1200, 800, 22, 15, 50, 100, 78));
    const std::string other = WriteFile("other.pa4", BinFile("     7", "O       ", 0, 1200, 800, 22, 15, 50, 100, 78));
    uint8_t code = 1;
    for (int round = 0; round < 2; ++round) {
        StartTrace();
        try {
            A::LoadPalletBin(pa4, other, code);
            ADD_FAILURE();
        } catch (const SuiteError& e) {
            EXPECT_EQ(e.number, dovo::win::kSubscriptOutOfRange);
        }
        EXPECT_TRUE(StopTrace().empty());
        Module().PalletList.clear();
        Module().PalletCount = 0;
    }
}

TEST_F(Loader, ThePathIsComparedIgnoringCaseAndSeparatorsAndLeftUnchanged) {
    AddPallet("Bin.pa4", BinFile("     7", "BIN     ", 0, 1200, 800, 22, 15, 50, 100, 78));
    std::string path = dovo::win::ToUpperAscii(folder_.substr(0, 0)) + folder_ + "BIN.PA4";
    const std::string copy = path;
    std::string windows_style = folder_ + "bin.pa4";
    windows_style.replace(windows_style.rfind('/'), 1, "\\");
    uint8_t code = 1;
    EXPECT_NE(A::LoadPalletBin(pa4, path, code), 0);
    EXPECT_EQ(path, copy);
    EXPECT_NE(A::LoadPalletBin(pa4, windows_style, code), 0);
    EXPECT_EQ(A::CurPallet(pa4).Name, "Bin.pa4");
}

// ---- Kinds 8 to 10 ----

struct ContainerLayout {
    double L = 1000, W = 800, H = 144;
    std::string xs, ys;
    double oL = 1200, oW = 1000, oH = 600;
    std::string off_x, off_y;
    std::string tray;
    int units_digit = 0;
};

std::string ContainerFile(int16_t kind, const ContainerLayout& s, const std::string& sections = "",
                          int min_length = 0) {
    Line3 l3 = MakeLine3(s.units_digit, s.L, s.W, s.H, 30);
    if (!s.off_x.empty()) l3.off_x = s.off_x;
    if (!s.off_y.empty()) l3.off_y = s.off_y;
    if (!s.xs.empty()) l3.slip_x = s.xs;
    if (!s.ys.empty()) l3.slip_y = s.ys;
    char buf[3][32];
    std::snprintf(buf[0], sizeof buf[0], "%g", s.oL);
    std::snprintf(buf[1], sizeof buf[1], "%g", s.oW);
    std::snprintf(buf[2], sizeof buf[2], "%g", s.oH);
    l3.bin_l = buf[0];
    l3.bin_w = buf[1];
    l3.bin_h = std::string(buf[2]) + std::string(9, ' ');
    l3.tray = s.tray.empty() ? std::string("0") : s.tray;
    l3.min_length = min_length;
    return PlainPalletFile(kind, "container", l3, static_cast<int32_t>(s.L), static_cast<int32_t>(s.W), sections);
}

TEST_F(Loader, BinBaseCallsInOrder) {
    ContainerLayout layout;
    const std::string path = AddPallet("bin.pa4", ContainerFile(-8, layout));
    A::sOuterName(pa4) = "dvPalletBase1";
    uint8_t code = 1;
    StartTrace();
    const int32_t y = A::LoadPalletBaseBin(pa4, path, code);
    const auto raw = StopTrace();
    const int32_t p = InnerOuter(y, 0), x = InnerOuter(y, 1);
    const auto trace = Named(raw, {{Load(), "L"},
                                   {y, "Y"},
                                   {p, "P"},
                                   {x, "X"},
                                   {GkOuterGetInnerBySequence(y, 0), "I0"},
                                   {GkOuterGetInnerBySequence(y, 1), "I1"}});
    const std::vector<std::string> expected = {
        "GkLoadNewPalletOuter(L, \"" + path + "\", 0)",
        "GkSetDouble(P, 9023, 0)",
        "GkSetDouble(P, 9024, 0)",
        "GkGetDouble(P, 9023)",
        "GkGetDouble(P, 9024)",
        "GkLoadNewBoxOuter(L)",
        "GkSetDWord(X, 2400, 65535)",
        "GkSetDWord(X, 2401, 65535)",
        "GkSetDouble(X, 1001, 1200)",
        "GkSetDouble(X, 1002, 1000)",
        "GkSetDouble(X, 1003, 600)",
        "GkSetDouble(X, 1004, 1200)",
        "GkSetDouble(X, 1005, 1000)",
        "GkSetDouble(X, 1006, 600)",
        "GkSetWord(X, 1063, 0)",
        "GkSetWord(X, 1064, 0)",
        "GkSetWord(X, 1065, 0)",
        "GkSetWord(X, 1066, 1)",
        "GkSetWord(X, 1067, 1)",
        "GkSetWord(X, 1068, 1)",
        "GkLoadNewBoxOuter(L)",
        "GkSetDouble(Y, 1001, 1200)",
        "GkSetDouble(Y, 1002, 1000)",
        "GkSetDouble(Y, 1004, 1200)",
        "GkSetDouble(Y, 1005, 1000)",
        "GkSetDouble(Y, 1003, 744)",
        "GkSetDouble(Y, 1006, 744)",
        "GkSetShort(Y, 1069, 0)",
        "GkSetShort(Y, 450, 50)",
        "GkSetString(Y, 0, \"bin.pa4\")",
        "GkSetString(Y, 1, \"bin\")",
        "GkSetWord(Y, 5397, 3)",
        "GkSetDouble(Y, 3222, 30)",
        "GkSetDouble(Y, 5419, 144)",
        "GkSetDouble(Y, 5420, 600)",
        "GkSetShort(Y, 5418, 2)",
        "GkOuterNewInner(Y, 100, 100, 0, 0, P)",
        "GkInnerSetSequenceNo(I0, 0)",
        "GkOuterNewInner(Y, 0, 0, 144, 0, X)",
        "GkInnerSetSequenceNo(I1, 1)",
        "GkSetDouble(P, 9023, 0)",
        "GkSetDouble(P, 9024, 0)",
        "GkGetDouble(P, 9023)",
        "GkGetDouble(P, 9024)",
        "GkSetString(Y, 5005, \"dvPalletBase1\")",
        "GkOuterGetNumInners(Y)",
        "GkSetShort(Y, 5418, 1)",
        "GkSetWord(Y, 5397, 4)",
    };
    EXPECT_EQ(trace, expected);
    EXPECT_GT(GkOuterGetNumInners(p), 0);  // the kernel built the boards
}

struct ContainerCase {
    const char* what;
    ContainerLayout layout;
    std::string units;
    int16_t program_units;
    double module_scale;
    // expectations
    double y_length, y_width;
    std::array<int32_t, 2> pallet_pos, part_pos;
    std::optional<double> y_off_x, y_off_y;  // not written when empty
    std::array<double, 2> record;            // Y 1004, 1005
    friend void PrintTo(const ContainerCase& c, std::ostream* os) { *os << c.what; }
};

class ContainerCases : public Loader, public ::testing::WithParamInterface<ContainerCase> {};

TEST_P(ContainerCases, FootprintPositionsAndOffsets) {
    const ContainerCase& c = GetParam();
    Module().ProgramUnits = c.program_units;
    Module().ModuleScale = c.module_scale;
    const std::string path = AddPallet("bin.pa4", ContainerFile(-8, c.layout), c.units);
    uint8_t code = 1;
    StartTrace();
    const int32_t y = A::LoadPalletBaseBin(pa4, path, code);
    const auto trace = Named(StopTrace(), {{y, "H"}});
    EXPECT_DOUBLE_EQ(D(y, prop::kLength), c.y_length);
    EXPECT_DOUBLE_EQ(D(y, prop::kWidth), c.y_width);
    EXPECT_NEAR(D(y, prop::kRecordLength), c.record[0], 1e-9);
    EXPECT_NEAR(D(y, prop::kRecordWidth), c.record[1], 1e-9);
    int32_t x = 0, yy = 0, z = 0;
    GkInnerGetPos(GkOuterGetInnerBySequence(y, 0), x, yy, z);
    EXPECT_EQ((std::array<int32_t, 2>{x, yy}), c.pallet_pos);
    GkInnerGetPos(GkOuterGetInnerBySequence(y, 1), x, yy, z);
    EXPECT_EQ((std::array<int32_t, 2>{x, yy}), c.part_pos);
    const auto check = [&](int property, const std::optional<double>& value) {
        bool written = false;
        for (const auto& line : trace) written |= line.rfind("GkSetDouble(H, " + std::to_string(property), 0) == 0;
        EXPECT_EQ(written, value.has_value()) << property;
        if (value) {
            EXPECT_NEAR(D(y, property), *value, 1e-9) << property;
        }
    };
    check(prop::kOffsetX, c.y_off_x);
    check(prop::kOffsetY, c.y_off_y);
}

ContainerLayout Layout(double L, double W, double oL, double oW, std::string xs = "", std::string ys = "",
                       std::string off_x = "", std::string off_y = "", int units_digit = 0) {
    ContainerLayout s;
    s.L = L;
    s.W = W;
    s.oL = oL;
    s.oW = oW;
    s.xs = std::move(xs);
    s.ys = std::move(ys);
    s.off_x = std::move(off_x);
    s.off_y = std::move(off_y);
    s.units_digit = units_digit;
    return s;
}

INSTANTIATE_TEST_SUITE_P(Cases, ContainerCases,
                         ::testing::Values(ContainerCase{"part larger, no offsets",
                                                         Layout(1000, 800, 1200, 1000),
                                                         "M",
                                                         0,
                                                         1.0,
                                                         1200,
                                                         1000,
                                                         {100, 100},
                                                         {0, 0},
                                                         std::nullopt,
                                                         std::nullopt,
                                                         {1200, 1000}},
                                           ContainerCase{"part smaller: centred, the pallet at xs, ys",
                                                         Layout(1200, 1000, 1000, 800, "5", "   7"),
                                                         "M",
                                                         0,
                                                         1.0,
                                                         1200,
                                                         1000,
                                                         {5, 7},
                                                         {100, 100},
                                                         std::nullopt,
                                                         std::nullopt,
                                                         {1200, 1000}},
                                           ContainerCase{"pallet offset 10 along x",
                                                         Layout(1000, 800, 1000, 800, "", "", "10", "    0"),
                                                         "M",
                                                         0,
                                                         1.0,
                                                         1020,
                                                         800,
                                                         {0, 0},
                                                         {10, 0},
                                                         10.0,
                                                         std::nullopt,
                                                         {1000, 800}},
                                           ContainerCase{"offsets on both, part larger",
                                                         Layout(1000, 800, 1200, 1000, "", "", "10", "   20"),
                                                         "M",
                                                         0,
                                                         1.0,
                                                         1200,
                                                         1000,
                                                         {90, 80},
                                                         {0, 0},
                                                         0.0,
                                                         0.0,
                                                         {1200, 1000}},
                                           ContainerCase{"scale 1000",
                                                         Layout(1000, 800, 1200, 1000),
                                                         "M",
                                                         0,
                                                         1000.0,
                                                         1200000,
                                                         1000000,
                                                         {100000, 100000},
                                                         {0, 0},
                                                         std::nullopt,
                                                         std::nullopt,
                                                         {1200, 1000}},
                                           // An inch file in a metric program: the offset of 1 inch is 25.4 mm on the
                                           // pallet, 1 inch again in tL.
                                           ContainerCase{"inch file, metric program, offset",
                                                         Layout(40, 48, 40, 48, "", "", "1", "    0", 1),
                                                         "E",
                                                         0,
                                                         1.0,
                                                         42 * static_cast<double>(25.4f),
                                                         48 * static_cast<double>(25.4f),
                                                         {0, 0},
                                                         {25, 0},
                                                         25.4,
                                                         std::nullopt,
                                                         {40 * 25.4, 48 * 25.4}}));

TEST_F(Loader, LineThreeLengthsAtTheLimits) {
    struct Case {
        int16_t kind;
        int length;
        bool built;
    };
    const Case cases[] = {{-8, 106, false}, {-8, 107, true},   {-9, 116, false},
                          {-9, 117, true},  {-10, 116, false}, {-10, 117, true}};
    for (const Case& c : cases) {
        ContainerLayout layout;
        std::string bytes = ContainerFile(c.kind, layout, "", c.length);
        // Cut line 3 to the length (the fields before it stay).
        const std::size_t l2 = bytes.find("\r\n", bytes.find("\r\n") + 2) + 2;
        const std::size_t l3_end = bytes.find("\r\n", l2);
        bytes.replace(l2, l3_end - l2, bytes.substr(l2, l3_end - l2).substr(0, static_cast<std::size_t>(c.length)));
        const std::string path = AddPallet("c.pa4", bytes);
        uint8_t code = 1;
        StartTrace();
        int32_t h = 0;
        if (c.kind == -8)
            h = A::LoadPalletBaseBin(pa4, path, code);
        else if (c.kind == -9)
            h = A::LoadPalletBaseVTray(pa4, path, code);
        else
            h = A::LoadPalletBaseCutBox(pa4, path, code);
        const auto trace = StopTrace();
        EXPECT_EQ(h != 0, c.built) << c.kind << " " << c.length;
        EXPECT_EQ(trace.empty(), !c.built) << c.kind << " " << c.length;
        EXPECT_EQ(Module().LineBuffer.size(), static_cast<std::size_t>(c.length));
    }
}

TEST_F(Loader, AShortEntryNameFailsBeforeAnyOuterExists) {
    ContainerLayout layout;
    const std::string path = AddPallet("b.x", ContainerFile(-8, layout));
    uint8_t code = 1;
    StartTrace();
    try {
        A::LoadPalletBaseBin(pa4, path, code);
        ADD_FAILURE();
    } catch (const SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kInvalidArgument);
    }
    EXPECT_TRUE(StopTrace().empty());
}

// ---- Trays ----

std::string Sections(const std::string& object, const std::vector<std::pair<int, std::string>>& faces) {
    std::string s = object.empty() ? "" : "[Object]\r\n" + object;
    for (const auto& [face, body] : faces) s += "[Face" + std::to_string(face) + "]\r\n" + body;
    return s;
}

TEST_F(Loader, TheObjectTypeChoosesTheFaceOuterOfKindNine) {
    struct Case {
        const char* what;
        int16_t kind;
        std::string object;
        const char* created;
    };
    const Case cases[] = {
        {"kind 9, Type 5", -9, "Type=5\r\n", "GkLoadNewVTrayOuter(L)"},
        {"kind 9, Type 3", -9, "Type=3\r\n", "GkLoadNewCutAwyOuter(L)"},
        {"kind 9, no Type", -9, "", "GkLoadNewCutAwyOuter(L)"},
        {"kind 10, Type 5", -10, "type=5\r\n", "GkLoadNewCutAwyOuter(L)"},
    };
    for (const Case& c : cases) {
        ContainerLayout layout;
        const std::string path = AddPallet("t.pa4", ContainerFile(c.kind, layout, Sections(c.object, {})));
        uint8_t code = 1;
        StartTrace();
        c.kind == -9 ? A::LoadPalletBaseVTray(pa4, path, code) : A::LoadPalletBaseCutBox(pa4, path, code);
        const auto trace = Named(StopTrace(), {{Load(), "L"}});
        const auto created = Only(trace, {"GkLoadNewVTrayOuter", "GkLoadNewCutAwyOuter"});
        EXPECT_EQ(created, std::vector<std::string>{c.created}) << c.what;
        const auto faces = Only(trace, {"GkVTray", "GkCutAwy"});
        if (c.kind == -9) {
            // The V-tray face reader runs on either outer: faces 1 to 4, heights then widths.
            ASSERT_EQ(faces.size(), 8u) << c.what;
            EXPECT_EQ(faces[0].rfind("GkVTrayOuterSetFaceHeight(", 0), 0u);
            EXPECT_NE(faces[0].find(", 1, "), std::string::npos);
            EXPECT_NE(faces[7].find(", 4, "), std::string::npos);
        } else {
            ASSERT_EQ(faces.size(), 12u) << c.what;
        }
    }
    EXPECT_EQ(Module().LastApiResult, 0);  // the last kind 9 read found no Type
}

TEST_F(Loader, VTrayFacesAndSizes) {
    ContainerLayout layout;
    layout.oL = 1234.7;
    layout.tray = "50";
    const std::string sections =
        Sections("Type=5\r\nThickLength=20\r\n", {{0, "H0=99\r\n"},
                                                  {1, "H0=300\r\nH1=300\r\nH2=120\r\nW0=10\r\nW4=14\r\nColor=255\r\n"},
                                                  {2, "H1=40\r\n"},
                                                  {5, "H0=99\r\n"}});
    const std::string path = AddPallet("v.pa4", ContainerFile(-9, layout, sections));
    uint8_t code = 1;
    StartTrace();
    const int32_t y = A::LoadPalletBaseVTray(pa4, path, code);
    const auto raw = StopTrace();
    const int32_t o = InnerOuter(y, 1);
    const auto trace = Named(raw, {{o, "H"}});
    EXPECT_EQ(Writes(trace, prop::kLength), (std::vector<std::string>{"1234.7", "1234"}));
    EXPECT_EQ(Writes(trace, prop::kTrayMeasure), std::vector<std::string>{"50"});
    EXPECT_EQ(Module().LastApiResult, 5);
    const std::vector<std::string> faces = Only(trace, {"GkVTray", "GkSetDWord(H, 2101", "GkSetDWord(H, 2107"});
    const std::vector<std::string> expected = {
        "GkVTrayOuterSetFaceHeight(H, 1, 300, 300, 120, 0, 0, 0)",
        "GkVTrayOuterSetFaceWidth(H, 1, 10, 0, 0, 0, 14)",
        "GkSetDWord(H, 2101, 255)",
        "GkSetDWord(H, 2107, 16777215)",
        "GkVTrayOuterSetFaceHeight(H, 2, 0, 40, 0, 0, 0, 0)",
        "GkVTrayOuterSetFaceWidth(H, 2, 0, 0, 0, 0, 0)",
        "GkVTrayOuterSetFaceHeight(H, 3, 0, 0, 0, 0, 0, 0)",
        "GkVTrayOuterSetFaceWidth(H, 3, 0, 0, 0, 0, 0)",
        "GkVTrayOuterSetFaceHeight(H, 4, 0, 0, 0, 0, 0, 0)",
        "GkVTrayOuterSetFaceWidth(H, 4, 0, 0, 0, 0, 0)",
    };
    EXPECT_EQ(faces, expected);
    EXPECT_EQ(Only(trace, {"GkSetShort(H, 1063"}), std::vector<std::string>{"GkSetShort(H, 1063, 0)"});
    EXPECT_EQ(Only(trace, {"GkSetWord(H, 217"}), std::vector<std::string>{"GkSetWord(H, 217, 0)"});
}

TEST_F(Loader, TrayMeasureWithScale1000OnlyForKindNine) {
    Module().ModuleScale = 1000.0;
    ContainerLayout layout;
    layout.tray = "50";
    for (int16_t kind : {-9, -10}) {
        const std::string path = AddPallet("t.pa4", ContainerFile(kind, layout, Sections("Type=5\r\n", {})));
        uint8_t code = 1;
        StartTrace();
        const int32_t y =
            kind == -9 ? A::LoadPalletBaseVTray(pa4, path, code) : A::LoadPalletBaseCutBox(pa4, path, code);
        const auto trace = Named(StopTrace(), {{InnerOuter(y, 1), "H"}});
        EXPECT_EQ(Writes(trace, prop::kTrayMeasure),
                  kind == -9 ? std::vector<std::string>{"50000"} : std::vector<std::string>{});
    }
}

struct ColourValueCase {
    const char* what;
    std::string face0;  // body of [Face0]
    std::optional<int32_t> colour;
    friend void PrintTo(const ColourValueCase& c, std::ostream* os) { *os << c.what; }
};

class CutAwayColours : public Loader, public ::testing::WithParamInterface<ColourValueCase> {};

TEST_P(CutAwayColours, AColourCallComesBeforeTheFaceSizes) {
    const ColourValueCase& c = GetParam();
    ContainerLayout layout;
    const std::string path =
        AddPallet("c.pa4", ContainerFile(-10, layout, Sections("", {{0, "H1=40\r\nW0=7\r\n" + c.face0}})));
    uint8_t code = 1;
    StartTrace();
    const int32_t y = A::LoadPalletBaseCutBox(pa4, path, code);
    const auto trace = Named(StopTrace(), {{InnerOuter(y, 1), "H"}});
    const auto face0 = Only(trace, {"GkCutAwyOuterSetFace", "GkSetDWord(H, 2100", "GkSetDWord(H, 2106"});
    std::vector<std::string> expected;
    if (c.colour) {
        expected.push_back("GkSetDWord(H, 2100, " + std::to_string(*c.colour) + ")");
        expected.push_back("GkSetDWord(H, 2106, 16777215)");
    }
    expected.push_back("GkCutAwyOuterSetFaceHeight(H, 0, 0, 40)");
    expected.push_back("GkCutAwyOuterSetFaceWidth(H, 0, 7, 0)");
    ASSERT_GE(face0.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(face0.begin(), face0.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(Only(trace, {"GkCutAwyOuterSetFaceHeight"}).size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Cases, CutAwayColours,
                         ::testing::Values(ColourValueCase{"-1", "Color=-1\r\n", std::nullopt},
                                           ColourValueCase{"missing", "", std::nullopt},
                                           ColourValueCase{"empty", "Color=\r\n", 0},
                                           ColourValueCase{"a number", "Color=255\r\n", 255},
                                           ColourValueCase{"a fraction", "Color=12.5\r\n", 12},
                                           ColourValueCase{"negative", "Color=-3\r\n", std::nullopt}));

TEST_F(Loader, AFaceColourBeyondThirtyTwoBitsFailsBeforeAnyOuterExists) {
    ContainerLayout layout;
    const std::string path = AddPallet("c.pa4", ContainerFile(-10, layout, Sections("", {{3, "Color=1e30\r\n"}})));
    uint8_t code = 1;
    StartTrace();
    try {
        A::LoadPalletBaseCutBox(pa4, path, code);
        ADD_FAILURE();
    } catch (const SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kOverflow);
    }
    EXPECT_TRUE(StopTrace().empty());
}

// ---- FinishPalletOuter ----

struct FinishCase {
    const char* what;
    PalletEntry entry;
    bool zero_handle;
    std::array<int32_t, 2> colours;       // 2400, 2401
    std::optional<double> record_height;  // 1006
    std::array<int, 6> flags;
    int first_style;  // written by the height row (-1: none)
    int final_style;
    friend void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.what; }
};

class FinishCases : public Loader, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishCases, NameColoursRecordsFlagsAndStyle) {
    const FinishCase& c = GetParam();
    A::sOuterName(pa4) = "dvPalletBase7";
    pa4.SetODimX(11);
    pa4.SetODimY(12);
    pa4.SetODimZ(13);
    pa4.SetMaxHgt(99);
    int32_t h = c.zero_handle ? 0 : GkLoadNewBoxOuter(Load());
    StartTrace();
    A::FinishPalletOuter(pa4, h, c.entry);
    const auto trace = Named(StopTrace(), {{h, "H"}});
    ASSERT_NE(h, 0);
    EXPECT_EQ(S(h, prop::kName), c.entry.Name);
    EXPECT_EQ(S(h, prop::kDescription), c.entry.Description);
    EXPECT_EQ(I(h, prop::kFlag3240), 1);
    EXPECT_EQ(I(h, prop::kPalletColour), c.colours[0]);
    EXPECT_EQ(I(h, prop::kPalletColour2), c.colours[1]);
    const auto heights = Writes(trace, prop::kRecordHeight);
    EXPECT_EQ(heights.empty(), !c.record_height.has_value());
    if (c.record_height) {
        EXPECT_DOUBLE_EQ(D(h, prop::kRecordHeight), *c.record_height);
    }
    for (int i = 0; i < 6; ++i) EXPECT_EQ(I(h, prop::kFaceFlag0 + i), c.flags[static_cast<std::size_t>(i)]) << 1063 + i;
    auto styles = Only(trace, {"GkSetWord(H, 5397"});
    std::vector<std::string> expected;
    if (c.first_style >= 0) expected.push_back("GkSetWord(H, 5397, " + std::to_string(c.first_style) + ")");
    expected.push_back("GkSetWord(H, 5397, " + std::to_string(c.final_style) + ")");
    EXPECT_EQ(styles, expected);
    EXPECT_EQ(D(h, prop::kWeight), c.entry.Weight);
    if (c.zero_handle) {
        EXPECT_EQ(S(h, prop::kOuterName), "dvPalletBase7");
        EXPECT_EQ(I(h, prop::kLevel), 50);
    }
}

constexpr std::array<int, 6> kAll = {1, 1, 1, 1, 1, 1};
constexpr std::array<int, 6> kTop = {0, 0, 0, 1, 1, 1};
constexpr std::array<int, 6> kNone = {0, 0, 0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, FinishCases,
    ::testing::Values(
        FinishCase{"empty name, handle 0", Entry(0, "", "M", 0, 0, 0, 4), true, {65535, 0}, 13.0, kAll, -1, 0},
        FinishCase{"zero", Entry(0, "0"), false, {65535, 0}, 0.0, kNone, 0, 0},
        FinishCase{"custom size", Entry(0, "123"), false, {65535, 65535}, 99.0, kTop, 1, 0},
        FinishCase{"truck header kind 4",
                   Entry(4, "c.pa4", "M", 600, 240, 1, 5, 260),
                   false,
                   {65535, 65535},
                   260.0,
                   kTop,
                   1,
                   1},
        FinishCase{
            "truck kind -6", Entry(-6, "t.pa4", "M", 600, 240, 1, 5, 250), false, {65535, 65535}, 250.0, kTop, 1, 0},
        FinishCase{"bale", Entry(0, "Bale"), false, {0, 0}, std::nullopt, kNone, 5, 5},
        FinishCase{"slip sheet", Entry(5, "s.pa4", "M", 1200, 800, 2), false, {0, 0}, 2.0, kNone, 2, 2},
        FinishCase{"pallet bin", Entry(7, "b.pa4", "M", 1200, 800, 100), false, {0, 0}, 100.0, kTop, 3, 3},
        FinishCase{"kind -9", Entry(-9, "v.pa4", "M", 1200, 800, 444), false, {0, 0}, 444.0, kNone, 6, 0},
        FinishCase{"blank name", Entry(2, "  ", "M", 1, 2, 3), false, {65535, 0}, 3.0, kAll, 0, 0}));

// ---- Regen ----

TEST_F(Loader, RegenNumbersTheOuterAndSkipsTheFinishingStep) {
    Line3 l3 = MakeLine3(0, 1000, 800, 144, 30);
    l3.colour = "255";
    l3.bin_l = "1200";
    l3.bin_w = "1000";
    l3.bin_h = "600";
    const std::string path = AddPallet("base.pa4", PlainPalletFile(-8, "base", l3, 1000, 800));
    const int32_t y = pa4.RegenPalletBaseBin(path, 0, 1);
    EXPECT_EQ(A::iPalletNo(pa4), 1);
    EXPECT_EQ(A::sOuterName(pa4), "dvPalletBase1");
    EXPECT_EQ(S(y, prop::kOuterName), "dvPalletBase1");
    EXPECT_EQ(I(y, prop::kPalletStyle), 4);
    EXPECT_EQ(I(y, prop::kFlag3240), 0);
    EXPECT_EQ(I(InnerOuter(y, 1), prop::kPalletColour), 255);  // the file's colour on the bin

    StartTrace();
    try {
        pa4.RegenPalletBaseBin(path, 32767, 1);
        ADD_FAILURE();
    } catch (const SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kOverflow);
    }
    EXPECT_TRUE(StopTrace().empty());
    EXPECT_EQ(A::iPalletNo(pa4), 1);

    // A missing file: the loader builds nothing and the colour read fails.
    EXPECT_THROW(pa4.RegenPalletBin(folder_ + "gone.pa4", 2, 1), SuiteError);
}

// ---- CreatePallet on kinds 7 to 10 and on the sample installation ----

TEST_F(Loader, CreatePalletStylesAndHeightsOfTheLoadedKinds) {
    const std::string bin = AddPallet("bin.pa4", BinFile("     7", "BIN     ", 0, 1200, 800, 22, 15, 50, 100, 78));
    ContainerLayout layout;
    AddPallet("b8.pa4", ContainerFile(-8, layout));
    AddPallet("b9.pa4", ContainerFile(-9, layout, Sections("Type=5\r\n", {})));
    AddPallet("b10.pa4", ContainerFile(-10, layout));
    const std::tuple<const char*, int, double> cases[] = {
        {"bin.pa4", 3, 22}, {"b8.pa4", 4, 144}, {"b9.pa4", 6, 144}, {"b10.pa4", 7, 144}};
    for (const auto& [name, style, height] : cases) {
        const int32_t h = Create(name);
        EXPECT_EQ(I(h, prop::kPalletStyle), style) << name;
        EXPECT_EQ(D(h, prop::kHeight), height) << name;
        EXPECT_EQ(S(h, prop::kName), name);
        EXPECT_EQ(I(h, prop::kFlag3240), 1);
        EXPECT_EQ(S(h, prop::kOuterName), "dvPalletBase1");
        std::vector<int32_t> tree{h};
        for (int32_t i = 0; i < GkOuterGetNumInners(h); ++i) {
            tree.push_back(InnerOuter(h, i));
            for (int32_t j = 0; j < GkOuterGetNumInners(tree.back()); ++j) tree.push_back(InnerOuter(tree.back(), j));
        }
        pa4.DeleteAnyPallet(h);
        for (int32_t o : tree) EXPECT_FALSE(Alive(o)) << name;
    }
    // A kind 7 entry whose file is not kind 7 gets a box from the finishing step, with the layered style.
    AddPallet("not7.pa4", BinFile("     2", "X       ", 0, 1200, 800, 22, 15, 50, 100, 78));
    Module().PalletList.back().Kind = -7;
    const int32_t box = Create("not7.pa4");
    EXPECT_EQ(GkOuterGetNumInners(box), 0);
    EXPECT_EQ(I(box, prop::kPalletStyle), 3);
}

TEST_F(Loader, CreatePalletBuildsEverySampleInstallationPallet) {
    const std::string samples = dovo::test_support::SampleTutor().string() + "/";
    Module().PalletFolder = samples;
    auto& list = Module().PalletList;
    for (const std::string& name : dovo::win::ListFiles(samples, "pa4")) {
        PalletEntry e;
        e.Name = name;
        dovo::pallet_file::ReadPA4Header(e, samples);
        list.push_back(e);
    }
    ASSERT_GE(list.size(), 5u);
    Module().PalletCount = static_cast<int16_t>(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const PalletEntry e = list[i];
        const int k = std::abs(e.Kind);
        const int32_t h = Create(e.Name, static_cast<int16_t>(i + 1));
        SCOPED_TRACE(e.Name);
        ASSERT_TRUE(Alive(h));
        EXPECT_EQ(S(h, prop::kName), e.Name);
        EXPECT_EQ(S(h, prop::kDescription), e.Description);
        EXPECT_EQ(S(h, prop::kOuterName), "dvPalletBase" + std::to_string(i + 1));
        const int expected_style = k == 4 || k == 6 ? 1
                                   : k == 5         ? 2
                                   : k == 7         ? 3
                                   : k == 8         ? 4
                                   : k == 9         ? 6
                                   : k == 10        ? 7
                                                    : 0;
        EXPECT_EQ(I(h, prop::kPalletStyle), expected_style);
        // Record dimensions in program units (metric): an inch file's are converted.
        const double to_mm = e.Units == "E" ? 25.4 : 1;
        EXPECT_NEAR(D(h, prop::kRecordLength), e.Length * to_mm, 1e-3);
        EXPECT_NEAR(D(h, prop::kRecordWidth), e.Width * to_mm, 1e-3);
        const double f = e.Units == "M" ? 1 : 25.4f;
        if (k != 5) {
            EXPECT_GE(D(h, prop::kLength), e.Length * f - 1e-3);
            EXPECT_GE(D(h, prop::kWidth), e.Width * f - 1e-3);
        }
        const int32_t inners = GkOuterGetNumInners(h);
        if (k == 7) {
            EXPECT_EQ(inners, 3);
        }
        if (k >= 8 && k <= 10) {
            ASSERT_EQ(inners, 2);
            EXPECT_GT(GkOuterGetNumInners(InnerOuter(h, 0)), 0);
            EXPECT_DOUBLE_EQ(D(h, prop::kHeight), e.Height * f);
        }
        if (k == 2 || k == 5 || k == 8) {
            EXPECT_GT(GkOuterGetNumInners(k == 8 ? InnerOuter(h, 0) : h), 0);
        }
        if (k == 4 || k == 6) {
            EXPECT_EQ(inners, 0);
        }
    }
}

}  // namespace
}  // namespace dovo::pallet
