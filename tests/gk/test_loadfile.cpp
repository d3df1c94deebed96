// Load files: a full round trip, damaged files that build nothing, missing files, and the atomic save.
#include "gk_test_util.hpp"
#include "scratch.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace dovo::gk;
namespace fs = std::filesystem;
using dovo::gk::test::Scratch;

namespace {

using dovo::test_support::ReadAll;

class GkLoadFile : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return scratch_ / name; }
    std::string WriteText(const std::string& name, const std::string& text) const { return scratch_.Write(name, text); }
    dovo::test_support::ScratchFolder scratch_{"gk_dlf_"};
    const fs::path& dir_ = scratch_.path();
};

}  // namespace

TEST_F(GkLoadFile, RoundTripKeepsEverythingAndSavesTheSameBytes) {
    Scratch s;
    GkSetWord(s.load, prop::kLoadUnits, 1);
    const int32_t pallet = GkLoadNewPalletOuter(s.load, dovo::gk::test::Fixture("eur_block.pa4"), 1000);
    const int32_t tray = GkLoadNewVTrayOuter(s.load);
    GkVTrayOuterSetFaceHeight(tray, 2, 1, 2, 3, 4, 5, 6.5);
    GkVTrayOuterSetFaceWidth(tray, 2, 10, 20, 30, 40, 50);
    GkOuterSetImageWrap(tray, "caf\xe9.bmp", 2);
    const int32_t c = GkLoadNewBoxOuter(s.load);
    GkSetString(c, prop::kOuterName, "dvPalletBase1");
    GkSetShort(c, prop::kLevel, 50);
    GkSetShort(c, prop::kFaceFlag0, -1);
    GkSetDWord(c, prop::kFaceColour0, 0xFFFFFFFFu);
    GkSetLong(c, prop::kWrapKind, -70000);
    GkSetDouble(c, prop::kLength, 1219.2000000000001);
    GkSetString(c, prop::kName, "Pallet \"<&>\" caf\xe9");
    const int32_t i0 = GkOuterNewInner(c, 0, 0, 0, 0, pallet);
    const int32_t i1 = GkOuterNewInner(c, 10, -20, 144000, 23, tray);
    GkInnerSetSequenceNo(i0, 1);
    GkInnerSetSequenceNo(i1, 0);
    GkSetDouble(i1, 7, 0.25);
    ASSERT_EQ(GkFileSave(s.file, Path("a.dlf")), kGkOk);

    const int32_t f2 = GkNewFile();
    ASSERT_EQ(GkFileLoad(f2, Path("a.dlf")), kGkOk);
    const int32_t l2 = GkFileGetLoad(f2, 0);
    ASSERT_NE(l2, 0);
    EXPECT_EQ(GkFileGetLoad(f2, 1), 0);
    const int32_t c2 = GkLoadFindOuterByStringLevel(l2, "dvPalletBase1", 50, prop::kOuterName);
    ASSERT_NE(c2, 0);
    std::string name;
    GkGetString(c2, prop::kName, name);
    EXPECT_EQ(name, "Pallet \"<&>\" caf\xe9");
    double len = 0;
    GkGetDouble(c2, prop::kLength, len);
    EXPECT_EQ(len, 1219.2000000000001);
    uint16_t w = 0;
    GkGetWord(c2, prop::kFaceFlag0, w);
    EXPECT_EQ(w, 65535);
    int32_t l32 = 0;
    GkGetLong(c2, prop::kWrapKind, l32);
    EXPECT_EQ(l32, -70000);
    // Sequence numbers and positions survive; the inners still place the right outers.
    const int32_t j0 = GkOuterGetInnerBySequence(c2, 0);
    int32_t x = 0, y = 0, z = 0;
    int16_t o = 0;
    GkInnerGetPos(j0, x, y, z);
    GkInnerGetOrientation(j0, o);
    EXPECT_EQ((std::array{x, y, z, int32_t(o)}), (std::array{10, -20, 144000, 23}));
    EXPECT_EQ(GkOuterGetNumInners(GkInnerGetOuter(GkOuterGetInnerBySequence(c2, 1))), 17);
    double q = 0;
    GkGetDouble(j0, 7, q);
    EXPECT_EQ(q, 0.25);
    uint16_t units = 0;
    GkGetWord(l2, prop::kLoadUnits, units);
    EXPECT_EQ(units, 1);

    ASSERT_EQ(GkFileSave(f2, Path("b.dlf")), kGkOk);
    EXPECT_EQ(ReadAll(dir_ / "a.dlf"), ReadAll(dir_ / "b.dlf"));
    GkDeleteFile(f2);
}

TEST_F(GkLoadFile, ReportsAreKeptAsRead) {
    const std::string text =
        "<?xml version=\"1.0\"?>\n<dovoLoadFile version=\"1\"><load><outer ref=\"1\" kind=\"box\"/>"
        "<reports><report name=\"Load plan\"><page no=\"0\"><anno kind=\"text\" x=\"1\">Hi</anno></page></report>"
        "</reports></load></dovoLoadFile>";
    const int32_t f = GkNewFile();
    ASSERT_EQ(GkFileLoad(f, WriteText("r.dlf", text)), kGkOk);
    ASSERT_EQ(GkFileSave(f, Path("r2.dlf")), kGkOk);
    const std::string saved = ReadAll(dir_ / "r2.dlf");
    for (const char* part : {"<report name=\"Load plan\">", "<page no=\"0\">", "<anno kind=\"text\" x=\"1\">Hi</anno>"})
        EXPECT_NE(saved.find(part), std::string::npos) << part;
    GkDeleteFile(f);
}

struct Damaged {
    const char* name;
    const char* body;  // inside <dovoLoadFile version="1"> ... </dovoLoadFile> unless it starts with '!'
};

class GkDamagedLoadFile : public GkLoadFile, public ::testing::WithParamInterface<Damaged> {};

TEST_P(GkDamagedLoadFile, FailsAndBuildsNothing) {
    std::string text = GetParam().body;
    if (text.empty() || text[0] != '!') {
        text = "<?xml version=\"1.0\"?>\n<dovoLoadFile version=\"1\"><load><outer ref=\"1\" kind=\"box\">"
               "<double id=\"1001\" value=\"5\"/></outer></load>" +
               text + "</dovoLoadFile>";
    } else {
        text = text.substr(1);
    }
    const int32_t f = GkNewFile();
    const int32_t before = GkFileNewLoad(f);  // what the file held before stays as it was
    EXPECT_EQ(GkFileLoad(f, WriteText("bad.dlf", text)), kGkFormatError);
    EXPECT_EQ(GkFileGetLoad(f, 0), before);
    EXPECT_EQ(GkFileGetLoad(f, 1), 0);
    // No half-built objects: the next handle follows directly.
    EXPECT_EQ(GkLoadNewBoxOuter(before), before + 1);
    GkDeleteFile(f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GkDamagedLoadFile,
    ::testing::Values(
        Damaged{"NotXml", "!this is not a load file"},
        Damaged{"Truncated",
                "!<?xml version=\"1.0\"?><dovoLoadFile version=\"1\"><load><outer ref=\"1\" kind=\"box\">"},
        Damaged{"WrongRoot", "!<loadFile version=\"1\"/>"},
        Damaged{"WrongVersion", "!<dovoLoadFile version=\"2\"><load/></dovoLoadFile>"},
        Damaged{"BadNumber", "<load><outer ref=\"1\" kind=\"box\"><double id=\"1001\" value=\"12,5\"/></outer></load>"},
        Damaged{"BadInt", "<load><outer ref=\"1\" kind=\"box\"><int id=\"450\" value=\"5x\"/></outer></load>"},
        Damaged{"UnknownKind", "<load><outer ref=\"1\" kind=\"barrel\"/></load>"},
        Damaged{"DuplicateRef", "<load><outer ref=\"1\" kind=\"box\"/><outer ref=\"1\" kind=\"box\"/></load>"},
        Damaged{"PlacesUnknownOuter",
                "<load><outer ref=\"1\" kind=\"box\"><inner places=\"9\" x=\"0\" y=\"0\" z=\"0\" orientation=\"0\" "
                "sequence=\"0\"/></outer></load>"},
        Damaged{"PlacesItself",
                "<load><outer ref=\"1\" kind=\"box\"><inner places=\"1\" x=\"0\" y=\"0\" z=\"0\" orientation=\"0\" "
                "sequence=\"0\"/></outer></load>"},
        Damaged{"OrientationOutOfRange",
                "<load><outer ref=\"1\" kind=\"box\"/><outer ref=\"2\" kind=\"box\"><inner places=\"1\" x=\"0\" "
                "y=\"0\" z=\"0\" orientation=\"24\" sequence=\"0\"/></outer></load>"},
        Damaged{"MissingPosition",
                "<load><outer ref=\"1\" kind=\"box\"/><outer ref=\"2\" kind=\"box\"><inner places=\"1\" x=\"0\" "
                "orientation=\"0\" sequence=\"0\"/></outer></load>"},
        Damaged{"FaceOutOfRange", "<load><outer ref=\"1\" kind=\"vtray\"><face n=\"6\" heights=\"\" widths=\"\"/>"
                                  "</outer></load>"},
        Damaged{"UnknownElement", "<load><widget/></load>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GkLoadFile, MissingFileAndUnwritablePlace) {
    const int32_t f = GkNewFile();
    EXPECT_EQ(GkFileLoad(f, Path("none.dlf")), kGkFileError);
    EXPECT_EQ(GkFileGetLoad(f, 0), 0);
    GkFileNewLoad(f);
    EXPECT_NE(GkFileSave(f, Path("no_folder/x.dlf")), kGkOk);
    GkDeleteFile(f);
}

TEST_F(GkLoadFile, SaveReplacesTheOldFileWholeAndLeavesNoTemporaryFiles) {
    const std::string target = WriteText("plan.dlf", "old contents");
    const int32_t f = GkNewFile();
    GkLoadNewBoxOuter(GkFileNewLoad(f));
    ASSERT_EQ(GkFileSave(f, target), kGkOk);
    EXPECT_EQ(ReadAll(target).rfind("<?xml", 0), 0u);
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
    GkDeleteFile(f);
}
