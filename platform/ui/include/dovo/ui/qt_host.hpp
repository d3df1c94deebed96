#pragma once
// The production host for the windowed programs: QMessageBox, QApplication::beep, an orderly exit, one override
// cursor for the whole program, QCoreApplication::processEvents and the local clock of QDateTime.
#include "dovo/ui/hooks.hpp"

namespace dovo::ui {

class QtHost : public Host {
public:
    MsgAnswer MessageBox(const MessageBoxRequest& request) override;
    void Beep() override;
    [[noreturn]] void EndProgram(int exit_code) override;
    void SetPointer(int16_t code) override;
    void RunPendingMessages() override;
    LocalDateTime Now() override;
};

// The Qt cursor shape shown for a pointer code (the arrow for codes without a shape of their own).
int CursorShapeFor(int16_t code);

}  // namespace dovo::ui
