// The pallet entry: header reads, the pallet folder's names, quarantine, and the bundled samples.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "dovo/pallet_file/pallet_file.hpp"
#include "dovo/win/error.hpp"
#include "pallet_files.hpp"
#include "samples.hpp"
#include "scratch.hpp"

namespace fs = std::filesystem;
using namespace dovo::pallet_file;
using dovo::test_support::ReadAll;
using dovo::test_support::WriteAll;

namespace {

const std::string kData = std::string(DOVO_TEST_DATA_DIR) + "/pallet_file/";
const std::string kSamples = dovo::test_support::SampleTutor().string() + "/";

std::string ToLf(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
    return out;
}

// The header read as a fixed-offset byte reader does it, for CR LF files: 9 bytes (the kind at bytes 2-6), 25 bytes
// of description, on to the LF ending line 2, then 5 bytes skipped, the units byte and 10-byte fields.
PalletEntry ByteOffsetReference(const std::string& b) {
    PalletEntry e;
    std::size_t pos = 0;
    auto take = [&](std::size_t n) {
        std::string s = pos < b.size() ? b.substr(pos, n) : std::string();
        pos += n;
        return s;
    };
    std::string first = take(9);
    e.Kind = static_cast<int16_t>(RoundHalfEven(ReadNumberField(first.substr(1, 5))));
    std::string desc = take(25);
    while (!desc.empty() && desc.back() == ' ') desc.pop_back();
    e.Description = desc.empty() ? " " : desc;
    while (pos < b.size() && b[pos++] != '\n') {}
    take(5);
    e.Units = take(1) == "0" ? "M" : "E";
    e.Length = static_cast<float>(ReadNumberField(take(10)));
    e.Width = static_cast<float>(ReadNumberField(take(10)));
    e.Height = static_cast<float>(ReadNumberField(take(10)));
    e.Weight = static_cast<float>(ReadNumberField(take(10)));
    if (std::abs(e.Kind) == 4 || std::abs(e.Kind) == 6) e.MaxHeight = static_cast<float>(ReadNumberField(take(10)));
    return e;
}

void ExpectSameEntry(const PalletEntry& a, const PalletEntry& b, const std::string& what) {
    EXPECT_EQ(a.Kind, b.Kind) << what;
    EXPECT_EQ(a.Description, b.Description) << what;
    EXPECT_EQ(a.Units, b.Units) << what;
    EXPECT_EQ(a.Length, b.Length) << what;
    EXPECT_EQ(a.Width, b.Width) << what;
    EXPECT_EQ(a.Height, b.Height) << what;
    EXPECT_EQ(a.Weight, b.Weight) << what;
    EXPECT_EQ(a.MaxHeight, b.MaxHeight) << what;
}

PalletEntry FromBytes(const std::string& bytes) {
    PalletEntry e;
    e.Name = "X.pa4";
    e.SolidDeck = 1;
    ReadPA4HeaderBytes(e, bytes);
    return e;
}

// Header bytes for one case: line 1, line 2, line 3.
std::string Head(const std::string& l1, const std::string& l2, const std::string& l3) {
    return l1 + "\r\n" + l2 + "\r\n" + l3 + "\r\n";
}

const std::string kLine3 = "     0 1200.0000  800.0000  144.0000   25.0000 2700.0000";

TEST(ReadPA4Header, FieldsByKind) {
    struct Case {
        std::string l1;
        int16_t kind;
        float max_height;
    };
    const Case cases[] = {
        {"     2", 2, 0},     {"    -2", -2, 0},   {"     4", 4, 2700},  {"     6", 6, 2700}, {"    -6", -6, 2700},
        {"    -4", -4, 2700}, {"     5", 5, 0},    {"     8", 8, 0},     {"      ", 0, 0},    {"   abc", 0, 0},
        {"   2.5", 2, 0},     {"   5.5", 6, 2700}, {" -9999", -9999, 0},
    };
    for (const Case& c : cases) {
        PalletEntry e = FromBytes(Head(c.l1, " EUR pallet", kLine3));
        EXPECT_EQ(e.Kind, c.kind) << c.l1;
        EXPECT_EQ(e.MaxHeight, c.max_height) << c.l1;  // only kinds 4 and 6 read columns 47-56
        EXPECT_EQ(e.Length, 1200.0f);
        EXPECT_EQ(e.Weight, 25.0f);
        EXPECT_EQ(e.Name, "X.pa4");  // left as it was
        EXPECT_EQ(e.SolidDeck, 1);
    }
}

// A kind beyond 16 bits or a measure beyond single precision is an overflow (error 6), as the suite's reader raises
// it; the exporter's failure handler ends the run with it.
TEST(ReadPA4Header, NumbersOutOfRangeAreAnOverflow) {
    const std::string cases[] = {
        Head(" 99999", " EUR pallet", kLine3),
        Head(" 32768", " EUR pallet", kLine3),
        Head("     2", " EUR pallet", "     0    1E+39  800.0000  144.0000   25.0000"),
        Head("     2", " EUR pallet", "     0 1200.0000  800.0000  144.0000  -1E+39"),
        Head("     6", " Truck", "     0 1200.0000  800.0000    1.0000   25.0000    1E+39"),
    };
    for (const std::string& bytes : cases) {
        try {
            FromBytes(bytes);
            ADD_FAILURE() << "no overflow for " << bytes;
        } catch (const dovo::win::SuiteError& e) {
            EXPECT_EQ(e.number, dovo::win::kOverflow) << bytes;
        }
    }
}

TEST(ReadPA4Header, UnitsLetterAndDescription) {
    std::string l3 = kLine3;
    const std::pair<char, const char*> units[] = {{'0', "M"}, {'1', "E"}, {' ', "E"}, {'2', "E"}, {'x', "E"}};
    for (auto [digit, letter] : units) {
        l3[5] = digit;
        EXPECT_EQ(FromBytes(Head("     2", " d", l3)).Units, letter) << digit;
    }
    EXPECT_EQ(FromBytes(Head("     2", std::string(26, ' '), kLine3)).Description, " ");
    EXPECT_EQ(FromBytes(Head("     2", " D\xFCsseldorfer \xBD pallet     ", kLine3)).Description,
              "D\xFCsseldorfer \xBD pallet");
    // A 60-character line 2 (a long name with its tail) does not disturb line 3.
    std::string long2 = " recreated AVERYLONGPALLETNAME Pallet AVERYLONGPALLETNAME   ";
    ASSERT_EQ(long2.size(), 60u);
    PalletEntry e = FromBytes(Head("     7", long2, kLine3));
    EXPECT_EQ(e.Description, "recreated AVERYLONGPALLET");  // the 25 columns
    EXPECT_EQ(e.Width, 800.0f);
}

TEST(ReadPA4Header, ShortFilesGiveEmptyFields) {
    const std::pair<std::string, int16_t> cases[] = {
        {"", 0}, {"     2", 2}, {"     2\r\n", 2}, {"     2\r\n Desc", 2}, {"     2\r\n Desc\r\n     0 12", 2},
    };
    for (const auto& [bytes, kind] : cases) {
        PalletEntry e = FromBytes(bytes);
        EXPECT_EQ(e.Kind, kind) << bytes;
        EXPECT_EQ(e.Width, 0.0f);
        EXPECT_FALSE(e.Description.empty());
        EXPECT_TRUE(e.Units == "M" || e.Units == "E");
    }
    EXPECT_EQ(FromBytes("     2\r\n Desc\r\n     0 12").Length, 12.0f);
    EXPECT_EQ(FromBytes("     2\r\n Desc\r\n     0 12").Units, "M");
    EXPECT_EQ(FromBytes("").Units, "E");
}

TEST(ReadPA4Header, ShortLineTwoStillFindsLineThree) {
    PalletEntry e = FromBytes(ReadAll(kData + "short_line2.pa4"));
    EXPECT_EQ(e.Description, "Short");
    EXPECT_EQ(e.Length, 1000.0f);
    EXPECT_EQ(e.Width, 1200.0f);
}

TEST(ReadPA4Header, LfFileReadsAsItsCrLfForm) {
    std::string lf = ReadAll(kData + "lf_truck.pa4");
    ASSERT_EQ(lf.find('\r'), std::string::npos);
    PalletEntry e = FromBytes(lf);
    EXPECT_EQ(e.Kind, 6);
    EXPECT_EQ(e.Description, "Truck, LF line ends");
    EXPECT_EQ(e.MaxHeight, 2600.0f);
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ExpectSameEntry(e, FromBytes(crlf), "lf_truck");
    ExpectSameEntry(e, ByteOffsetReference(crlf), "lf_truck reference");
}

TEST(ReadPA4Header, SameAsFixedOffsetsForEveryWrittenFile) {
    // Every sample and one file of each kind: the line-based reader gives what the fixed-offset reading gives, and
    // the LF form of the file gives the same again.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(kSamples))
        if (entry.path().extension() == ".pa4") files[entry.path().filename().string()] = ReadAll(entry.path());
    ASSERT_GE(files.size(), 10u);
    for (int16_t kind : {2, -2, 4, 5, 6, -6, 7, 8, 9, 10}) {
        PalletHeader h = dovo::test_support::PalletHeaderOf(kind, kind == 5 ? "" : "Kind " + std::to_string(kind),
                                                            1219.2, 1016, 4.75, 1234567, kind == 5 ? 1 : 0);
        h.tail = kind == 7 ? "BIN" : kind == 6 ? "TRUCK   " : "";
        h.load_space_height = 2700;
        BoardTable t = std::abs(kind) == 6 ? TruckTable(1219, 1016, 2700) : BoardTable{};
        if (std::abs(kind) != 6) {
            BoardTableBuilder b;
            b.Row(kRowFlat, 22).Board({1200, 100, 22}, false, 0, 0);
            t = b.Build(1200, 800);
        }
        EncodeResult enc = EncodePalletFile(h, t);
        ASSERT_TRUE(enc.ok) << enc.message;
        files["kind" + std::to_string(kind)] = enc.bytes;
    }
    for (const auto& [name, bytes] : files) {
        PalletEntry line_based = FromBytes(bytes);
        ExpectSameEntry(line_based, ByteOffsetReference(bytes), name);
        ExpectSameEntry(line_based, FromBytes(ToLf(bytes)), name + " (LF)");
    }
}

class PalletFolder : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(root_ / "Tutor"); }
    // A test may leave the quarantine folder unwritable; open it again so the scratch folder can go.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(root_ / "Tutor" / "corrupt", fs::perms::owner_all, ec);
    }
    dovo::test_support::ScratchFolder scratch_{"pallet_file_test_"};
    const fs::path& root_ = scratch_.path();
    const std::string folder_ = (root_ / "Tutor").string() + "/";
};

TEST_F(PalletFolder, ReadsByBareNameIgnoringCase) {
    WriteAll(root_ / "Tutor" / "EURO1208.pa4", ReadAll(kSamples + "EURO1208.pa4"));
    PalletEntry e;
    e.Name = "euro1208.PA4";
    ReadPA4Header(e, folder_);
    EXPECT_EQ(e.Kind, 2);
    EXPECT_EQ(e.Length, 1200.0f);
    // A Windows-style folder text works too.
    PalletEntry w;
    w.Name = "EURO1208.pa4";
    std::string backslashed = folder_;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    ReadPA4Header(w, backslashed);
    EXPECT_EQ(w.Width, 800.0f);
}

TEST_F(PalletFolder, RefusesNamesThatAreNotBareAndReportsMissingFiles) {
    WriteAll(root_ / "outside.pa4", ReadAll(kSamples + "EURO1208.pa4"));
    for (const char* name :
         {"../outside.pa4", "..\\outside.pa4", "/etc/hostname", "sub/x.pa4", "C:x.pa4", "", ".", ".."}) {
        PalletEntry e;
        e.Name = name;
        try {
            ReadPA4Header(e, folder_);
            ADD_FAILURE() << "accepted " << name;
        } catch (const dovo::win::SuiteError& err) {
            EXPECT_EQ(err.number, dovo::win::kInvalidArgument) << name;
        }
        EXPECT_FALSE(PalletFilePath(folder_, name).has_value()) << name;
    }
    PalletEntry missing;
    missing.Name = "NONE.pa4";
    try {
        ReadPA4Header(missing, folder_);
        ADD_FAILURE() << "no error for a missing file";
    } catch (const dovo::win::SuiteError& err) {
        EXPECT_EQ(err.number, dovo::win::kFileNotFound);
    }
    EXPECT_FALSE(fs::exists(root_ / "Tutor" / "NONE.pa4"));  // reading never creates the file
}

TEST_F(PalletFolder, QuarantineKeepsGoodEntries) {
    WriteAll(root_ / "Tutor" / "GOOD.pa4", "x");
    fs::create_directory(root_ / "Tutor" / "corrupt");
    PalletEntry e;
    e.Name = "GOOD.pa4";
    e.Length = 800;
    e.Width = 600;
    EXPECT_TRUE(QuarantinePA4(e, folder_));
    EXPECT_TRUE(fs::exists(root_ / "Tutor" / "GOOD.pa4"));
    EXPECT_FALSE(fs::exists(root_ / "Tutor" / "corrupt" / "GOOD.pa4"));
}

TEST_F(PalletFolder, QuarantineMovesADamagedFileReplacingAnOldCopy) {
    WriteAll(root_ / "Tutor" / "BAD.pa4", "new damaged bytes");
    fs::create_directory(root_ / "Tutor" / "corrupt");
    WriteAll(root_ / "Tutor" / "corrupt" / "BAD.pa4", "old");
    PalletEntry e;
    e.Name = "BAD.pa4";
    e.Length = 800;  // width 0
    EXPECT_FALSE(QuarantinePA4(e, folder_));
    EXPECT_FALSE(fs::exists(root_ / "Tutor" / "BAD.pa4"));
    EXPECT_EQ(ReadAll(root_ / "Tutor" / "corrupt" / "BAD.pa4"), "new damaged bytes");
    // Nothing else is left behind in the damage folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "Tutor" / "corrupt"), fs::directory_iterator()), 1);
}

TEST_F(PalletFolder, QuarantineWithoutTheDamageFolderLeavesTheFile) {
    WriteAll(root_ / "Tutor" / "BAD.pa4", "bytes");
    PalletEntry e;
    e.Name = "BAD.pa4";
    e.Width = 600;  // length 0
    EXPECT_FALSE(QuarantinePA4(e, folder_));
    EXPECT_EQ(ReadAll(root_ / "Tutor" / "BAD.pa4"), "bytes");
    EXPECT_FALSE(fs::exists(root_ / "Tutor" / "corrupt"));  // never created
}

TEST_F(PalletFolder, QuarantineLeavesTheFileWhenTheCopyFails) {
    WriteAll(root_ / "Tutor" / "BAD.pa4", "bytes");
    fs::create_directory(root_ / "Tutor" / "corrupt");
    // A folder of that name in the damage folder cannot be replaced by the copy.
    fs::create_directory(root_ / "Tutor" / "corrupt" / "BAD.pa4");
    PalletEntry blocked;
    blocked.Name = "BAD.pa4";
    EXPECT_FALSE(QuarantinePA4(blocked, folder_));
    EXPECT_EQ(ReadAll(root_ / "Tutor" / "BAD.pa4"), "bytes");
    fs::remove(root_ / "Tutor" / "corrupt" / "BAD.pa4");
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    fs::permissions(root_ / "Tutor" / "corrupt", fs::perms::owner_read | fs::perms::owner_exec);
    PalletEntry e;
    e.Name = "BAD.pa4";
    EXPECT_FALSE(QuarantinePA4(e, folder_));
    EXPECT_EQ(ReadAll(root_ / "Tutor" / "BAD.pa4"), "bytes");
}

TEST_F(PalletFolder, QuarantineRefusesNamesOutsideThePalletFolder) {
    WriteAll(root_ / "victim.pa4", "keep me");
    fs::create_directory(root_ / "Tutor" / "corrupt");
    fs::create_directory_symlink(root_, root_ / "Tutor" / "link");
    for (const char* name : {"../victim.pa4", "..\\victim.pa4", "link/victim.pa4", "", ".."}) {
        PalletEntry e;
        e.Name = name;
        EXPECT_FALSE(QuarantinePA4(e, folder_)) << name;
    }
    EXPECT_EQ(ReadAll(root_ / "victim.pa4"), "keep me");
    EXPECT_TRUE(fs::is_empty(root_ / "Tutor" / "corrupt"));
    // A damage folder that is a file, not a folder, is no damage folder.
    fs::remove(root_ / "Tutor" / "corrupt");
    WriteAll(root_ / "Tutor" / "corrupt", "a file");
    WriteAll(root_ / "Tutor" / "BAD.pa4", "bytes");
    PalletEntry bad;
    bad.Name = "BAD.pa4";
    EXPECT_FALSE(QuarantinePA4(bad, folder_));
    EXPECT_TRUE(fs::exists(root_ / "Tutor" / "BAD.pa4"));
}

TEST(Fixtures, PlainTableIsReadDirectly) {
    DecodeResult r = LoadPalletFile(kData + "plain_base.pa4");
    ASSERT_TRUE(r.ok()) << r.message;
    ASSERT_EQ(r.file.placed.size(), 1u);
    const PlacedBoard& b = r.file.placed[0];
    EXPECT_EQ(b.x, 100);
    EXPECT_EQ(b.y, 200);
    EXPECT_EQ(b.length, 800);
    EXPECT_EQ(b.thickness, 22);
    EXPECT_EQ(r.file.table.closing[2], 800);
}

// The bundled samples: every kind, realistic sizes, all read back whole.
TEST(Samples, EveryKindReadsBack) {
    struct Expect {
        const char* name;
        int16_t kind;
        const char* units;
        float length, width;
        std::size_t boards;
    };
    const Expect samples[] = {
        {"EURO1208.pa4", 2, "M", 1200, 800, 20},   {"IND1210.pa4", 2, "M", 1200, 1000, 22},
        {"HALF0806.pa4", 2, "M", 800, 600, 20},    {"GMA4840.pa4", 2, "E", 48, 40, 15},
        {"SLIP1210.pa4", 5, "M", 1200, 1000, 3},   {"BIN1208.pa4", 7, "M", 1200, 800, 0},
        {"BINBASE.pa4", 8, "M", 1200, 800, 20},    {"VTRAY128.pa4", 9, "M", 1200, 800, 20},
        {"CUTBOX12.pa4", 10, "M", 1200, 1000, 22}, {"TRUCK136.pa4", 6, "M", 13600, 2480, 2},
        {"CONT40.pa4", 4, "M", 12032, 2352, 0},
    };
    for (const Expect& s : samples) {
        PalletEntry e;
        e.Name = s.name;
        ReadPA4Header(e, kSamples);
        EXPECT_EQ(e.Kind, s.kind) << s.name;
        EXPECT_EQ(e.Units, s.units) << s.name;
        EXPECT_EQ(e.Length, s.length) << s.name;
        EXPECT_EQ(e.Width, s.width) << s.name;
        EXPECT_TRUE(QuarantinePA4(e, kSamples)) << s.name;
        DecodeResult r = LoadPalletFile(kSamples + s.name);
        ASSERT_TRUE(r.ok()) << s.name << ": " << r.message;
        EXPECT_EQ(r.file.placed.size(), s.boards) << s.name;
        // Every board of a base lies within the base's footprint (the table is in whole millimetres).
        for (const PlacedBoard& b : r.file.placed) {
            if (s.kind == 6) continue;
            EXPECT_GE(b.x, 0);
            EXPECT_LE(b.x + b.extent_x, r.file.table.closing[0]) << s.name << " board " << b.number;
            EXPECT_LE(b.y + b.extent_y, r.file.table.closing[1]) << s.name << " board " << b.number;
            EXPECT_EQ(b.extent_z, b.thickness) << s.name << " board " << b.number;
        }
        std::string bytes = ReadAll(kSamples + s.name);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    }
    PalletEntry half;
    half.Name = "HALF0806.pa4";
    ReadPA4Header(half, kSamples);
    EXPECT_NE(half.Description.find('\xBD'), std::string::npos);  // Windows-1252 one half
    DecodeResult vtray = LoadPalletFile(kSamples + "VTRAY128.pa4");
    EXPECT_EQ(ReadTraySections(vtray.file.sections).type, 5);
    EXPECT_EQ(vtray.file.header.tray_measure, 50.0);
    DecodeResult gma = LoadPalletFile(kSamples + "GMA4840.pa4");
    EXPECT_EQ(gma.file.table.closing[0], 1219);  // the table in millimetres while line 3 is in inches
}

}  // namespace
