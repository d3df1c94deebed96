#include "dovo/ui/qt_host.hpp"

#include "dovo/win/text.hpp"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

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
    QString text = QString::fromStdString(win::Cp1252ToUtf8(bytes));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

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

void QtHost::EndProgram(int exit_code) {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::exit(exit_code);
    }
    std::exit(exit_code);
}

}  // namespace dovo::ui
