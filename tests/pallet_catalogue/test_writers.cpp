// The pallet file writers: golden files for every kind they write, columns of line 3, the round trip through the
// kernel, refusals that leave an existing file untouched, and ExtractPA4's choice of writer.
#include "dovo/pallet/writers.hpp"
#include "dovo/pallet_file/codec.hpp"
#include "pallet_test_support.hpp"

namespace dovo::pallet::test {
namespace {

namespace pf = dovo::pallet_file;
using namespace dovo::gk;
using dovo::win::SuiteError;

const std::filesystem::path kGolden = std::filesystem::path(DOVO_TEST_DATA_DIR) / "pallet_catalogue";

struct Board {
    int16_t o;
    int32_t x, y, z;
    double l, w, h;
};

class Writers : public CatalogueTest {
protected:
    int32_t Load() const { return Module().KernelLoad; }

    // A base outer with one box outer per board, all measures in millimetres times f.
    int32_t Base(const std::vector<Board>& boards, double length, double width, double f = 1, int style = 0) {
        const int32_t base = GkLoadNewBoxOuter(Load());
        for (const Board& b : boards) {
            const int32_t box = GkLoadNewBoxOuter(Load());
            GkSetDouble(box, prop::kLength, b.l * f);
            GkSetDouble(box, prop::kWidth, b.w * f);
            GkSetDouble(box, prop::kHeight, b.h * f);
            GkOuterNewInner(base, static_cast<int32_t>(b.x * f), static_cast<int32_t>(b.y * f),
                            static_cast<int32_t>(b.z * f), b.o, box);
        }
        GkSetDouble(base, prop::kLength, length * f);
        GkSetDouble(base, prop::kWidth, width * f);
        GkSetDouble(base, prop::kRecordLength, length);
        GkSetDouble(base, prop::kRecordWidth, width);
        GkSetDouble(base, prop::kWeight, 25.5);
        GkSetWord(base, prop::kPalletStyle, static_cast<uint16_t>(style));
        return base;
    }

    // The two-deck pallet of the golden files: bottom boards, blocks, top boards.
    int32_t TwoDeck(double f = 1, int style = 0) {
        return Base({{0, 0, 0, 0, 1200, 100, 22},
                     {0, 0, 700, 0, 1200, 100, 22},
                     {16, 0, 0, 22, 100, 100, 78},
                     {16, 1100, 0, 22, 100, 100, 78},
                     {1, 0, 0, 122, 100, 800, 22},
                     {1, 1100, 0, 122, 100, 800, 22}},
                    1200, 800, f, style);
    }

    std::string File(const std::string& name) const { return ReadAll(folder_ + name); }
    static std::string Golden(const std::string& name) { return ReadAll(kGolden / name); }
    static std::vector<std::string> Lines(const std::string& bytes) {
        std::vector<std::string> out;
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            const std::size_t end = bytes.find("\r\n", pos);
            out.push_back(bytes.substr(pos, end - pos));
            if (end == std::string::npos) break;
            pos = end + 2;
        }
        return out;
    }
    // Columns first..first+width-1 of a line (1-based).
    static std::string Cols(const std::string& line, std::size_t first, std::size_t width) {
        return first - 1 >= line.size() ? std::string() : line.substr(first - 1, width);
    }
    void ExpectGolden(const std::string& written, const std::string& golden) {
        const std::string actual = File(written);
        if (std::getenv("DOVO_UPDATE_GOLDEN")) std::ofstream(kGolden / golden, std::ios::binary) << actual;
        EXPECT_EQ(actual, Golden(golden)) << golden;
    }
};

TEST_F(Writers, Kind2WithColourAndPalletOffsetMatchesItsGoldenFile) {
    const int32_t base = TwoDeck();
    GkSetDWord(InnerOuter(base, 0), prop::kPalletColour, 4210816);  // the first board's colour
    GkSetDouble(base, prop::kOffsetX, 10);
    GkSetDouble(base, prop::kOffsetY, 12.5);
    GkSetDouble(base, prop::kRecordLength, 1220);  // the record length includes the offsets on both sides
    GkSetDouble(base, prop::kRecordWidth, 825);
    dvPA4 pa4;
    pa4.ReWritePalletBase(base, "Deck2.pa4", 2);
    ExpectGolden("Deck2.pa4", "kind2_offset.pa4");
    const auto lines = Lines(File("Deck2.pa4"));
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[1], " recreated Deck2 Pallet   ");
    EXPECT_EQ(lines[2].size(), 117u);
    EXPECT_EQ(Cols(lines[2], 1, 46), "     0 1200.0000  800.0000  144.0000   25.5000");
    EXPECT_EQ(Cols(lines[2], 57, 10), "4210816   ");
    EXPECT_EQ(Cols(lines[2], 67, 10), "10   12.5 ");
    EXPECT_EQ(Cols(lines[2], 77, 41), std::string(41, ' '));
    EXPECT_EQ(lines[11], "     3    6    3");
    const pf::DecodeResult back = pf::DecodePalletFile(File("Deck2.pa4"));
    ASSERT_TRUE(back.ok()) << back.message;
    EXPECT_EQ(back.file.table.heights, (std::vector<int32_t>{0, 22, 122, 144}));
}

TEST_F(Writers, Kind5SlipSheetInInchesMatchesItsGoldenFile) {
    const int32_t sheet = Base({{0, 0, 0, 0, 1200, 300, 2}, {0, 0, 300, 0, 1200, 200, 2}, {0, 0, 500, 0, 1200, 300, 2}},
                               1200, 800, 1000, 2);
    GkSetDouble(sheet, prop::kRecordLength, 47.24);
    GkSetDouble(sheet, prop::kRecordWidth, 31.5);
    GkSetDouble(sheet, prop::kSlipOffsetX, 1.5);
    GkSetDouble(sheet, prop::kSlipOffsetY, 2);
    GkSetDouble(sheet, prop::kSlipLength, 44.25);
    GkSetDouble(sheet, prop::kSlipWidth, 27.5);
    GkSetWord(Load(), prop::kLoadUnits, 1);
    dvPA4 pa4;
    pa4.ExtractPA4(sheet, "Slip.pa4");
    ExpectGolden("Slip.pa4", "kind5_inch.pa4");
    const auto lines = Lines(File("Slip.pa4"));
    EXPECT_EQ(lines[0], "     5");
    EXPECT_EQ(Cols(lines[2], 1, 46), "     1   47.2400   31.5000    0.0787   25.5000");  // H = 2 mm / 25.4
    EXPECT_EQ(Cols(lines[2], 67, 20), "1.5  2    44.2527.5 ");
    EXPECT_EQ(lines[9], " \\               \\\\  47.24409   in\\\\  31.49606   in\\\\  0.07874016 in\\");
    EXPECT_EQ(lines[10], " \\  25.5       lb\\\\47.2 \\\\31.5 \\");
    EXPECT_EQ(lines[11], "     1    3    2");
    EXPECT_EQ(IniText(), "[PalletsUsed]\r\nActivePallets=1\r\n1=Slip.pa4\r\n");
}

TEST_F(Writers, Kind8BinAssemblyMatchesItsGoldenFile) {
    const int32_t base = TwoDeck(1000);
    const int32_t bin = GkLoadNewBoxOuter(Load());
    GkSetDouble(bin, prop::kLength, 1240 * 1000.0);
    GkSetDouble(bin, prop::kWidth, 830 * 1000.0);
    GkSetDouble(bin, prop::kHeight, 760 * 1000.0);
    const int32_t assembly = GkLoadNewBoxOuter(Load());
    GkOuterNewInner(assembly, 0, 0, 0, 0, base);
    GkOuterNewInner(assembly, 0, 0, 144000, 0, bin);
    GkSetDouble(assembly, prop::kLength, 1240 * 1000.0);
    GkSetDouble(assembly, prop::kRecordLength, 1240);
    GkSetDouble(assembly, prop::kWeight, 61.25);
    GkSetWord(assembly, prop::kPalletStyle, 4);
    GkSetDouble(base, prop::kHeight, 144 * 1000.0);
    GkSetDouble(base, prop::kWeight, 20);
    dvPA4 pa4;
    pa4.ExtractPA4(assembly, "Bin8.pa4");
    ExpectGolden("Bin8.pa4", "kind8_bin.pa4");
    const auto lines = Lines(File("Bin8.pa4"));
    EXPECT_EQ(lines[0], "     8");
    // Header measures of the base (its 1004/1005 set from its size), the weight of the whole assembly.
    EXPECT_EQ(Cols(lines[2], 1, 46), "     0 1200.0000  800.0000  144.0000   61.2500");
    EXPECT_EQ(Cols(lines[2], 77, 40), "20.0015.00" + std::string("1240      830       760       "));
    EXPECT_DOUBLE_EQ(D(base, prop::kRecordLength), 1200);
    EXPECT_DOUBLE_EQ(D(base, prop::kRecordHeight), 144);
}

TEST_F(Writers, Kind7BinMatchesItsGoldenFile) {
    const int32_t bin = GkLoadNewBoxOuter(Load());
    const int32_t runner = GkLoadNewBoxOuter(Load());
    GkSetDouble(runner, prop::kLength, 1200);
    GkSetDouble(runner, prop::kWidth, 95);
    GkSetDouble(runner, prop::kHeight, 60);
    GkOuterNewInner(bin, 0, 45, 0, 0, runner);
    GkOuterNewInner(bin, 0, 660, 0, 0, runner);
    GkSetDouble(bin, prop::kLength, 1200);
    GkSetDouble(bin, prop::kRecordLength, 1200);
    GkSetDouble(bin, prop::kRecordWidth, 800);
    GkSetDouble(bin, prop::kPartHeight1, 18.5);
    GkSetDouble(bin, prop::kWeight, 19);
    GkSetWord(bin, prop::kPalletStyle, 3);
    dvPA4 pa4;
    pa4.ExtractPA4(bin, "Runner.pa4");
    ExpectGolden("Runner.pa4", "kind7_bin.pa4");
    EXPECT_EQ(File("Runner.pa4"), "     7\r\n recreated Runner Pallet  Runner\r\n"
                                  "     0 1200.0000  800.0000   18.5000   19.0000\r\n"
                                  "    45.0000   95.0000   60.0000\r\n");
}

TEST_F(Writers, Kind6TruckMatchesItsGoldenFile) {
    Module().ProgramUnits = kUnitsEnglish;
    const int32_t truck = GkLoadNewBoxOuter(Load());
    GkSetDouble(truck, prop::kRecordLength, 96.5);
    GkSetDouble(truck, prop::kRecordWidth, 48.25);
    GkSetDouble(truck, prop::kRecordHeight, 100);
    GkSetDouble(truck, prop::kWeight, 8000);
    GkSetWord(truck, prop::kPalletStyle, 1);
    dvPA4 pa4;
    pa4.ExtractPA4(truck, "Van.pa4");
    ExpectGolden("Van.pa4", "kind6_truck.pa4");
    const auto lines = Lines(File("Van.pa4"));
    EXPECT_EQ(lines[1], " recreated Van Truck      VAN     ");
    EXPECT_EQ(lines[2], "     1   96.5000   48.2500    1.0000 8000.0000  100.0000");
    EXPECT_EQ(lines[9].substr(0, 18), " \\VAN.PA4        \\");
    EXPECT_EQ(lines[12].size(), 71u);
    EXPECT_EQ(lines[14], "\n\r");
    const pf::DecodeResult back = pf::DecodePalletFile(File("Van.pa4"));
    ASSERT_TRUE(back.ok()) << back.message;
    // 96.5 in is 2451.1 mm: the table keeps the whole millimetres.
    EXPECT_EQ(back.file.table.sizes[1].length, 2451);
    EXPECT_EQ(back.file.table.sizes[1].width, 1225);
    EXPECT_EQ(back.file.table.sizes[1].height, 2540);
    EXPECT_EQ(IniText(), "[TrucksUsed]\r\nActiveTrucks=1\r\n1=Van.pa4\r\n");
}

TEST_F(Writers, AFileReadByTheKernelAndWrittenBackGivesTheSameBoardTable) {
    pf::BoardTableBuilder b;
    b.Row(pf::kRowFlat, 22).Board({1200, 100, 22}, false, 0, 0).Board({1200, 100, 22}, false, 0, 350);
    b.Board({1200, 145, 22}, false, 0, 655);
    b.Row(pf::kRowStanding, 78).Board({78, 100, 145}, false, 0, 0).Board({78, 100, 145}, true, 550, 0);
    b.Row(pf::kRowOnEdge, 100).Board({1200, 100, 22}, true, 0, 0);
    b.Row(pf::kRowFlat, 22).Board({100, 800, 22}, true, 0, 0).Board({100, 800, 22}, true, 1100, 0);
    const pf::BoardTable table = b.Build(1200, 800);
    const pf::EncodeResult enc =
        pf::EncodePalletFile(dovo::test_support::PalletHeaderOf(2, "source", 1200, 800, 222, 21), table);
    ASSERT_TRUE(enc.ok) << enc.message;
    Put("Source.pa4", enc.bytes);

    for (int32_t scale : {0, 1000}) {
        const int32_t outer = GkLoadNewPalletOuter(Load(), folder_ + "Source.pa4", scale);
        ASSERT_NE(outer, 0);
        dvPA4 pa4;
        pa4.ReWritePalletBase(outer, "Back.pa4", 2);
        const pf::DecodeResult back = pf::DecodePalletFile(File("Back.pa4"));
        ASSERT_TRUE(back.ok()) << back.message;
        EXPECT_EQ(pf::TableNumbers(back.file.table), pf::TableNumbers(table)) << "scale " << scale;
    }
}

// Each way a writer must refuse, with an existing file at the target that must stay as it was.
struct Refusal {
    const char* label;
    int number;
    std::function<void(Writers&, dvPA4&, int32_t base)> call;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.label; }

class WriterRefusals : public Writers, public ::testing::WithParamInterface<Refusal> {};

TEST_P(WriterRefusals, LeaveTheExistingFileUntouched) {
    const Refusal& r = GetParam();
    Put("Keep.pa4", "the old file\r\n");
    Ini("[PalletsUsed]\r\nActivePallets=0\r\n");
    const int32_t base = TwoDeck();
    dvPA4 pa4;
    try {
        r.call(*this, pa4, base);
        ADD_FAILURE() << "no refusal";
    } catch (const SuiteError& e) {
        EXPECT_EQ(e.number, r.number) << e.what();
    }
    EXPECT_EQ(File("Keep.pa4"), "the old file\r\n");
    EXPECT_EQ(IniText(), "[PalletsUsed]\r\nActivePallets=0\r\n");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "Tutor"))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, (std::vector<std::string>{"Keep.pa4"}));  // no temporary file left behind
}

const Refusal kRefusals[] = {
    {"NoRecordLength", 11,
     [](Writers&, dvPA4& p, int32_t b) {
         GkSetDouble(b, prop::kRecordLength, 0);
         p.ReWritePalletBase(b, "Keep.pa4", 2);
     }},
    {"BinWithoutRecordLength", 11,
     [](Writers&, dvPA4& p, int32_t b) {
         GkSetDouble(b, prop::kRecordLength, 0);
         p.ReWritePalletBin(b, "Keep.pa4");
     }},
    {"PositionOutside16Bits", 6,
     [](Writers& w, dvPA4& p, int32_t b) {
         const int32_t box = GkInnerGetOuter(GkOuterGetInnerBySequence(b, 0));
         GkOuterNewInner(b, 40000, 0, 0, 0, box);
         (void)w;
         p.ReWritePalletBase(b, "Keep.pa4", 2);
     }},
    {"SizeOutside16Bits", 6,
     [](Writers&, dvPA4& p, int32_t b) {
         GkSetDouble(GkInnerGetOuter(GkOuterGetInnerBySequence(b, 0)), prop::kLength, 40000);
         p.ReWritePalletBase(b, "Keep.pa4", 2);
     }},
    {"ScrambledNumberOutside16Bits", 6,
     [](Writers&, dvPA4& p, int32_t b) {
         // 32767 fits 16 bits, but not once scrambling has added to it.
         GkSetDouble(b, prop::kLength, 32767);
         GkSetDouble(b, prop::kRecordLength, 32767);
         p.ReWritePalletBase(b, "Keep.pa4", 2);
     }},
    {"TableTooLong", 9,
     [](Writers&, dvPA4& p, int32_t b) {
         const int32_t box = GkInnerGetOuter(GkOuterGetInnerBySequence(b, 0));
         for (int i = 0; i < 1330; ++i) GkOuterNewInner(b, 0, 0, 0, 0, box);
         p.ReWritePalletBase(b, "Keep.pa4", 2);
     }},
    {"TruckTooLong", 6,
     [](Writers&, dvPA4& p, int32_t b) {
         GkSetDouble(b, prop::kRecordLength, 40000);
         p.ReWriteTruck(b, "Keep.pa4");
     }},
    {"WeightBeyondWhatTheFileHolds", 6,
     [](Writers&, dvPA4& p, int32_t b) {
         GkSetDouble(b, prop::kWeight, 1e300);  // beyond single precision, which the caption box would take
         p.ReWritePalletBase(b, "Keep.pa4", 2);
     }},
    {"OffsetBeyondWhatTheFileHolds", 6,
     [](Writers&, dvPA4& p, int32_t b) {
         GkSetDouble(b, prop::kOffsetX, 1e20);  // the length written becomes the record length less twice this
         p.ReWritePalletBase(b, "Keep.pa4", 2);
     }},
    {"KindNotWrittenByThePalletWriter", 5,
     [](Writers&, dvPA4& p, int32_t b) { p.ReWritePalletBase(b, "Keep.pa4", 6); }},
    {"NameWithAFolder", 5, [](Writers&, dvPA4& p, int32_t b) { p.ReWritePalletBase(b, "../Keep.pa4", 2); }},
    {"NameWithoutPa4", 5, [](Writers&, dvPA4& p, int32_t b) { p.ReWriteTruck(b, "Keep.txt"); }},
    {"ExtractANameTooLongForTheUseList", 5, [](Writers&, dvPA4& p, int32_t b) { p.ExtractPA4(b, "Keep45678901.pa4"); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, WriterRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Writers, ExtractPA4ChoosesTheWriterByStyle) {
    struct Case {
        int style;
        int inners;  // boards of the outer (all at height 0 when 3)
        int kind;    // kind written, 0 = nothing
        const char* list;
    } cases[] = {{0, 6, 2, "PalletsUsed"},
                 {0, 3, 2, "PalletsUsed"},
                 {0, 1, 0, ""},
                 {2, 3, 5, "PalletsUsed"},
                 {4, 0, 0, ""},
                 {5, 6, 0, ""},
                 {6, 6, 0, ""},
                 {7, 6, 0, ""}};
    int n = 0;
    for (const Case& c : cases) {
        std::vector<Board> boards;
        for (int i = 0; i < c.inners; ++i) boards.push_back({0, 0, 100 * i, 0, 1200, 100, 22});
        const int32_t outer = Base(boards, 1200, 800, 1, c.style);
        const std::string name = "X" + std::to_string(n++) + ".pa4";
        dvPA4 pa4;
        pa4.ExtractPA4(outer, name);
        const bool written = std::filesystem::exists(root_ / "Tutor" / name);
        EXPECT_EQ(written, c.kind != 0) << "style " << c.style << " inners " << c.inners;
        if (written) {
            EXPECT_EQ(Lines(File(name))[0], "     " + std::to_string(c.kind));
        }
        EXPECT_EQ(pa4.IsPA4PalletList(name), c.kind != 0);
    }
}

TEST_F(Writers, SlipSheetAndPalletBaseTests) {
    struct Case {
        int style;
        std::vector<int32_t> heights;
        bool slip, base;
    } cases[] = {{0, {0, 0, 0}, true, false}, {0, {0, 0, 5}, false, true}, {0, {0, 5, 5}, false, true},
                 {0, {0, 0}, false, true},    {0, {0}, false, false},      {0, {}, false, false},
                 {2, {0, 0, 0}, true, false}, {2, {0, 5}, false, false},   {0, {0, 0, 0, 0}, false, true}};
    dvPA4 pa4;
    for (const Case& c : cases) {
        std::vector<Board> boards;
        for (int32_t z : c.heights) boards.push_back({0, 0, 0, z, 100, 100, 5});
        const int32_t outer = Base(boards, 100, 100, 1, c.style);
        EXPECT_EQ(pa4.isSlipSheet(outer), c.slip) << c.heights.size();
        EXPECT_EQ(pa4.isPalletBaseDLF(outer), c.base) << c.heights.size();
    }
    EXPECT_FALSE(pa4.isSlipSheet(0));
    EXPECT_FALSE(pa4.isPalletBaseDLF(0));
}

TEST_F(Writers, AnOuterWithoutInnersWritesNothingAndGetLoadUnitsReadsTheLoad) {
    const int32_t empty = Base({}, 1200, 800);
    dvPA4 pa4;
    pa4.ReWritePalletBase(empty, "Empty.pa4", 2);
    EXPECT_FALSE(std::filesystem::exists(root_ / "Tutor" / "Empty.pa4"));
    EXPECT_EQ(dvPA4TestAccess::GetLoadUnits(pa4), 0);
    GkSetWord(Load(), prop::kLoadUnits, 1);
    EXPECT_EQ(dvPA4TestAccess::GetLoadUnits(pa4), 1);
}

TEST_F(Writers, ASucceedingWriterReplacesAnExistingFileOfAnyCase) {
    Put("deck2.PA4", "old\r\n");
    dvPA4 pa4;
    pa4.ReWritePalletBase(TwoDeck(), "Deck2.pa4", 2);
    EXPECT_NE(File("deck2.PA4"), "old\r\n");
    EXPECT_FALSE(std::filesystem::exists(root_ / "Tutor" / "Deck2.pa4"));
}

// A pallet file the user may not write: "Permission denied" to the caller, and the file as it was.
TEST_F(Writers, AReadOnlyPalletFileIsNotReplaced) {
    const std::string path = (root_ / "Tutor" / "Deck2.pa4").string();
    Put("Deck2.pa4", "old\r\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    dvPA4 pa4;
    try {
        pa4.ReWritePalletBase(TwoDeck(), "Deck2.pa4", 2);
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kPermissionDenied);
        EXPECT_EQ(e.description, "Permission denied: " + path);
    }
    EXPECT_EQ(File("Deck2.pa4"), "old\r\n");
}

}  // namespace
}  // namespace dovo::pallet::test
