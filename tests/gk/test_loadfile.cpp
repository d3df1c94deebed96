// Load files: a full round trip, damaged files that build nothing, missing files, and the atomic save.
#include "gk_test_util.hpp"
#include "scratch.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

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

// Every kind of report item, an annotation moved after it was made, a picture of an outer deleted before the
// save, and a second report: read back into the model, current page 1, and saved again to the same bytes.
TEST_F(GkLoadFile, ReportsRoundTripThroughTheModel) {
    Scratch s;
    const int32_t box = GkLoadNewBoxOuter(s.load);
    const int32_t layer = GkLoadNewBoxOuter(s.load);
    const int32_t gone = GkLoadNewBoxOuter(s.load);
    GkOuterNewInner(layer, 0, 0, 0, 1, box);
    const int32_t r = GkLoadNewReport(s.load, 794, 1123);
    const int32_t p1 = GkRptNewPage(r);
    const int32_t p2 = GkRptNewPage(r);
    GkRptPageAddText(p1, {10, 20, 300, 60}, "Load \"<&>\" caf\xe9\r\n  two", "Times", 27, -1, 0x112233, kGkAlignRight);
    GkRptPageAddLine(p1, {10, 70}, {-300, 32767}, 0x445566, 3);
    GkRptPageAddRect(p1, {10, 80, 20, 90}, 0xFFFFFF, kGkNoColour);
    GkRptPageAddRect(p1, {10, 80, 20, 90}, kGkNoColour, 0);
    GkRptPageAddOuterPicture(p2, {0, 0, 100, 100}, layer);
    GkRptPageAddLayerPlan(p2, {0, 100, 100, 200}, layer);
    GkRptPageAddOuterPicture(p2, {0, 200, 100, 300}, gone);
    GkRptPageAddPictureFile(p2, {0, 300, 100, 400}, "logo.png");
    GkRptSetPageNo(r, 2);
    const int32_t a = GkRptDrawAnno(r, " Check\r\n\tthis ", 16, "Arial", 18, 0, 40, 50, 60, 30, 0x00FFFF, 1, 2, 70, 95);
    GkRptDrawAnno(r, "second", -3, "Courier", 12, -1, 0, 0, 5, 5, 3, 4, 5, 6, 7);
    GkRptPageAnnoMove(a, 5, 5, kGkHitBox, nullptr, 0);
    GkLoadNewReport(s.load, 1123, 794);
    GkLoadDeleteOuter(gone);
    ASSERT_EQ(GkFileSave(s.file, Path("r.dlf")), kGkOk);

    const int32_t f2 = GkNewFile();
    ASSERT_EQ(GkFileLoad(f2, Path("r.dlf")), kGkOk);
    const int32_t l2 = GkFileGetLoad(f2, 0);
    ASSERT_EQ(GkLoadGetNumReports(l2), 2);
    const int32_t r2 = GkLoadGetReport(l2, 0);
    EXPECT_EQ(GkRptGetNumPages(r2), 3);
    EXPECT_EQ(GkRptGetNumPages(GkLoadGetReport(l2, 1)), 1);
    int32_t width = 0, height = 0;
    GkRptGetPageSize(GkLoadGetReport(l2, 1), width, height);
    EXPECT_EQ((std::array{width, height}), (std::array{1123, 794}));
    const int32_t a2 = GkRptPageGetItem(GkRptGetPage(r2, 2), 0);
    std::string text, font;
    int16_t size = 0, bold = 0;
    uint32_t bg = 0, fg = 0, border = 0;
    GkRect rect;
    GkPoint anchor;
    ASSERT_EQ(GkRptPageAnnoGetInfo(a2, text, font, size, bold, bg, fg, border, rect, anchor), kGkOk);
    EXPECT_EQ(text, " Check\r\n\tthis ");
    EXPECT_EQ(font, "Arial");
    EXPECT_EQ(
        (std::array{int32_t(size), int32_t(bold), rect.left, rect.top, rect.right, rect.bottom, anchor.x, anchor.y}),
        (std::array{18, 0, 45, 55, 105, 85, 75, 100}));
    EXPECT_EQ((std::array{bg, fg, border}), (std::array{0x00FFFFu, 1u, 2u}));
    EXPECT_NE(GkRptPageGetItem(GkRptGetPage(r2, 2), 1), 0);
    // A report just read shows page 1: a new annotation goes there.
    const int32_t fresh = GkRptDrawAnno(r2, "new", 16, "Arial", 16, 0, 0, 0, 5, 5, 0, 0, 0, 0, 0);
    EXPECT_EQ(GkRptPageGetItem(GkRptGetPage(r2, 1), 0), fresh);
    GkRptPageDeleteItem(GkRptGetPage(r2, 1), fresh);

    ASSERT_EQ(GkFileSave(f2, Path("r2.dlf")), kGkOk);
    const std::string saved = ReadAll(dir_ / "r.dlf");
    EXPECT_EQ(saved, ReadAll(dir_ / "r2.dlf"));
    // The picture of the deleted outer stays, as an empty frame without an outer.
    EXPECT_NE(saved.find("<picture left=\"0\" top=\"200\" right=\"100\" bottom=\"300\" />"), std::string::npos)
        << saved;
    GkDeleteFile(f2);
}

// A load without reports writes no <reports> element, as before reports were kept in the model.
TEST_F(GkLoadFile, ALoadWithoutReportsWritesNoReportsElement) {
    Scratch s;
    GkLoadNewBoxOuter(s.load);
    ASSERT_EQ(GkFileSave(s.file, Path("plain.dlf")), kGkOk);
    EXPECT_EQ(ReadAll(dir_ / "plain.dlf").find("reports"), std::string::npos);
}

struct Damaged {
    std::string name;
    std::string body;  // inside <dovoLoadFile version="1"> ... </dovoLoadFile> unless it starts with '!'
};

// A load with one box outer (ref 1) and these reports.
std::string WithReports(const std::string& reports) {
    return "<load><outer ref=\"1\" kind=\"box\"/><reports>" + reports + "</reports></load>";
}
// One report of a 794 x 1123 page 0 and a page 1 holding these items.
std::string WithItems(const std::string& items) {
    return WithReports("<report width=\"794\" height=\"1123\"><page n=\"0\"/><page n=\"1\">" + items +
                       "</page></report>");
}
std::string Pages(int count) {
    std::string pages;
    for (int n = 0; n < count; ++n) pages += "<page n=\"" + std::to_string(n) + "\"/>";
    return WithReports("<report width=\"10\" height=\"10\">" + pages + "</report>");
}
const std::string kAnno = "<anno left=\"0\" top=\"0\" right=\"10\" bottom=\"10\" x=\"5\" y=\"20\" style=\"16\" "
                          "font=\"Arial\" size=\"16\" bold=\"0\" background=\"65535\" textColour=\"0\" border=\"0\" ";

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
    // One line for a person on why.
    const std::string why = GkFileLoadError();
    EXPECT_EQ(why.rfind("The file ", 0), 0u) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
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
        Damaged{"UnknownElement", "<load><widget/></load>"}, Damaged{"UnknownReportElement", WithReports("<chart/>")},
        Damaged{"UnknownPageElement", WithReports("<report width=\"10\" height=\"10\"><sheet n=\"0\"/></report>")},
        Damaged{"UnknownItem", WithItems("<circle left=\"0\"/>")},
        Damaged{"ItemWithAChild", WithItems(kAnno + "text=\"a\"><b/></anno>")},
        Damaged{"MissingText", WithItems(kAnno + "/>")},
        Damaged{"BadSize", WithItems("<text left=\"0\" top=\"0\" right=\"9\" bottom=\"9\" text=\"a\" "
                                     "font=\"Arial\" size=\"1x\" bold=\"0\" colour=\"0\" align=\"0\"/>")},
        Damaged{"SizeZero", WithItems("<text left=\"0\" top=\"0\" right=\"9\" bottom=\"9\" text=\"a\" "
                                      "font=\"Arial\" size=\"0\" bold=\"0\" colour=\"0\" align=\"0\"/>")},
        Damaged{"AlignOutOfRange", WithItems("<text left=\"0\" top=\"0\" right=\"9\" bottom=\"9\" text=\"a\" "
                                             "font=\"Arial\" size=\"9\" bold=\"0\" colour=\"0\" align=\"3\"/>")},
        Damaged{"BoldNotAFlag", WithItems("<text left=\"0\" top=\"0\" right=\"9\" bottom=\"9\" text=\"a\" "
                                          "font=\"Arial\" size=\"9\" bold=\"1\" colour=\"0\" align=\"0\"/>")},
        Damaged{"ColourOutOfRange",
                WithItems("<rect left=\"0\" top=\"0\" right=\"9\" bottom=\"9\" fill=\"16777216\"/>")},
        Damaged{"NegativeColour", WithItems("<rect left=\"0\" top=\"0\" right=\"9\" bottom=\"9\" border=\"-1\"/>")},
        Damaged{"CoordinateOutOfRange", WithItems("<rect left=\"-32768\" top=\"0\" right=\"9\" bottom=\"9\"/>")},
        Damaged{"BoxInsideOut", WithItems("<rect left=\"10\" top=\"0\" right=\"9\" bottom=\"9\"/>")},
        Damaged{"LineTooWide", WithItems("<line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"9\" colour=\"0\" width=\"9601\"/>")},
        Damaged{"PagesFromOne", WithReports("<report width=\"10\" height=\"10\"><page n=\"1\"/></report>")},
        Damaged{"PagesWithAGap",
                WithReports("<report width=\"10\" height=\"10\"><page n=\"0\"/><page n=\"2\"/></report>")},
        Damaged{"PageTwice", WithReports("<report width=\"10\" height=\"10\"><page n=\"0\"/><page n=\"0\"/></report>")},
        Damaged{"NoPages", WithReports("<report width=\"10\" height=\"10\"/>")}, Damaged{"OverMaxPages", Pages(10000)},
        Damaged{"PageTooWide", WithReports("<report width=\"9601\" height=\"10\"><page n=\"0\"/></report>")},
        Damaged{"PageWithoutHeight", WithReports("<report width=\"10\" height=\"0\"><page n=\"0\"/></report>")},
        Damaged{"OuterNotInTheLoad", WithItems("<picture left=\"0\" top=\"0\" right=\"9\" bottom=\"9\" outer=\"2\"/>")},
        Damaged{"PlanOfANegativeRef", WithItems("<plan left=\"0\" top=\"0\" right=\"9\" bottom=\"9\" outer=\"-1\"/>")},
        Damaged{"PictureInAFolder",
                WithItems("<image left=\"0\" top=\"0\" right=\"9\" bottom=\"9\" name=\"../logo.png\"/>")},
        Damaged{"PictureWithADrive",
                WithItems("<image left=\"0\" top=\"0\" right=\"9\" bottom=\"9\" name=\"C:logo.png\"/>")},
        Damaged{"TextTooLong", WithItems(kAnno + "text=\"" + std::string(32768, 'x') + "\"/>")},
        Damaged{"TwoReportsElements", "<load><reports/><reports/></load>"}),
    [](const auto& info) { return info.param.name; });

// The well-formed neighbours of the damaged cases read: each item kind, the page limit, the longest text.
TEST_F(GkLoadFile, ReportsAtTheirLimitsRead) {
    const std::string items =
        kAnno + "text=\"" + std::string(32767, 'x') + "\"/>" +
        "<text left=\"-32767\" top=\"0\" right=\"32767\" bottom=\"9\" text=\"a\" font=\"\" size=\"32767\" "
        "bold=\"-1\" colour=\"16777215\" align=\"2\"/>"
        "<line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"9\" colour=\"0\" width=\"9600\"/>"
        "<rect left=\"0\" top=\"0\" right=\"0\" bottom=\"0\"/>"
        "<picture left=\"0\" top=\"0\" right=\"9\" bottom=\"9\" outer=\"1\"/>"
        "<plan left=\"0\" top=\"0\" right=\"9\" bottom=\"9\"/>"
        "<image left=\"0\" top=\"0\" right=\"9\" bottom=\"9\" name=\"logo.png\"/>";
    for (const std::string& body : {WithItems(items), Pages(9999)}) {
        const std::string text = "<?xml version=\"1.0\"?>\n<dovoLoadFile version=\"1\">" + body + "</dovoLoadFile>";
        const int32_t f = GkNewFile();
        EXPECT_EQ(GkFileLoad(f, WriteText("good.dlf", text)), kGkOk);
        GkDeleteFile(f);
    }
}

TEST_F(GkLoadFile, AFailedLoadSaysWhyInOneLine) {
    ASSERT_EQ(::mkfifo(Path("pipe.dlf").c_str(), 0600), 0);
    const struct {
        std::string path;
        std::string why;
    } cases[] = {
        {Path("none.dlf"), "The file cannot be read: No such file or directory."},
        {dir_.string(), "The file cannot be read: Is a directory."},
        {Path("pipe.dlf"), "The file cannot be read: it is not a regular file."},
        {WriteText("text.dlf", "one\ntwo <"), "The file is not a load file: Could not determine tag type on line 2."},
        {WriteText("cut.dlf", "<?xml version=\"1.0\"?>\n<dovoLoadFile version=\"1\">\n<load>\n"),
         "The file is not a load file: Start-end tags mismatch on line 3."},
        {WriteText("kind.dlf", "<?xml version=\"1.0\"?>\n<dovoLoadFile version=\"1\">\n<load>\n"
                               "<outer ref=\"1\" kind=\"barrel\"/>\n</load>\n</dovoLoadFile>\n"),
         "The file is damaged: the element <outer> on line 4 is not valid."},
        {WriteText("item.dlf", "<?xml version=\"1.0\"?>\n<dovoLoadFile version=\"1\"><load><reports>\n"
                               "<report width=\"10\" height=\"10\"><page n=\"0\">\n\n"
                               "<rect left=\"5\" top=\"0\" right=\"1\" bottom=\"1\"/>\n"
                               "</page></report></reports></load></dovoLoadFile>\n"),
         "The file is damaged: the element <rect> on line 5 is not valid."},
        {WriteText("root.dlf", "<loadFile version=\"1\"/>"),
         "The file is damaged: the element <loadFile> on line 1 is not valid."},
    };
    for (const auto& c : cases) {
        const int32_t f = GkNewFile();
        EXPECT_NE(GkFileLoad(f, c.path), kGkOk) << c.path;
        EXPECT_EQ(GkFileLoadError(), c.why) << c.path;
        GkDeleteFile(f);
    }
    // A load that succeeds leaves nothing to say.
    const int32_t f = GkNewFile();
    GkFileLoad(f, Path("none.dlf"));
    EXPECT_EQ(GkFileLoad(f, WriteText("good.dlf", "<dovoLoadFile version=\"1\"/>")), kGkOk);
    EXPECT_EQ(GkFileLoadError(), "");
    GkDeleteFile(f);
}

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
