#include "dovo/ui/qt_host.hpp"

#include "dovo/ui/qt_bridge.hpp"
#include "dovo/win/text.hpp"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QFontDatabase>
#include <QFontDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace dovo::ui {

namespace {

// The buttons of each set, in the order the classic box shows them.
std::vector<QMessageBox::StandardButton> ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: return {QMessageBox::Ok};
    case MsgButtons::OkCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
    case MsgButtons::AbortRetryIgnore: return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case MsgButtons::YesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case MsgButtons::YesNo: return {QMessageBox::Yes, QMessageBox::No};
    case MsgButtons::RetryCancel: return {QMessageBox::Retry, QMessageBox::Cancel};
    }
    return {QMessageBox::Ok};
}

QMessageBox::Icon IconOf(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

MsgAnswer AnswerOf(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Abort: return MsgAnswer::Abort;
    case QMessageBox::Retry: return MsgAnswer::Retry;
    case QMessageBox::Ignore: return MsgAnswer::Ignore;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    default: return MsgAnswer::Cancel;
    }
}

// The programs hold Windows-1252 bytes with CR LF line breaks; the box wants Unicode and plain line feeds.
QString ToQt(const std::string& bytes) {
    QString text = FromCp1252(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// The font dialog finds the style to show by its name and shows the first style the family lists when the name is not
// there: a regular font of a family whose regular style is "Book" (DejaVu) would open as "Bold" or "Oblique". Name the
// family's own upright style of the boldness asked for; empty when the family has none.
QString UprightStyle(const QString& family, bool bold) {
    const QStringList styles = QFontDatabase::styles(family);
    const QStringList usual = bold ? QStringList{QStringLiteral("Bold")}
                                   : QStringList{QStringLiteral("Regular"), QStringLiteral("Book"),
                                                 QStringLiteral("Normal"), QStringLiteral("Roman")};
    for (const QString& name : usual) {
        if (styles.contains(name)) {
            return name;
        }
    }
    for (const QString& style : styles) {
        if (QFontDatabase::bold(family, style) == bold && !QFontDatabase::italic(family, style)) {
            return style;
        }
    }
    return {};
}

}  // namespace

MsgAnswer QtHost::MessageBox(const MessageBoxRequest& request) {
    const std::vector<QMessageBox::StandardButton> buttons = ButtonsOf(request.buttons);
    if (!HaveWidgets()) {
        // No widget application (a windowless program that installed this host by mistake): nobody can answer.
        return AnswerOf(buttons.front());
    }
    QMessageBox box(IconOf(request.icon), ToQt(request.title), ToQt(request.text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // a text holding "<...>" is not markup
    for (const QMessageBox::StandardButton button : buttons) {
        box.addButton(button);
    }
    const std::size_t index =
        request.default_button >= 0 && static_cast<std::size_t>(request.default_button) < buttons.size()
            ? static_cast<std::size_t>(request.default_button)
            : 0;
    box.setDefaultButton(buttons[index]);
    box.exec();

    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    if (clicked == QMessageBox::NoButton) {
        // Closed without a button: Cancel where the set has one (Escape and the close box), else the first button.
        for (const QMessageBox::StandardButton button : buttons) {
            if (button == QMessageBox::Cancel) {
                return MsgAnswer::Cancel;
            }
        }
        return AnswerOf(buttons.front());
    }
    return AnswerOf(clicked);
}

void QtHost::Beep() {
    if (HaveWidgets()) {
        QApplication::beep();
    }
}

int CursorShapeFor(int16_t code) {
    switch (code) {
    case kPointerCross: return Qt::CrossCursor;
    case kPointerSizeAll: return Qt::SizeAllCursor;
    case kPointerSizeNeSw: return Qt::SizeBDiagCursor;
    case kPointerSizeNs: return Qt::SizeVerCursor;
    case kPointerSizeNwSe: return Qt::SizeFDiagCursor;
    case kPointerSizeWe: return Qt::SizeHorCursor;
    case kPointerHourglass: return Qt::WaitCursor;
    default: return Qt::ArrowCursor;
    }
}

void QtHost::SetPointer(int16_t code) {
    if (!HaveWidgets()) {
        return;
    }
    // One override cursor stands for the program's one pointer: code 0 takes it away, any other sets its shape.
    if (code == kPointerDefault) {
        while (QApplication::overrideCursor() != nullptr) {
            QApplication::restoreOverrideCursor();
        }
        return;
    }
    const QCursor cursor(static_cast<Qt::CursorShape>(CursorShapeFor(code)));
    if (QApplication::overrideCursor() != nullptr) {
        QApplication::changeOverrideCursor(cursor);
    } else {
        QApplication::setOverrideCursor(cursor);
    }
}

void QtHost::RunPendingMessages() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents();
    }
}

LocalDateTime QtHost::Now() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return LocalDateTime{date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec()};
}

int QtHost::RunModal(ModalDialog& dialog) {
    if (!HaveWidgets()) {
        return kDialogCancel;
    }
    return dialog.Exec();
}

std::string FileDialogFilter(const FileDialogRequest& request) {
    std::string filter;
    for (const FileDialogRequest::Filter& f : request.filters) {
        if (!filter.empty()) {
            filter += ";;";
        }
        filter += win::Cp1252ToUtf8(f.description) + " (" + f.patterns + ")";
    }
    return filter;
}

std::optional<std::string> QtHost::ChooseFile(const FileDialogRequest& request) {
    if (!HaveWidgets()) {
        return std::nullopt;
    }
    const QString title = ToQt(request.title);
    QString start = QFile::decodeName(request.folder.c_str());
    if (!request.file_name.empty()) {
        start = start.isEmpty() ? QFile::decodeName(request.file_name.c_str())
                                : start + QLatin1Char('/') + QFile::decodeName(request.file_name.c_str());
    }
    const QString filter = QString::fromStdString(FileDialogFilter(request));
    const QString chosen = request.mode == FileDialogRequest::Mode::Save
                               ? QFileDialog::getSaveFileName(QApplication::activeWindow(), title, start, filter)
                               : QFileDialog::getOpenFileName(QApplication::activeWindow(), title, start, filter);
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(chosen).toStdString();
}

void ApplyPrintSettings(const PrintSettings& settings, QPrinter& printer) {
    if (!settings.output_file.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QFile::decodeName(settings.output_file.c_str()));
    } else {
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
        if (!settings.printer_name.empty()) {
            printer.setPrinterName(QString::fromStdString(settings.printer_name));
        }
    }
    printer.setPageOrientation(settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(settings.copies > 0 ? settings.copies : 1);
    printer.setFromTo(0, 0);
    printer.setPrintRange(QPrinter::AllPages);
    if (settings.from_page > 0 && settings.to_page >= settings.from_page) {
        printer.setFromTo(settings.from_page, settings.to_page);
        printer.setPrintRange(QPrinter::PageRange);
    }
}

PrintSettings ReadPrintSettings(const QPrinter& printer, const PrintSettings& offered) {
    PrintSettings settings = offered;
    settings.printer_name = printer.printerName().toStdString();
    settings.output_file =
        printer.outputFormat() == QPrinter::PdfFormat ? QFile::encodeName(printer.outputFileName()).toStdString() : "";
    settings.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    settings.copies = printer.copyCount();
    settings.from_page = 0;
    settings.to_page = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        settings.from_page = printer.fromPage();
        settings.to_page = printer.toPage();
    }
    return settings;
}

bool QtHost::ChoosePrinter(PrintDialogKind kind, PrintSettings& settings) {
    if (!HaveWidgets()) {
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    ApplyPrintSettings(settings, printer);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setMinMax(settings.min_page, settings.max_page);
    if (kind == PrintDialogKind::Setup) {
        // The set-up chooses the printer and the paper and prints nothing: its own title and an OK button. Which
        // pages to print is asked when printing.
        dialog.setWindowTitle(QStringLiteral("Print Setup"));
        for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>()) {
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
                ok->setText(QStringLiteral("OK"));
            }
        }
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    } else {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, settings.max_page > settings.min_page);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    settings = ReadPrintSettings(printer, settings);
    return true;
}

bool QtHost::OpenWithDesktop(const std::string& path) {
    if (QCoreApplication::instance() == nullptr) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(path.c_str())));
}

ScreenInfo QtHost::Screen() {
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (screen == nullptr) {
        return Host::Screen();
    }
    const auto rect_of = [](const QRect& r) {
        return PixelRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    };
    return ScreenFromGeometry(rect_of(screen->geometry()), rect_of(screen->availableGeometry()),
                              static_cast<int>(screen->logicalDotsPerInchX() + 0.5), screen->depth());
}

std::optional<FontChoice> QtHost::ChooseFont(const FontChoice& start) {
    if (!HaveWidgets()) {
        return std::nullopt;
    }
    QFont initial(ToQt(start.name));
    if (start.point_size > 0) {
        initial.setPointSizeF(start.point_size);
    }
    initial.setBold(start.bold);
    const QString style = UprightStyle(initial.family(), start.bold);
    if (!style.isEmpty()) {
        initial.setStyleName(style);
    }
    QFontDialog dialog(initial, QApplication::activeWindow());
    // A family the dialog does not list, a size between the whole sizes it offers or a style the family lacks is shown
    // as the nearest it has.
    const QFont shown = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QFont chosen = dialog.selectedFont();
    FontChoice result{ToCp1252(chosen.family()), chosen.pointSizeF(), chosen.bold()};
    // What is left as it was shown stays as it was given: opening the dialog to change the size keeps the font.
    if (chosen.family() == shown.family()) {
        result.name = start.name;
    }
    if (chosen.pointSizeF() == shown.pointSizeF() && start.point_size > 0) {
        result.point_size = start.point_size;
    }
    if (chosen.bold() == shown.bold()) {
        result.bold = start.bold;
    }
    return result;
}

std::optional<uint32_t> QtHost::ChooseColour(uint32_t start) {
    if (!HaveWidgets()) {
        return std::nullopt;
    }
    const QColor chosen = QColorDialog::getColor(ColorFromRgb(start), QApplication::activeWindow());
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return RgbFromColor(chosen);
}

void QtHost::EndProgram(int exit_code) {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::exit(exit_code);
    }
    std::exit(exit_code);
}

FrameMargins FrameMarginsOf(const QWidget& window) {
    // The platform window's frame: the widget keeps a copy of it that catches up only when the window moves or
    // changes size, and the window manager may tell a new frame after both.
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr) {
        return {};
    }
    const QMargins frame = handle->frameMargins();
    return {frame.left(), frame.top(), frame.right(), frame.bottom()};
}

WorkAreaKeeper::WorkAreaKeeper(QWidget& window) : window_(window) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installNativeEventFilter(this);
    }
}

WorkAreaKeeper::~WorkAreaKeeper() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
    }
}

void WorkAreaKeeper::Keep() {
    margins_ = FrameMarginsOf(window_);
    if (window_.windowState() != Qt::WindowNoState) {
        return;
    }
    // Placed by the window inside the frame: the widget's idea of where its frame lies may be out of date.
    const QRect inner = window_.geometry();
    const PixelRect now{inner.left(), inner.top(), inner.left() + inner.width(), inner.top() + inner.height()};
    const PixelRect fitted = FitWithinArea(now, margins_, GetWorkArea());
    if (fitted != now) {
        window_.setGeometry(fitted.left, fitted.top, fitted.Width(), fitted.Height());
    }
}

void WorkAreaKeeper::Follow() {
    if (window_.isVisible() && FrameMarginsOf(window_) != margins_) {
        Keep();
    }
}

bool WorkAreaKeeper::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    // A property of the window changed: once Qt has taken the change in, the frame may be a new one.
    if (type == "xcb_generic_event_t" && message != nullptr) {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
            if (notify->window != 0 && notify->window == window_.internalWinId()) {
                QTimer::singleShot(0, &window_, [this] { Follow(); });
            }
        }
    }
    return false;
}

}  // namespace dovo::ui
