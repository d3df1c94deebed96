#include "dovo/editor_ui/main_frame.hpp"

#include "dovo/editor_model/load_model.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/editor_ui/editor_document.hpp"
#include "dovo/editor_ui/ids.hpp"
#include "dovo/editor_ui/menus.hpp"

namespace dovo::editor {

namespace {

// System-menu commands become prompt ids 0xEF00 and up, one per command.
constexpr int kFirstSystemCommand = 0xF000;
constexpr int kLastSystemCommand = 0xF1EF;
constexpr int kFirstSystemPrompt = 0xEF00;
constexpr int kLastMenuCommand = 0xFEFF;

}  // namespace

// The status bar's message pane as the editor's text routines see it.
class CMainFrame::MessagePane : public StatusBar {
public:
    explicit MessagePane(ui::MainFrame& frame) : frame_(frame) {}
    void SetText(const std::string& text, bool repaint) override { frame_.SetMessageText(text, repaint); }

private:
    ui::MainFrame& frame_;
};

CMainFrame::CMainFrame(ui::Application& app) : ui::MainFrame(app) { SetTitle(" "); }

CMainFrame::~CMainFrame() = default;

bool CMainFrame::OnCreate() {
    if (!ui::MainFrame::OnCreate() || !CreateStatusBar()) {
        return false;
    }
    message_pane_ = std::make_unique<MessagePane>(*this);
    status_bar_.emplace(message_pane_.get());
    OnSetMessageString(cmd::kIdleMessage);
    return true;
}

int CMainFrame::OnSetMessageString(int id) {
    const int text_id = PromptTextId(id);
    if (!HasMessageBar() || text_id == 0) {
        return ui::MainFrame::OnSetMessageString(id);
    }
    const int previous = LastShownId();
    SetMessageText(DictText(text_id));
    SetLastShownId(id);
    SetTrackedId(id);
    return previous;
}

void CMainFrame::OnMenuSelect(int item, unsigned flags) {
    if (flags == ui::mf::kClosed) {
        SetTrackedId(App().InHelpMode() ? cmd::kHelpModeMessage : cmd::kIdleMessage);
        OnSetMessageString(TrackedId());
        return;
    }
    constexpr unsigned kNoPrompt = ui::mf::kSeparator | ui::mf::kPopup | ui::mf::kMenuBreak | ui::mf::kMenuBarBreak;
    if (item == 0 || (flags & kNoPrompt) != 0) {
        SetTrackedId(0);
    } else if (item >= kFirstSystemCommand && item <= kLastSystemCommand) {
        SetTrackedId(kFirstSystemPrompt + (item - kFirstSystemCommand) / 16);
    } else if (item > kLastMenuCommand) {
        SetTrackedId(cmd::kMdiChildMessage);
    } else {
        SetTrackedId(item);
    }
}

void CMainFrame::OnEnterIdle(int reason) {
    if (reason == ui::kIdleForMenu && TrackedId() != LastShownId()) {
        OnSetMessageString(TrackedId());
    }
}

void CMainFrame::OnSysCommand(int command) {
    if ((command & 0xFFF0) == ui::sc::kClose) {
        CloseRequested();
        return;
    }
    ui::MainFrame::OnSysCommand(command);
}

void CMainFrame::SetLoadTitle(const CLoadModel&) {
    const std::string title = DictText(text::kLoadTitle) + " ";
    if (title != Title()) {
        SetTitle(title);
    }
}

CKvViewFrame::CKvViewFrame(ui::MainFrame& main_frame, ui::View* view) : ui::ChildFrame(main_frame, view) {}

void CKvViewFrame::OnSysCommand(int command) {
    if ((command & 0xFFF0) == ui::sc::kClose) {
        CloseRequested();
        return;
    }
    ui::ChildFrame::OnSysCommand(command);
}

}  // namespace dovo::editor
