// The annotation editor's widgets inside the review window: a right click on an annotation opens it through the
// modal runner (the recording host hands it to the test, which types and presses its buttons), and the review window
// acts on the verdict. Font and colour dialogs answer from the host's script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <functional>

#include "controls.hpp"
#include "dovo/gk/gk.hpp"
#include "dovo/shared/environment.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/viewer/ui/anno_frm.hpp"
#include "dovo/viewer/ui/rpt_form.hpp"
#include "qt_app.hpp"
#include "review_window_fixture.hpp"

namespace dovo::viewer::test {

using dovo::test_support::Control;
namespace {

using namespace dovo::gk;
using dovo::ui::FontChoice;

constexpr uint32_t kYellow = 0x00FFFF;

struct AnnoInfo {
    std::string text, font;
    int16_t size = 0, bold = 0;
    uint32_t back = 0, ink = 0, border = 0;
    GkRect rect;
    GkPoint anchor;
};

AnnoInfo InfoOf(int32_t item) {
    AnnoInfo i;
    GkRptPageAnnoGetInfo(item, i.text, i.font, i.size, i.bold, i.back, i.ink, i.border, i.rect, i.anchor);
    return i;
}

// The review window on a report of two pages (page 0 included), the annotation "Note" on page 1.
class AnnoFrmTest : public ReviewWindowTest {
protected:
    AnnoFrmTest() : ReviewWindowTest(2) {}
    // A right click on the annotation; the editor, when it opens, goes to `edit`.
    void ReEdit(std::function<void(ui::AnnoFrm&)> edit, QPoint at = {150, 120}) {
        host_.AnswerModal([edit](dovo::ui::ModalDialog& dialog) {
            edit(dynamic_cast<ui::AnnoFrm&>(dialog));
            return dovo::ui::kDialogOk;
        });
        Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::NoModifier, at);
        Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoModifier, at);
    }
    int32_t Annotation(int index) { return GkRptPageGetItem(GkRptGetPage(report_, 1), index); }
};

TEST_F(AnnoFrmTest, ARightClickOpensTheEditorOnTheAnnotationWithItsCaptionsAndLayout) {
    dovo::shared::SetScreenLayout();  // a 1024 x 768 screen: the 800 x 600 layout, factors 1.25
    ASSERT_EQ(dovo::shared::Shared().layout.factor_x, 1.25f);
    bool seen = false;
    ReEdit([&seen](ui::AnnoFrm& f) {
        seen = true;
        EXPECT_EQ(f.windowTitle(), "T3676");
        const std::pair<QWidget*, QString> captions[] = {
            {Control<QLabel>(f, "Label1"), "T374"},
            {Control<QPushButton>(f, "CmdOK"), "T84"},
            {Control<QPushButton>(f, "CmdPlaceOldPos"), "T83"},
            {Control<QPushButton>(f, "CmdCancel"), "T2"},
            {Control<QPushButton>(f, "CmdDelete"), "T416"},
            {Control<QPushButton>(f, "CmdcBkgColor"), "T3678"},
            {Control<QPushButton>(f, "CmdFont"), "T3680"},
            {Control<QPushButton>(f, "CmdcTextColor"), "T3679"},
            {Control<QPushButton>(f, "CmdcBrColor"), "T3677"},
            {Control<QPushButton>(f, "CmdBack"), "<"},
            {Control<QPushButton>(f, "CmdFwd"), ">"},
        };
        for (const auto& [control, caption] : captions) {
            EXPECT_EQ(control->property("text").toString(), caption);
        }
        EXPECT_EQ(Control<QPlainTextEdit>(f, "Text1")->toPlainText(), "Note");
        EXPECT_EQ(Control<QPlainTextEdit>(f, "Text1")->palette().color(QPalette::Base), QColor(255, 255, 0));
        EXPECT_EQ(Control<QPlainTextEdit>(f, "Text1")->palette().color(QPalette::Text), QColor(0, 0, 0));
        EXPECT_EQ(Control<QPlainTextEdit>(f, "Text1")->font().family(), "Arial");
        EXPECT_NEAR(Control<QPlainTextEdit>(f, "Text1")->font().pointSizeF(), 10.67, 0.005);
        EXPECT_FALSE(Control<QPlainTextEdit>(f, "Text1")->font().bold());
        EXPECT_FALSE(Control<QPushButton>(f, "CmdBack")->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(f, "CmdFwd")->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(f, "CmdPlaceOldPos")->isEnabled());
        EXPECT_EQ(Control<QLabel>(f, "lblcCount")->text(), "0");
        // A fixed border without minimise and maximise buttons, the design size at the layout's factors.
        EXPECT_EQ(f.minimumSize(), f.maximumSize());
        EXPECT_FALSE(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(f.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(f.size(), QSize(725, 330));
        EXPECT_EQ(Control<QPushButton>(f, "CmdcBrColor")->geometry(), QRect(546, 280, 169, 40));
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(host_.ModalNames(), std::vector<std::string>{"Enter text for annotation"});
}

TEST_F(AnnoFrmTest, OkReplacesTheAnnotationAtItsRectangleWithTheEditedTextAndStyle) {
    host_.AnswerFont(FontChoice{"DejaVu Serif", 12, true});
    host_.AnswerColour(0x0000FF);  // text red
    host_.AnswerColour(0xFF0000);  // background blue
    host_.AnswerColour(0x00FF00);  // border green
    ReEdit([](ui::AnnoFrm& f) {
        Control<QPlainTextEdit>(f, "Text1")
            ->setPlainText(QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                             "e\nzwei"));
        Control<QPushButton>(f, "CmdFont")->click();
        Control<QPushButton>(f, "CmdcTextColor")->click();
        Control<QPushButton>(f, "CmdcBkgColor")->click();
        Control<QPushButton>(f, "CmdcBrColor")->click();
        Control<QPushButton>(f, "CmdOK")->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(Annotation(1), 0);
    const int32_t placed = Annotation(0);
    ASSERT_NE(placed, 0);
    EXPECT_NE(placed, note_);
    const AnnoInfo i = InfoOf(placed);
    EXPECT_EQ(i.text, "Gr\xFC\xDF"
                      "e\r\nzwei");  // Windows-1252 with CR LF
    EXPECT_EQ(i.font, "DejaVu Serif");
    EXPECT_EQ(i.size, 18);
    EXPECT_EQ(i.bold, kTrue);
    EXPECT_EQ(i.ink, 0x0000FFu);
    EXPECT_EQ(i.back, 0xFF0000u);
    EXPECT_EQ(i.border, 0x00FF00u);
    EXPECT_EQ(i.rect.left, 100);
    EXPECT_EQ(i.rect.top, 100);
    EXPECT_EQ(i.rect.right, 300);
    EXPECT_EQ(i.rect.bottom, 160);
    EXPECT_EQ(i.anchor.x, 200);
    EXPECT_EQ(i.anchor.y, 180);
    EXPECT_EQ(form_->Controller().Selection(), placed);
    EXPECT_EQ(Pixel(110, 155), qRgb(0, 0, 255));  // drawn on the picture at once
    EXPECT_EQ(Folio().anno_style.text, "");
}

TEST_F(AnnoFrmTest, WhatTheDialogsReturnSurvivesARepaintAndADialogClosingOverTheForm) {
    host_.AnswerFont(FontChoice{"DejaVu Serif", 15, true});
    host_.AnswerColour(0x0000FF);
    ReEdit([](ui::AnnoFrm& f) {
        f.show();  // painted for real, as a person sees it
        QApplication::processEvents();
        Control<QPlainTextEdit>(f, "Text1")->setPlainText("Typed first");
        Control<QPushButton>(f, "CmdFont")->click();
        f.repaint();
        QApplication::processEvents();
        Control<QPushButton>(f, "CmdcTextColor")->click();
        f.repaint();
        QApplication::processEvents();
        EXPECT_EQ(Control<QPlainTextEdit>(f, "Text1")->toPlainText(), "Typed first");
        EXPECT_EQ(Control<QPlainTextEdit>(f, "Text1")->font().family(), "DejaVu Serif");
        EXPECT_EQ(Control<QPlainTextEdit>(f, "Text1")->font().pointSizeF(), 15);
        EXPECT_TRUE(Control<QPlainTextEdit>(f, "Text1")->font().bold());
        EXPECT_EQ(Control<QPlainTextEdit>(f, "Text1")->palette().color(QPalette::Text), QColor(255, 0, 0));
        Control<QPushButton>(f, "CmdOK")->click();
    });
    const AnnoInfo i = InfoOf(Annotation(0));
    EXPECT_EQ(i.text, "Typed first");
    EXPECT_EQ(i.size, 22);  // 22.5 goes to the even size
    EXPECT_EQ(i.ink, 0x0000FFu);
}

TEST_F(AnnoFrmTest, CancelAnEmptyTextDeleteAndTheCloseBoxThenAShiftDragThatPlacesThePendingText) {
    ReEdit([](ui::AnnoFrm& f) { Control<QPushButton>(f, "CmdCancel")->click(); });
    EXPECT_EQ(Annotation(0), note_);
    EXPECT_EQ(Folio().anno_style.text, "");
    // Place at new position with the text cleared: no flag, the annotation stays as it was.
    ReEdit([](ui::AnnoFrm& f) {
        Control<QPlainTextEdit>(f, "Text1")->clear();
        Control<QPushButton>(f, "CmdOK")->click();
    });
    EXPECT_EQ(Annotation(0), note_);
    EXPECT_EQ(InfoOf(note_).text, "Note");

    // The close box: neither flag, the pending text stays the annotation's.
    ReEdit([](ui::AnnoFrm& f) {
        Control<QPlainTextEdit>(f, "Text1")->setPlainText("Not taken");
        f.close();
    });
    EXPECT_EQ(Annotation(0), note_);
    EXPECT_EQ(InfoOf(note_).text, "Note");
    EXPECT_EQ(Folio().anno_style.text, "Note");
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::ShiftModifier, {400, 300});
    Mouse(QEvent::MouseMove, Qt::LeftButton, Qt::ShiftModifier, {500, 340});
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::ShiftModifier, {500, 340});
    const int32_t placed = Annotation(1);
    ASSERT_NE(placed, 0);
    const AnnoInfo i = InfoOf(placed);
    EXPECT_EQ(i.text, "Note");
    EXPECT_EQ(i.rect.left, 400);
    EXPECT_EQ(i.rect.bottom, 340);

    ReEdit([](ui::AnnoFrm& f) { Control<QPushButton>(f, "CmdDelete")->click(); });
    EXPECT_EQ(Annotation(0), placed);
    EXPECT_EQ(Annotation(1), 0);
    EXPECT_NE(Pixel(150, 150), qRgb(255, 255, 0));
}

TEST_F(AnnoFrmTest, TheFormStaysLoadedWhileHiddenUntilTheReviewWindowUnloadsIt) {
    ui::AnnoFrm* first = nullptr;
    ReEdit([&first](ui::AnnoFrm& f) {
        first = &f;
        Control<QPushButton>(f, "CmdCancel")->click();
    });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(form_->AnnotationEditor(), first);
    ui::AnnoFrm* second = nullptr;
    ReEdit([&second](ui::AnnoFrm& f) {
        second = &f;
        EXPECT_EQ(Control<QPlainTextEdit>(f, "Text1")->toPlainText(), "Note");  // filled again for this showing
        Control<QPushButton>(f, "CmdCancel")->click();
    });
    EXPECT_EQ(second, first);
    Control<QPushButton>(*form_, "CmdReport1_3")->click();
    EXPECT_EQ(form_->AnnotationEditor(), nullptr);
}

TEST_F(AnnoFrmTest, TheAnnotationButtonOpensThePoolAndUnloadsTheEditorAfterwards) {
    // Nothing in the viewer turns the pool on: the test sets what the suite would.
    form_.reset();
    Folio().AnnotationsEditable = kTrue;
    const int32_t pool = GkLoadNewReport(load_, 794, 1123);
    GkRptSetPageNo(pool, 0);
    GkRptDrawAnno(pool, "Pooled", 16, "Arial", 16, 0, 20, 20, 100, 40, kYellow, 0, 0, 70, 80);
    Folio().AnnoPoolReport = pool;
    Folio().AnnoPoolCount = 1;
    form_ = std::make_unique<ui::RptForm>();
    form_->show();
    QApplication::processEvents();
    ASSERT_TRUE(Control<QPushButton>(*form_, "CmdAnno")->isEnabled());

    host_.AnswerModal([](dovo::ui::ModalDialog& dialog) {
        auto& f = dynamic_cast<ui::AnnoFrm&>(dialog);
        EXPECT_TRUE(Control<QPushButton>(f, "CmdBack")->isEnabled());
        EXPECT_TRUE(Control<QPushButton>(f, "CmdFwd")->isEnabled());
        EXPECT_EQ(Control<QLabel>(f, "lblcCount")->text(), "2");
        Control<QPushButton>(f, "CmdBack")->click();
        EXPECT_EQ(Control<QPlainTextEdit>(f, "Text1")->toPlainText(), "Pooled");
        EXPECT_TRUE(Control<QPushButton>(f, "CmdPlaceOldPos")->isEnabled());
        Control<QPushButton>(f, "CmdPlaceOldPos")->click();
        return dovo::ui::kDialogOk;
    });
    Control<QPushButton>(*form_, "CmdAnno")->click();
    EXPECT_EQ(form_->AnnotationEditor(), nullptr);
    const int32_t again = Annotation(1);
    ASSERT_NE(again, 0);
    EXPECT_EQ(InfoOf(again).text, "Pooled");
    EXPECT_EQ(Pixel(24, 56), qRgb(255, 255, 0));  // the page shown again with it

    host_.AnswerModal([](dovo::ui::ModalDialog& dialog) {
        auto& f = dynamic_cast<ui::AnnoFrm&>(dialog);
        Control<QPlainTextEdit>(f, "Text1")->setPlainText("New one");
        Control<QPushButton>(f, "CmdOK")->click();
        return dovo::ui::kDialogOk;
    });
    Control<QPushButton>(*form_, "CmdAnno")->click();
    EXPECT_EQ(host_.MessageTexts(), std::vector<std::string>{"T3674"});
    EXPECT_EQ(host_.Pointers().back(), dovo::ui::kPointerCross);
    EXPECT_EQ(Folio().anno_style.text, "New one");
}

}  // namespace
}  // namespace dovo::viewer::test
