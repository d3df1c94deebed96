#pragma once
// The host the tests install: records every call of the platform hooks and answers from a script.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "dovo/ui/hooks.hpp"

namespace dovo::ui {

// Test host: records every call in order and answers message boxes from a script. An unscripted box answers
// with the first button of its set (Ok, Abort, Yes, Retry). Pending-message runs are only counted (some routines
// ask for a thousand). The clock stands still at the time set (by default 2024-03-05 14:30:15.000). Dialogs are never
// shown: a modal dialog is handed to the next scripted handler (which may look at it and returns its result), a file,
// print, font or colour dialog takes the next scripted answer; unscripted, each is cancelled. Opening with the
// desktop's handler succeeds unless told otherwise. The screen is the one set (by default the default host's).
class RecordingHost : public Host {
public:
    struct Call {
        enum Kind {
            Message,
            BeepCall,
            End,
            Pointer,
            Modal,
            FileDialog,
            PrintDialog,
            DesktopOpen,
            FontDialog,
            ColourDialog
        } kind = Message;
        MessageBoxRequest request{};  // for Message
        int exit_code = 0;            // for End
        int16_t pointer = 0;          // for Pointer
        std::string name{};           // Modal: the dialog's name; DesktopOpen: the path
        FileDialogRequest file{};     // for FileDialog
        PrintDialogKind print_kind = PrintDialogKind::Print;
        PrintSettings print{};  // for PrintDialog: the settings the dialog was given
        FontChoice font{};      // for FontDialog: the font the dialog started from
        uint32_t colour = 0;    // for ColourDialog: the colour the dialog started from
    };
    using ModalHandler = std::function<int(ModalDialog&)>;

    void Answer(MsgAnswer answer) { answers_.push_back(answer); }
    void AnswerModal(ModalHandler handler) { modal_answers_.push_back(std::move(handler)); }
    void AnswerFile(std::optional<std::string> path) { file_answers_.push_back(std::move(path)); }
    void AnswerPrint(std::optional<PrintSettings> settings) { print_answers_.push_back(std::move(settings)); }
    void AnswerFont(std::optional<FontChoice> font) { font_answers_.push_back(std::move(font)); }
    void AnswerColour(std::optional<uint32_t> colour) { colour_answers_.push_back(colour); }
    void SetDesktopOpenResult(bool result) { desktop_result_ = result; }
    void SetNow(const LocalDateTime& now) { now_ = now; }
    void SetScreen(const ScreenInfo& screen) { screen_ = screen; }
    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<std::string> MessageTexts() const;
    int BeepCount() const;
    std::vector<int16_t> Pointers() const;
    int PendingMessageRuns() const { return pending_runs_; }
    // The names of the modal dialogs shown, in order; the paths opened with the desktop's handler.
    std::vector<std::string> ModalNames() const;
    std::vector<std::string> DesktopOpens() const;

    MsgAnswer MessageBox(const MessageBoxRequest& request) override;
    void Beep() override;
    [[noreturn]] void EndProgram(int exit_code) override;
    void SetPointer(int16_t code) override;
    void RunPendingMessages() override { ++pending_runs_; }
    LocalDateTime Now() override { return now_; }
    int RunModal(ModalDialog& dialog) override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
    bool ChoosePrinter(PrintDialogKind kind, PrintSettings& settings) override;
    bool OpenWithDesktop(const std::string& path) override;
    ScreenInfo Screen() override { return screen_; }
    std::optional<FontChoice> ChooseFont(const FontChoice& start) override;
    std::optional<uint32_t> ChooseColour(uint32_t start) override;

private:
    std::vector<std::string> NamesOf(Call::Kind kind) const;

    std::deque<MsgAnswer> answers_;
    std::deque<ModalHandler> modal_answers_;
    std::deque<std::optional<std::string>> file_answers_;
    std::deque<std::optional<PrintSettings>> print_answers_;
    std::deque<std::optional<FontChoice>> font_answers_;
    std::deque<std::optional<uint32_t>> colour_answers_;
    bool desktop_result_ = true;
    std::vector<Call> calls_;
    int pending_runs_ = 0;
    LocalDateTime now_{2024, 3, 5, 14, 30, 15, 0};
    ScreenInfo screen_{};
};

}  // namespace dovo::ui
