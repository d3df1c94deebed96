#include "recording_host.hpp"

#include <algorithm>

namespace dovo::ui {

std::vector<std::string> RecordingHost::MessageTexts() const {
    std::vector<std::string> texts;
    for (const Call& call : calls_) {
        if (call.kind == Call::Message) {
            texts.push_back(call.request.text);
        }
    }
    return texts;
}

int RecordingHost::BeepCount() const {
    int count = 0;
    for (const Call& call : calls_) {
        count += call.kind == Call::BeepCall ? 1 : 0;
    }
    return count;
}

MsgAnswer RecordingHost::MessageBox(const MessageBoxRequest& request) {
    calls_.push_back(Call{Call::Message, request, 0});
    if (answers_.empty()) {
        return FirstButton(request.buttons);
    }
    const MsgAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::vector<int16_t> RecordingHost::Pointers() const {
    std::vector<int16_t> codes;
    for (const Call& call : calls_) {
        if (call.kind == Call::Pointer) {
            codes.push_back(call.pointer);
        }
    }
    return codes;
}

void RecordingHost::Beep() { calls_.push_back(Call{Call::BeepCall, {}, 0}); }

void RecordingHost::SetPointer(int16_t code) {
    Call call{Call::Pointer};
    call.pointer = code;
    calls_.push_back(call);
}

std::vector<std::string> RecordingHost::NamesOf(Call::Kind kind) const {
    std::vector<std::string> names;
    for (const Call& call : calls_) {
        if (call.kind == kind) {
            names.push_back(call.name);
        }
    }
    return names;
}

std::vector<std::string> RecordingHost::ModalNames() const { return NamesOf(Call::Modal); }

std::vector<std::string> RecordingHost::DesktopOpens() const { return NamesOf(Call::DesktopOpen); }

int RecordingHost::RunModal(ModalDialog& dialog) {
    Call call{Call::Modal};
    call.name = dialog.DialogName();
    calls_.push_back(call);
    if (modal_answers_.empty()) {
        return kDialogCancel;
    }
    const ModalHandler handler = std::move(modal_answers_.front());
    modal_answers_.pop_front();
    return handler ? handler(dialog) : kDialogCancel;
}

std::optional<std::string> RecordingHost::ChooseFile(const FileDialogRequest& request) {
    Call call{Call::FileDialog};
    call.file = request;
    calls_.push_back(call);
    if (file_answers_.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(file_answers_.front());
    file_answers_.pop_front();
    return answer;
}

bool RecordingHost::ChoosePrinter(PrintDialogKind kind, PrintSettings& settings) {
    Call call{Call::PrintDialog};
    call.print_kind = kind;
    call.print = settings;
    calls_.push_back(call);
    if (print_answers_.empty()) {
        return false;
    }
    const std::optional<PrintSettings> answer = std::move(print_answers_.front());
    print_answers_.pop_front();
    if (!answer) {
        return false;
    }
    settings = *answer;
    return true;
}

bool RecordingHost::OpenWithDesktop(const std::string& path) {
    Call call{Call::DesktopOpen};
    call.name = path;
    calls_.push_back(call);
    return desktop_result_;
}

namespace {

// The next scripted answer of a dialog; unscripted, the dialog is cancelled.
template <class T>
std::optional<T> NextAnswer(std::deque<std::optional<T>>& answers) {
    if (answers.empty()) {
        return std::nullopt;
    }
    std::optional<T> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

}  // namespace

std::optional<FontChoice> RecordingHost::ChooseFont(const FontChoice& start) {
    Call call{Call::FontDialog};
    call.font = start;
    calls_.push_back(call);
    return NextAnswer(font_answers_);
}

std::optional<uint32_t> RecordingHost::ChooseColour(uint32_t start) {
    Call call{Call::ColourDialog};
    call.colour = start;
    calls_.push_back(call);
    return NextAnswer(colour_answers_);
}

void RecordingHost::EndProgram(int exit_code) {
    calls_.push_back(Call{Call::End, {}, exit_code});
    throw EndProgramRequested(exit_code);
}

}  // namespace dovo::ui
