#pragma once
// The production host for the windowed programs: QMessageBox, QApplication::beep, an orderly exit, one override
// cursor for the whole program, QCoreApplication::processEvents, the local clock of QDateTime, modal dialogs run with
// their own loop, QFileDialog, QPrintDialog, QFontDialog, QColorDialog, QDesktopServices for opening files, and the
// primary QScreen.
#include "dovo/ui/hooks.hpp"

class QPrinter;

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

// The filter text of a file dialog: "Load files (*.L01 *.L02);;All files (*)".
std::string FileDialogFilter(const FileDialogRequest& request);

}  // namespace dovo::ui
