#pragma once
// The load editor's main frame (status bar, menu prompts, closing through the Exit question, the caption) and its
// child frame.
#include <memory>
#include <optional>

#include "dovo/editor_ui/messages.hpp"
#include "dovo/ui/framework/framework.hpp"

namespace dovo::editor {

class CLoadModel;

class CMainFrame : public ui::MainFrame {
    Q_OBJECT
public:
    explicit CMainFrame(ui::Application& app);
    ~CMainFrame() override;

    // The status bar with its message pane, which becomes the editor's status bar; then the idle prompt.
    bool OnCreate() override;
    int OnSetMessageString(int id) override;
    void OnMenuSelect(int item, unsigned flags) override;
    void OnEnterIdle(int reason) override;
    // Closing asks the Exit question of the document; with no document it does nothing.
    void OnSysCommand(int command) override;
    // The caption after a load was read (the model is not consulted).
    void SetLoadTitle(const CLoadModel& model);

private:
    class MessagePane;
    std::unique_ptr<MessagePane> message_pane_;
    std::optional<ScopedStatusBar> status_bar_;
};

class CKvViewFrame : public ui::ChildFrame {
    Q_OBJECT
public:
    CKvViewFrame(ui::MainFrame& main_frame, ui::View* view);
    // Closing asks the Exit question of the document.
    void OnSysCommand(int command) override;
};

}  // namespace dovo::editor
