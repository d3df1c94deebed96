// The annotation editor's logic without widgets: the size conversion, the verdict it leaves in the pending style,
// the font and colour dialogs (scripted through the recording host), and the walk through the annotation pool.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "dovo/gk/gk.hpp"
#include "dovo/viewer/anno_editor.hpp"
#include "dovo/viewer/review.hpp"
#include "dovo/win/error.hpp"
#include "recording_host.hpp"
#include "viewer_test_support.hpp"

namespace dovo::viewer::test {
namespace {

using namespace dovo::gk;
using dovo::ui::FontChoice;
using dovo::ui::RecordingHost;

constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;

TEST(AnnoSizeTest, PointsAndKernelSizesAtFifteenTwipsToThePixel) {
    const struct {
        double points;
        int16_t kernel;
    } to_kernel[] = {
        {12, 18},   {11, 16},  // 16.5: the half goes to the even size
        {9, 14},               // 13.5
        {10.5, 16}, {8, 12},  {0, 0},
    };
    for (const auto& c : to_kernel) {
        EXPECT_EQ(PointsToKernelSize(c.points), c.kernel) << c.points;
    }
    EXPECT_NEAR(KernelSizeToPoints(16), 10.67, 0.005);
    EXPECT_EQ(KernelSizeToPoints(18), 12);
    // Whatever the box shows goes back to the kernel size it came from.
    for (int size = 1; size <= INT16_MAX; ++size) {
        ASSERT_EQ(PointsToKernelSize(KernelSizeToPoints(static_cast<int16_t>(size))), size);
    }
}

TEST(AnnoSizeTest, ASizeBeyondSixteenBitsIsAnOverflow) {
    EXPECT_EQ(PointsToKernelSize(21844.9), 32767);
    for (const double points : {21845.0, 1e9, -21846.0}) {  // 21845 x 1.5 = 32767.5 rounds to 32768
        try {
            PointsToKernelSize(points);
            ADD_FAILURE() << points;
        } catch (const dovo::win::SuiteError& error) {
            EXPECT_EQ(error.number, dovo::win::kOverflow) << points;
        }
    }
}

// The form as the controller sees it: what it was told last.
struct FakeForm : AnnoFormHost {
    void ShowBox(const TextBoxStyle& b) override { box = b; }
    void ShowCounter(int16_t index) override { counter = index; }
    void EnablePlaceOldPos(bool on) override { place_old = on; }
    void EnablePoolButtons(bool on) override { pool_buttons = on; }
    void FocusText() override { ++focus; }
    void HideForm() override { ++hidden; }

    TextBoxStyle box;
    int counter = -1;
    bool place_old = true;
    bool pool_buttons = true;
    int focus = 0;
    int hidden = 0;
};

// A report whose page 1 is the current page, and the style the review window takes from an annotation on it: the
// text "Note" in black on yellow, Arial 16 (10.67 points), not bold, a black border.
class AnnoEditorTest : public ViewerTest {
protected:
    void SetUp() override {
        UseStubDictionary(kViewerTextIds);
        file_ = GkNewFile();
        load_ = GkFileNewLoad(file_);
        report_ = GkLoadNewReport(load_, 794, 1123);
        GkRptNewPage(report_);
        GkRptSetPageNo(report_, 1);
        Folio().CurrentReport = report_;
        Folio().anno_style = AnnoStyle{"Note", 0, kYellow, 0, "Arial", 16, kFalse};
    }
    void TearDown() override { GkDeleteFile(file_); }

    // The pool report with `count` annotations on its page 0, "Pool 1" to "Pool n", box i at (100 i, 50) to
    // (100 i + 80, 90) with its anchor below it, and a red border on the second.
    void MakePool(int count) {
        const int32_t pool = GkLoadNewReport(load_, 794, 1123);
        GkRptSetPageNo(pool, 0);
        for (int i = 1; i <= count; ++i) {
            GkRptDrawAnno(pool, "Pool " + std::to_string(i), 16, "Courier", static_cast<int16_t>(14 + i), kFalse,
                          100 * i, 50, 80, 40, kYellow, 0, i == 2 ? kRed : 0, 100 * i + 40, 110);
        }
        Folio().AnnoPoolReport = pool;
        Folio().AnnoPoolCount = count;
    }

    // The form loaded and shown.
    void Open() {
        editor_.Load();
        editor_.Showing();
    }

    int32_t file_ = 0;
    int32_t load_ = 0;
    int32_t report_ = 0;
    FakeForm form_;
    AnnoController editor_{form_};
};

TEST_F(AnnoEditorTest, EachShowingFillsTheBoxFromThePendingStyleAndClearsTheFlags) {
    Folio().AnnoPoolCount = 3;
    Folio().anno_style.bold = kTrue;
    Folio().anno_style.ok = Folio().anno_style.del = kTrue;
    Open();
    EXPECT_EQ(form_.box.text, "Note");
    EXPECT_EQ(form_.box.back_colour, kYellow);
    EXPECT_EQ(form_.box.font_name, "Arial");
    EXPECT_NEAR(form_.box.point_size, 10.67, 0.005);
    EXPECT_TRUE(form_.box.bold);
    EXPECT_EQ(Folio().anno_style.ok, kFalse);
    EXPECT_EQ(Folio().anno_style.del, kFalse);
    // Outside pool mode the pool buttons are off and the counter shows the index taken at load.
    EXPECT_FALSE(form_.pool_buttons);
    EXPECT_FALSE(form_.place_old);
    EXPECT_EQ(form_.counter, 3);
    EXPECT_EQ(form_.focus, 1);

    // Shown again after a hide: the box is filled again from the style.
    editor_.SetBoxText("typed, then cancelled");
    editor_.CmdCancel();
    Folio().anno_style.text = "Other";
    Folio().AnnoPoolCount = 4;
    editor_.Showing();
    EXPECT_EQ(form_.box.text, "Other");
    EXPECT_EQ(form_.counter, 3);  // the count is read at load
}

TEST_F(AnnoEditorTest, OkWithATextTakesTheBoxIntoThePendingStyle) {
    Open();
    host_.AnswerFont(FontChoice{"Courier New", 12, true});
    host_.AnswerColour(kRed);
    host_.AnswerColour(kBlue);
    editor_.SetBoxText("Changed\r\nline");
    editor_.CmdFont();
    editor_.CmdcTextColor();
    editor_.CmdcBkgColor();
    editor_.CmdOK();
    const AnnoStyle& a = Folio().anno_style;
    EXPECT_EQ(a.text, "Changed\r\nline");
    EXPECT_EQ(a.font_name, "Courier New");
    EXPECT_EQ(a.font_size, 18);
    EXPECT_EQ(a.bold, kTrue);
    EXPECT_EQ(a.text_colour, kRed);
    EXPECT_EQ(a.back_colour, kBlue);
    EXPECT_EQ(a.border_colour, 0u);
    EXPECT_EQ(a.ok, kTrue);
    EXPECT_EQ(a.del, kFalse);
    EXPECT_EQ(form_.hidden, 1);
    EXPECT_TRUE(host_.MessageTexts().empty());
    EXPECT_TRUE(host_.Pointers().empty());
}

TEST_F(AnnoEditorTest, OkWithAnEmptyTextSetsNoFlag) {
    Open();
    editor_.SetBoxText("");
    editor_.CmdOK();
    EXPECT_EQ(Folio().anno_style.ok, kFalse);
    EXPECT_EQ(Folio().anno_style.del, kFalse);
    EXPECT_EQ(form_.hidden, 1);
}

TEST_F(AnnoEditorTest, ASizeTheKernelCannotHoldIsShownAndNothingIsTaken) {
    Open();
    const AnnoStyle before = Folio().anno_style;
    host_.AnswerFont(FontChoice{"Arial", 30000, false});
    host_.AnswerColour(kRed);
    editor_.SetBoxText("Too big");
    editor_.CmdFont();
    editor_.CmdcTextColor();
    editor_.CmdOK();
    EXPECT_EQ(Folio().anno_style, before);
    EXPECT_EQ(form_.hidden, 0);
    ASSERT_EQ(host_.MessageTexts().size(), 1u);
    EXPECT_NE(host_.MessageTexts()[0].find("#6"), std::string::npos) << host_.MessageTexts()[0];
    // A size that fits: accepted.
    host_.AnswerFont(FontChoice{"Arial", 20, false});
    editor_.CmdFont();
    editor_.CmdOK();
    EXPECT_EQ(Folio().anno_style.font_size, 30);
    EXPECT_EQ(Folio().anno_style.text_colour, kRed);
    EXPECT_EQ(Folio().anno_style.ok, kTrue);
}

TEST_F(AnnoEditorTest, TheDialogsStartFromTheBoxAndTheBorderGoesIntoTheStyleAtOnce) {
    Folio().anno_style.border_colour = kBlue;
    Folio().anno_style.text_colour = kRed;
    Open();
    host_.AnswerFont(std::nullopt);
    host_.AnswerColour(std::nullopt);
    host_.AnswerColour(std::nullopt);
    host_.AnswerColour(0x00AA00);  // the border
    host_.AnswerColour(0x0000AA);  // the text
    editor_.CmdFont();
    editor_.CmdcTextColor();
    editor_.CmdcBkgColor();
    EXPECT_EQ(form_.box, BoxOf(Folio().anno_style));  // cancelled dialogs change nothing
    editor_.CmdcBrColor();
    editor_.CmdcTextColor();
    EXPECT_EQ(Folio().anno_style.border_colour, 0x00AA00u);
    EXPECT_EQ(Folio().anno_style.text_colour, kRed);  // only with OK
    EXPECT_EQ(form_.box.text_colour, 0x0000AAu);
    EXPECT_EQ(form_.focus, 6);  // the showing, then each dialog gives the focus back to the box

    std::vector<RecordingHost::Call> dialogs;
    for (const auto& call : host_.Calls()) {
        if (call.kind == RecordingHost::Call::FontDialog || call.kind == RecordingHost::Call::ColourDialog) {
            dialogs.push_back(call);
        }
    }
    ASSERT_EQ(dialogs.size(), 5u);
    EXPECT_EQ(dialogs[0].font.name, "Arial");
    EXPECT_NEAR(dialogs[0].font.point_size, 10.67, 0.005);
    EXPECT_FALSE(dialogs[0].font.bold);
    EXPECT_EQ(dialogs[1].colour, kRed);
    EXPECT_EQ(dialogs[2].colour, kYellow);
    EXPECT_EQ(dialogs[3].colour, kBlue);
    EXPECT_EQ(dialogs[4].colour, kRed);

    editor_.CmdCancel();  // the border stays, the text colour goes
    EXPECT_EQ(Folio().anno_style.border_colour, 0x00AA00u);
    EXPECT_EQ(Folio().anno_style.text_colour, kRed);
    EXPECT_EQ(Folio().anno_style.text, "");
    EXPECT_EQ(Folio().anno_style.ok, kFalse);
}

TEST_F(AnnoEditorTest, DeleteOutsideThePoolAndInIt) {
    Open();
    editor_.CmdDelete();
    EXPECT_EQ(Folio().anno_style.del, kTrue);
    EXPECT_EQ(Folio().anno_style.text, "");
    EXPECT_EQ(form_.hidden, 1);

    Folio().anno_style.pool_mode = kTrue;
    Folio().anno_style.text = "Pooled";
    editor_.Showing();
    editor_.CmdDelete();
    EXPECT_EQ(Folio().anno_style.del, kFalse);
    EXPECT_EQ(Folio().anno_style.text, "Pooled");
    EXPECT_EQ(form_.hidden, 1);  // the form stays
    EXPECT_EQ(host_.MessageTexts(), std::vector<std::string>{"T3675"});
}

TEST_F(AnnoEditorTest, OkInPoolModeSaysHowToPlaceTheTextAndSetsTheCrosshair) {
    Folio().anno_style.pool_mode = kTrue;
    Open();
    editor_.SetBoxText("From the pool");
    editor_.CmdOK();
    EXPECT_EQ(Folio().anno_style.ok, kTrue);
    ASSERT_EQ(host_.MessageTexts(), std::vector<std::string>{"T3674"});
    for (const auto& call : host_.Calls()) {
        if (call.kind == RecordingHost::Call::Message) {
            EXPECT_EQ(call.request.title, "T48");
            EXPECT_EQ(call.request.icon, dovo::ui::MsgIcon::Information);
        }
    }
    EXPECT_EQ(host_.Pointers(), std::vector<int16_t>{dovo::ui::kPointerCross});
    EXPECT_EQ(host_.BeepCount(), 1);
}

TEST_F(AnnoEditorTest, ThePoolIsWalkedOnPageZeroOfThePoolReport) {
    MakePool(3);
    Folio().anno_style.pool_mode = kTrue;
    Folio().anno_style.text.clear();
    Open();
    EXPECT_EQ(editor_.PoolPage(), GkRptGetPage(Folio().AnnoPoolReport, 0));
    EXPECT_TRUE(form_.pool_buttons);
    EXPECT_FALSE(form_.place_old);
    EXPECT_EQ(form_.counter, 4);  // the next new one
    editor_.CmdFwd();             // past the count already: nothing
    EXPECT_EQ(form_.counter, 4);

    editor_.CmdBack();
    EXPECT_EQ(form_.counter, 3);
    EXPECT_TRUE(form_.place_old);
    EXPECT_EQ(form_.box.text, "Pool 3");
    EXPECT_EQ(form_.box.font_name, "Courier");
    EXPECT_EQ(Folio().anno_style.font_size, 17);
    editor_.CmdBack();
    EXPECT_EQ(Folio().anno_style.text, "Pool 2");
    EXPECT_EQ(Folio().anno_style.border_colour, kRed);
    editor_.CmdBack();
    EXPECT_EQ(form_.counter, 1);
    editor_.CmdBack();  // below 2: nothing
    EXPECT_EQ(form_.counter, 1);
    EXPECT_EQ(form_.box.text, "Pool 1");

    editor_.CmdFwd();
    EXPECT_EQ(form_.box.text, "Pool 2");
    editor_.CmdFwd();
    editor_.CmdFwd();  // past the count: the box empties, its style stays
    EXPECT_EQ(form_.counter, 4);
    EXPECT_EQ(form_.box.text, "");
    EXPECT_EQ(form_.box.font_name, "Courier");
    EXPECT_EQ(Folio().anno_style.text, "");
    EXPECT_FALSE(form_.place_old);
}

TEST_F(AnnoEditorTest, PlaceAtOldPositionDrawsThePoolItemOnTheCurrentReport) {
    MakePool(2);
    Folio().anno_style.pool_mode = kTrue;
    Open();
    editor_.CmdBack();
    editor_.CmdBack();  // "Pool 1" at (100, 50) to (180, 90), anchor (140, 110)
    EXPECT_FALSE(editor_.PlacedOnReport());
    editor_.CmdPlaceOldPos();
    EXPECT_TRUE(editor_.PlacedOnReport());
    EXPECT_EQ(form_.hidden, 1);
    EXPECT_EQ(Folio().anno_style.ok, kFalse);
    const int32_t placed = GkRptPageGetItem(GkRptGetPage(report_, 1), 0);
    ASSERT_NE(placed, 0);
    EXPECT_EQ(editor_.PoolItem(), placed);
    AnnoStyle style;
    GkRect rect;
    GkPoint anchor;
    ASSERT_EQ(ReadAnnoInfo(placed, style, rect, anchor), kGkOk);
    EXPECT_EQ(style.text, "Pool 1");
    EXPECT_EQ(style.font_size, 15);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 50);
    EXPECT_EQ(rect.right, 180);
    EXPECT_EQ(rect.bottom, 90);
    EXPECT_EQ(anchor.x, 140);
    EXPECT_EQ(anchor.y, 110);
}

TEST_F(AnnoEditorTest, ALongTextIsReadWholeSoThatPlacingItAgainLosesNothing) {
    const std::string long_text(300, 'x');
    const std::string long_font(90, 'F');
    const int32_t item =
        GkRptDrawAnno(report_, long_text, 16, long_font, 16, 0, 10, 10, 100, 40, kYellow, 0, 0, 60, 70);
    AnnoStyle style;
    GkRect rect;
    GkPoint anchor;
    ASSERT_EQ(ReadAnnoInfo(item, style, rect, anchor), kGkOk);
    EXPECT_EQ(style.text, long_text);
    EXPECT_EQ(style.font_name, long_font);
}

TEST_F(AnnoEditorTest, AnItemThatIsNoAnnotationGivesTheDefaults) {
    Open();  // no pool: the pool page and item are 0
    EXPECT_EQ(editor_.PoolPage(), 0);
    EXPECT_NE(editor_.GetAnnoInfo(), 0);
    const AnnoStyle& a = Folio().anno_style;
    EXPECT_EQ(a.text, "");
    EXPECT_EQ(a.font_name, "");
    EXPECT_EQ(a.font_size, 12);
    EXPECT_EQ(a.bold, kFalse);
    EXPECT_EQ(a.back_colour, kEraseColour);
    EXPECT_EQ(a.text_colour, 0u);
    EXPECT_EQ(a.border_colour, 0u);
    EXPECT_EQ(form_.box.point_size, 8);
}

}  // namespace
}  // namespace dovo::viewer::test
