#include "dovo/editor_ui/messages.hpp"

#include <cstdint>

#include "dovo/editor_model/text_ids.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/error.hpp"

namespace dovo::editor {
namespace {

struct MessageState {
    StatusBar* status_bar = nullptr;
    std::string app_title = "stackpad";
};

MessageState& State() {
    static MessageState state;
    return state;
}

std::string DictMessageText(int first, int second, int third) {
    std::string text = DictText(first);
    for (int id : {second, third}) {
        if (uint16_t(id) == 0) continue;
        text += '\n';
        text += DictText(id);
    }
    return text;
}

// "The load has <count> <what>; a load file holds at most <most>."
std::string LimitText(const ModelMessage& m, const char* what) {
    return "The load has " + std::to_string(m.numbers[0]) + " " + what + "; a load file holds at most " +
           std::to_string(m.numbers[1]) + ".";
}

}  // namespace

// --- The status bar and the caption ----------------------------------------------------------------------------------
void SetStatusBar(StatusBar* status_bar) { State().status_bar = status_bar; }
StatusBar* CurrentStatusBar() { return State().status_bar; }
void SetAppTitle(const std::string& title) { State().app_title = title; }
const std::string& AppTitle() { return State().app_title; }

ScopedStatusBar::ScopedStatusBar(StatusBar* status_bar) : previous_(CurrentStatusBar()) { SetStatusBar(status_bar); }
ScopedStatusBar::~ScopedStatusBar() { SetStatusBar(previous_); }

ScopedAppTitle::ScopedAppTitle(const std::string& title) : previous_(AppTitle()) { SetAppTitle(title); }
ScopedAppTitle::~ScopedAppTitle() { SetAppTitle(previous_); }

// --- Messages ------------------------------------------------------------------------------------------------------
void ShowDictMessage(int first, int second, int third) {
    ui::ShowMessage(DictMessageText(first, second, third), DictText(text::kMessageCaption), ui::MsgButtons::Ok);
}

int AskDictQuestion(int first, int second, int third) {
    const ui::MsgAnswer answer =
        ui::ShowMessage(DictMessageText(first, second, third), DictText(text::kMessageCaption), ui::MsgButtons::YesNo);
    return answer == ui::MsgAnswer::Yes ? 6 : 7;
}

void ShowStatusText(int n, bool beep) {
    if (StatusBar* bar = CurrentStatusBar()) {
        bar->SetText(DictText(n), false);
        if (beep) ui::Beep();
    }
}

void SetStatusText(const std::string& text) {
    if (StatusBar* bar = CurrentStatusBar()) bar->SetText(text, true);
}

void ShowAppMessage(const std::string& text) { ui::ShowMessage(text, AppTitle(), ui::MsgButtons::Ok); }

void ShowErrorNumber(int n) { ShowAppMessage(MessageText({ModelMessage::Id::kErrorNumber, {n, 0}, {}})); }

// --- What the model gives back -------------------------------------------------------------------------------------
std::string MessageText(const ModelMessage& m) {
    using Id = ModelMessage::Id;
    const std::string first = std::to_string(m.numbers[0]);
    switch (m.id) {
    case Id::kDictionaryNotOpened: return m.text;
    case Id::kErrorNumber: return "Error: " + first;
    case Id::kFileError: return "Archive Error:: " + first + " " + std::to_string(m.numbers[1]);
    case Id::kArchiveError: return "Archive Error:: " + first;
    case Id::kInnerTypeNotFound: return "InnerType " + first + " Not Found.";
    case Id::kTooManyInnerTypes: return LimitText(m, "box types");
    case Id::kTooManyLayers: return LimitText(m, "layers");
    case Id::kTooManyBoxes: return LimitText(m, "boxes");
    case Id::kSaveFailed:
        return "Failed to save document.\n" + win::ErrorDescription(int(m.numbers[0])) + ": " + m.text;
    case Id::kBlockNotInList: return "posHit is NULL.";
    }
    return {};
}

void Tell(const ModelMessages& messages) {
    for (const ModelMessage& m : messages) ShowAppMessage(MessageText(m));
}

void TellOutcome(const Outcome& outcome) {
    switch (outcome.status) {
    case Outcome::Status::Done: break;
    case Outcome::Status::Beep: ui::Beep(); break;
    case Outcome::Status::StatusText: ShowStatusText(outcome.text, true); break;
    case Outcome::Status::Message: ShowDictMessage(outcome.text, outcome.second_text); break;
    }
}

}  // namespace dovo::editor
