#pragma once
// What the load editor tells the person: the dictionary's message boxes and questions, the status bar's texts, the
// editor's own message boxes, and the words for what the model gives back (its messages and the outcome of a refused
// operation). Message boxes and beeps go through the platform hooks (dovo/ui/hooks.hpp).
//
// Texts are Windows-1252 bytes, as the dictionary gives them.
#include <string>

#include "dovo/editor_model/load_model.hpp"
#include "dovo/editor_model/model_message.hpp"

namespace dovo::editor {

// --- The status bar and the caption ----------------------------------------------------------------------------------
// The status bar belongs to the main frame: the user interface installs a StatusBar; with none installed the status
// texts go nowhere, as when the main window or its status bar does not exist.
class StatusBar {
public:
    virtual ~StatusBar() = default;
    // repaint: draw the new text at once.
    virtual void SetText(const std::string& text, bool repaint) = 0;
};
void SetStatusBar(StatusBar* status_bar);
StatusBar* CurrentStatusBar();

// Installs a status bar for the lifetime of a scope and then restores the one before.
class ScopedStatusBar {
public:
    explicit ScopedStatusBar(StatusBar* status_bar);
    ~ScopedStatusBar();
    ScopedStatusBar(const ScopedStatusBar&) = delete;
    ScopedStatusBar& operator=(const ScopedStatusBar&) = delete;

private:
    StatusBar* previous_;
};

// The application's title, the caption of the editor's own message boxes (default "stackpad").
void SetAppTitle(const std::string& title);
const std::string& AppTitle();

// Sets the application's title for the lifetime of a scope and then restores the one before.
class ScopedAppTitle {
public:
    explicit ScopedAppTitle(const std::string& title);
    ~ScopedAppTitle();
    ScopedAppTitle(const ScopedAppTitle&) = delete;
    ScopedAppTitle& operator=(const ScopedAppTitle&) = delete;

private:
    std::string previous_;
};

// --- Messages ------------------------------------------------------------------------------------------------------
// DictText(first) under the caption text::kMessageCaption, then for second and third, each when not 0 (as an unsigned
// 16-bit number), a line feed and its text; OK box.
void ShowDictMessage(int first, int second = 0, int third = 0);
// The same text in a Yes/No box: 6 (Yes) or 7 (No).
int AskDictQuestion(int first, int second = 0, int third = 0);
// The status bar's text becomes DictText(n); with beep a beep follows.
void ShowStatusText(int n, bool beep);
// The status bar's text becomes text, repainted at once.
void SetStatusText(const std::string& text);
// The text in an OK box under the application's title.
void ShowAppMessage(const std::string& text);
// "Error: n" in the application's OK box (2700: the command line).
void ShowErrorNumber(int n);

// --- What the model gives back -------------------------------------------------------------------------------------
// The words of a model's message, as its OK box shows them.
std::string MessageText(const ModelMessage& message);
// Each message in the application's OK box, in order.
void Tell(const ModelMessages& messages);
// What a refused operation of the model came to (nothing for one that was done): a beep, a status text with a beep,
// or a dictionary message.
void TellOutcome(const Outcome& outcome);

}  // namespace dovo::editor
