#include <gtest/gtest.h>

#include "dovo/ui/qt_host.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <memory>

#include "dovo/ui/qt_bridge.hpp"

using namespace dovo::ui;

namespace {

// What the box showed when the simulated user answered it.
struct Seen {
    bool found = false;
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton default_button = QMessageBox::NoButton;
};

// Waits for the modal message box and presses `button` (or closes the box when it is NoButton).
void AnswerNextBox(QMessageBox::StandardButton button, Seen& seen) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, button, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            if (++*tries > 500) {  // never hang the suite: give up after about five seconds
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        seen.found = true;
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.default_button = box->standardButton(box->defaultButton());
        if (button == QMessageBox::NoButton) {
            box->close();
        } else {
            box->button(button)->click();
        }
    });
    timer->start(10);
}

}  // namespace

class QtHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "ui_qt_host_tests";
            static char* argv[] = {name, nullptr};
            app_ = new QApplication(argc, argv);
        }
    }
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
    }
    static QApplication* app_;
    QtHost host_;
};
QApplication* QtHostTest::app_ = nullptr;

TEST_F(QtHostTest, PressedButtonBecomesTheAnswer) {
    struct Case {
        MsgButtons buttons;
        QMessageBox::StandardButton press;
        MsgAnswer answer;
        QMessageBox::StandardButtons shown;
    } cases[] = {
        {MsgButtons::YesNo, QMessageBox::Yes, MsgAnswer::Yes, QMessageBox::Yes | QMessageBox::No},
        {MsgButtons::YesNo, QMessageBox::No, MsgAnswer::No, QMessageBox::Yes | QMessageBox::No},
        {MsgButtons::OkCancel, QMessageBox::Ok, MsgAnswer::Ok, QMessageBox::Ok | QMessageBox::Cancel},
        {MsgButtons::OkCancel, QMessageBox::Cancel, MsgAnswer::Cancel, QMessageBox::Ok | QMessageBox::Cancel},
        {MsgButtons::YesNoCancel, QMessageBox::Cancel, MsgAnswer::Cancel,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
        {MsgButtons::AbortRetryIgnore, QMessageBox::Ignore, MsgAnswer::Ignore,
         QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore},
        {MsgButtons::RetryCancel, QMessageBox::Retry, MsgAnswer::Retry, QMessageBox::Retry | QMessageBox::Cancel},
        {MsgButtons::Ok, QMessageBox::Ok, MsgAnswer::Ok, QMessageBox::Ok},
    };
    for (const auto& c : cases) {
        Seen seen;
        AnswerNextBox(c.press, seen);
        MessageBoxRequest request;
        request.text = "question";
        request.buttons = c.buttons;
        EXPECT_EQ(host_.MessageBox(request), c.answer) << static_cast<int>(c.buttons);
        ASSERT_TRUE(seen.found);
        EXPECT_EQ(seen.buttons, c.shown);
    }
}

TEST_F(QtHostTest, ShowsConvertedTextsIconAndDefaultButton) {
    Seen seen;
    AnswerNextBox(QMessageBox::Yes, seen);
    MessageBoxRequest request;
    request.text = "Gr\xFC\xDF"
                   "e <b>\r\n10\x80";  // Windows-1252, CR LF, and markup-looking text
    request.title = "T\xE9tel";
    request.buttons = MsgButtons::YesNo;
    request.icon = MsgIcon::Exclamation;
    request.default_button = 1;
    EXPECT_EQ(host_.MessageBox(request), MsgAnswer::Yes);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.text, QString::fromUtf8("Grüße <b>\n10€"));
    EXPECT_EQ(seen.title, QString::fromUtf8("Tétel"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.default_button, QMessageBox::No);
}

TEST_F(QtHostTest, ClosingTheBoxAnswersCancelWhereThereIsOne) {
    Seen seen;
    AnswerNextBox(QMessageBox::NoButton, seen);
    MessageBoxRequest request;
    request.buttons = MsgButtons::OkCancel;
    EXPECT_EQ(host_.MessageBox(request), MsgAnswer::Cancel);
    EXPECT_TRUE(seen.found);
}

namespace {

[[noreturn]] void EndWithApplication(int code) {
    int argc = 1;
    char name[] = "end";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QtHost().EndProgram(code);
}

}  // namespace

TEST(QtHostDeathTest, EndProgramExitsWithTheCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(QtHost().EndProgram(4), ::testing::ExitedWithCode(4), "");
    EXPECT_EXIT(EndWithApplication(5), ::testing::ExitedWithCode(5), "");
}

TEST_F(QtHostTest, OnePointerForTheProgramAndZeroGivesItBack) {
    const struct {
        int16_t code;
        Qt::CursorShape shape;
    } cases[] = {
        {kPointerCross, Qt::CrossCursor},        {kPointerSizeAll, Qt::SizeAllCursor},
        {kPointerSizeNeSw, Qt::SizeBDiagCursor}, {kPointerSizeNs, Qt::SizeVerCursor},
        {kPointerSizeNwSe, Qt::SizeFDiagCursor}, {kPointerSizeWe, Qt::SizeHorCursor},
        {kPointerHourglass, Qt::WaitCursor},     {3, Qt::ArrowCursor},  // a code without a shape of its own
    };
    for (const auto& c : cases) {
        host_.SetPointer(c.code);
        ASSERT_NE(QApplication::overrideCursor(), nullptr) << c.code;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), c.shape) << c.code;
    }
    host_.SetPointer(kPointerDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the shapes replaced each other: one restore ends them
}

TEST_F(QtHostTest, PendingMessagesRunAndTheClockIsLocalTime) {
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    host_.RunPendingMessages();
    EXPECT_TRUE(ran);

    const QDateTime before = QDateTime::currentDateTime();
    const LocalDateTime now = host_.Now();
    const QDateTime seen(QDate(now.year, now.month, now.day), QTime(now.hour, now.minute, now.second, now.millisecond));
    EXPECT_LE(before.msecsTo(seen), 5000);
    EXPECT_GE(before.msecsTo(seen), 0);
}

namespace {

// Waits for the next modal dialog and closes it with the result.
void CloseNextDialog(int result, QString* title = nullptr) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, result, title] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr && ++*tries <= 500) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (dialog != nullptr) {
            if (title != nullptr) {
                *title = dialog->windowTitle();
            }
            dialog->done(result);
        }
    });
    timer->start(10);
}

struct ExecDialog : ModalDialog {
    std::string DialogName() const override { return "Exec"; }
    int Exec() override {
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("shown"));
        return dialog.exec() == QDialog::Accepted ? kDialogOk : kDialogCancel;
    }
};

}  // namespace

TEST_F(QtHostTest, ModalDialogsRunWithTheirOwnLoop) {
    QString title;
    CloseNextDialog(QDialog::Accepted, &title);
    ExecDialog dialog;
    EXPECT_EQ(host_.RunModal(dialog), kDialogOk);
    EXPECT_EQ(title, QStringLiteral("shown"));
}

namespace {

// Waits for the next modal dialog of type D, lets `look` see it (and change it), then closes it with the result.
template <class D>
void AnswerNextDialog(int result, std::function<void(D&)> look) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, result, look] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (dialog == nullptr && ++*tries <= 500) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (dialog != nullptr) {
            look(*dialog);
            static_cast<QDialog*>(dialog)->done(result);  // done is protected in the dialogs themselves
        }
    });
    timer->start(10);
}

}  // namespace

TEST_F(QtHostTest, FontDialogStartsFromTheFontGivenAndCancelGivesNothing) {
    QFont seen;
    AnswerNextDialog<QFontDialog>(QDialog::Accepted, [&seen](QFontDialog& dialog) { seen = dialog.currentFont(); });
    const std::optional<FontChoice> chosen = host_.ChooseFont(FontChoice{"DejaVu Sans", 14, true});
    EXPECT_EQ(seen.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(seen.pointSizeF(), 14);
    EXPECT_TRUE(seen.bold());
    EXPECT_EQ(chosen, (FontChoice{"DejaVu Sans", 14, true}));

    // A regular font opens as the family's upright regular style, not as the first style the family lists.
    AnswerNextDialog<QFontDialog>(QDialog::Rejected, [&seen](QFontDialog& dialog) { seen = dialog.currentFont(); });
    EXPECT_EQ(host_.ChooseFont(FontChoice{"DejaVu Sans", 9, false}), std::nullopt);
    EXPECT_EQ(seen.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_FALSE(seen.bold());
    EXPECT_FALSE(seen.italic());
}

TEST_F(QtHostTest, FontDialogKeepsAFamilyItDoesNotListAndAFractionalSizeThatWereLeftAsShown) {
    // Accepted as shown: the family missing on this system (shown as a family it has, without a bold style), the
    // size between whole points and the boldness all stay.
    AnswerNextDialog<QFontDialog>(QDialog::Accepted, [](QFontDialog&) {});
    EXPECT_EQ(host_.ChooseFont(FontChoice{"No Such Family \xE9", 10.5, true}),
              (FontChoice{"No Such Family \xE9", 10.5, true}));
    // Another family and size chosen: they are taken.
    AnswerNextDialog<QFontDialog>(QDialog::Accepted, [](QFontDialog& dialog) {
        QFont serif("DejaVu Serif", 20);
        serif.setStyleName(QStringLiteral("Book"));  // as a person picks it in the list
        dialog.setCurrentFont(serif);
    });
    EXPECT_EQ(host_.ChooseFont(FontChoice{"No Such Family", 10.5, false}), (FontChoice{"DejaVu Serif", 20, false}));
}

TEST_F(QtHostTest, ColourDialogStartsFromTheColourGivenInTheSuitesByteOrder) {
    QColor seen;
    AnswerNextDialog<QColorDialog>(QDialog::Accepted, [&seen](QColorDialog& dialog) {
        seen = dialog.currentColor();
        dialog.setCurrentColor(QColor(1, 2, 3));
    });
    EXPECT_EQ(host_.ChooseColour(0x00FAFF10u), std::optional<uint32_t>(0x00030201u));
    EXPECT_EQ(seen, QColor(0x10, 0xFF, 0xFA));  // 0x00BBGGRR: red in the low byte

    AnswerNextDialog<QColorDialog>(QDialog::Rejected, [](QColorDialog&) {});
    EXPECT_EQ(host_.ChooseColour(0), std::nullopt);
}

TEST_F(QtHostTest, PrintSettingsGoOntoThePrinterAndBack) {
    PrintSettings settings;
    settings.output_file = "/tmp/dovo_settings.pdf";
    settings.landscape = true;
    settings.copies = 2;
    settings.from_page = 2;
    settings.to_page = 3;
    settings.max_page = 4;
    QPrinter printer;
    ApplyPrintSettings(settings, printer);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.printRange(), QPrinter::PageRange);
    const PrintSettings back = ReadPrintSettings(printer, settings);
    EXPECT_EQ(back.output_file, settings.output_file);
    EXPECT_TRUE(back.landscape);
    EXPECT_EQ(back.copies, 2);
    EXPECT_EQ(back.from_page, 2);
    EXPECT_EQ(back.to_page, 3);
    EXPECT_EQ(back.max_page, 4);  // what was offered stays

    settings.from_page = settings.to_page = 0;  // all pages again
    ApplyPrintSettings(settings, printer);
    EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
    EXPECT_EQ(ReadPrintSettings(printer, settings).from_page, 0);
}

TEST_F(QtHostTest, PrintDialogOkKeepsTheChoiceAndCancelChangesNothing) {
    PrintSettings settings;
    settings.output_file = "/tmp/dovo_dialog.pdf";
    CloseNextDialog(QDialog::Rejected);
    EXPECT_FALSE(host_.ChoosePrinter(PrintDialogKind::Print, settings));
    EXPECT_EQ(settings.output_file, "/tmp/dovo_dialog.pdf");
    CloseNextDialog(QDialog::Accepted);
    EXPECT_TRUE(host_.ChoosePrinter(PrintDialogKind::Setup, settings));
    EXPECT_EQ(settings.output_file, "/tmp/dovo_dialog.pdf");
}

namespace {

// The dialog's title and the text of its confirming button.
struct DialogFace {
    QString title, confirm;
};

DialogFace FaceOf(QDialog& dialog) {
    DialogFace face{dialog.windowTitle(), QString()};
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) {
            face.confirm = ok->text().remove(QLatin1Char('&'));
        }
    }
    return face;
}

}  // namespace

// Print set-up chooses a printer and its paper for later prints: its own title and an OK button, not "Print".
TEST_F(QtHostTest, PrintSetupIsASetUpDialogNotAPrintDialog) {
    PrintSettings settings;
    DialogFace setup, print;
    AnswerNextDialog<QDialog>(QDialog::Rejected, [&setup](QDialog& d) { setup = FaceOf(d); });
    EXPECT_FALSE(host_.ChoosePrinter(PrintDialogKind::Setup, settings));
    AnswerNextDialog<QDialog>(QDialog::Rejected, [&print](QDialog& d) { print = FaceOf(d); });
    EXPECT_FALSE(host_.ChoosePrinter(PrintDialogKind::Print, settings));
    EXPECT_EQ(setup.title, QStringLiteral("Print Setup"));
    EXPECT_EQ(setup.confirm, QStringLiteral("OK"));
    EXPECT_EQ(print.title, QStringLiteral("Print"));
    EXPECT_EQ(print.confirm, QStringLiteral("Print"));
}

TEST_F(QtHostTest, TheScreenIsThePrimaryScreen) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const ScreenInfo info = host_.Screen();
    EXPECT_EQ(info.left, screen->geometry().left());
    EXPECT_EQ(info.top, screen->geometry().top());
    EXPECT_EQ(info.width, screen->geometry().width());
    EXPECT_EQ(info.height, screen->geometry().height());
    EXPECT_EQ(info.depth, screen->depth());
    EXPECT_EQ(info.logical_dpi, qRound(screen->logicalDotsPerInchX()));
    // The offscreen screen keeps nothing for a task bar.
    EXPECT_EQ(info.taskbar_auto_hide, screen->availableGeometry() == screen->geometry());
}

TEST(FileDialogFilterTest, DescriptionsInUnicodeWithTheirPatterns) {
    FileDialogRequest request;
    request.filters = {{"Load files \xE9", "*.L01 *.L02"}, {"All files", "*"}};
    EXPECT_EQ(FileDialogFilter(request), "Load files \xC3\xA9 (*.L01 *.L02);;All files (*)");
}

// The suite's RGB values (red in the low byte, the top byte ignored) and Qt's colours, both ways.
TEST(QtBridgeTest, ColoursGoToQtAndBackInTheSuitesByteOrder) {
    const struct {
        uint32_t rgb;
        QColor color;
    } cases[] = {
        {0x00000000u, QColor(0, 0, 0)},          {0x000000FFu, QColor(255, 0, 0)},
        {0x0000FF00u, QColor(0, 255, 0)},        {0x00FF0000u, QColor(0, 0, 255)},
        {0x00FAFF10u, QColor(0x10, 0xFF, 0xFA)}, {0xFF030201u, QColor(1, 2, 3)},  // the top byte is not a colour
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorFromRgb(c.rgb), c.color) << std::hex << c.rgb;
        EXPECT_EQ(RgbFromColor(c.color), c.rgb & 0x00FFFFFFu) << std::hex << c.rgb;
    }
}
