#pragma once
// The production host for the windowed programs: QMessageBox, QApplication::beep, an orderly exit, one override
// cursor for the whole program, QCoreApplication::processEvents, the local clock of QDateTime, modal dialogs run with
// their own loop, QFileDialog, QPrintDialog, QFontDialog, QColorDialog, QDesktopServices for opening files, and the
// primary QScreen.
#include <QAbstractNativeEventFilter>

#include "dovo/ui/hooks.hpp"

class QPrinter;
class QWidget;

namespace dovo::ui {

class QtHost : public Host {
public:
    MsgAnswer MessageBox(const MessageBoxRequest& request) override;
    void Beep() override;
    [[noreturn]] void EndProgram(int exit_code) override;
    void SetPointer(int16_t code) override;
    void RunPendingMessages() override;
    LocalDateTime Now() override;
    int RunModal(ModalDialog& dialog) override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
    bool ChoosePrinter(PrintDialogKind kind, PrintSettings& settings) override;
    bool OpenWithDesktop(const std::string& path) override;
    ScreenInfo Screen() override;
    std::optional<FontChoice> ChooseFont(const FontChoice& start) override;
    std::optional<uint32_t> ChooseColour(uint32_t start) override;
};

// The Qt cursor shape shown for a pointer code (the arrow for codes without a shape of their own).
int CursorShapeFor(int16_t code);

// The settings onto a printer, and back: the one place where print settings meet QPrinter.
void ApplyPrintSettings(const PrintSettings& settings, QPrinter& printer);
PrintSettings ReadPrintSettings(const QPrinter& printer, const PrintSettings& offered);

// The frame the window manager has put round a top-level window (none before it shows, nor without a window manager),
// as the window manager tells it now.
FrameMargins FrameMarginsOf(const QWidget& window);

// Keeps a top-level window in its normal state, with its frame, within the part of the screen left to windows: made
// smaller and moved as far as that takes. The frame is known only once the window shows, on some desktops only once
// the window manager has framed it, and it changes with the window's state: Follow fits the window again whenever
// the frame differs from the one of the last fit, and otherwise leaves a window the person has moved where it is.
// The keeper follows the frame by itself where the window manager tells it apart from any move or resize (on X11 in
// a property of the window, which may change after the window manager has restored an un-maximised window).
class WorkAreaKeeper : public QAbstractNativeEventFilter {
public:
    explicit WorkAreaKeeper(QWidget& window);
    ~WorkAreaKeeper() override;
    WorkAreaKeeper(const WorkAreaKeeper&) = delete;
    WorkAreaKeeper& operator=(const WorkAreaKeeper&) = delete;

    // Fits the window now; a maximised, minimised or full-screen window stays as it is.
    void Keep();
    // Fits it again when its frame has changed since the last fit (the window manager framed it).
    void Follow();

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    QWidget& window_;
    FrameMargins margins_;  // the frame the window was last fitted with
};

// The filter text of a file dialog: "Load files (*.L01 *.L02);;All files (*)".
std::string FileDialogFilter(const FileDialogRequest& request);

}  // namespace dovo::ui
