#pragma once
// The production host for the windowed programs: QMessageBox, QApplication::beep, and an orderly exit.
#include "dovo/ui/hooks.hpp"

namespace dovo::ui {

class QtHost : public Host {
public:
    MsgAnswer MessageBox(const MessageBoxRequest& request) override;
    void Beep() override;
    [[noreturn]] void EndProgram(int exit_code) override;
};

}  // namespace dovo::ui
