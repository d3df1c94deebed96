#pragma once
// Commands of the windowed programs' framework: ids as the classic class library numbers them, a command table
// (id: handler and update rule), menus described as data and built at run time, and accelerator tables.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QKeyCombination>

namespace dovo::ui {

// Command ids the framework handles or knows.
namespace cmd {
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFilePrintSetup = 57606;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFilePrintPreview = 57609;
inline constexpr int kFileMruFirst = 57616;  // the recent-file placeholder
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditUndo = 57643;
inline constexpr int kWindowCascade = 57650;
inline constexpr int kWindowTileHorz = 57652;
inline constexpr int kAppAbout = 57664;
inline constexpr int kAppExit = 57665;
inline constexpr int kHelpIndex = 57666;
inline constexpr int kHelpUsing = 57668;
inline constexpr int kContextHelp = 57669;
inline constexpr int kHelp = 57670;
inline constexpr int kDefaultHelp = 57671;
inline constexpr int kNextPane = 57680;
inline constexpr int kPrevPane = 57681;
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;  // also the status bar's window id
inline constexpr int kIdleMessage = 57345;    // the prompt shown while no menu is open
inline constexpr int kHelpModeMessage = 57346;
inline constexpr int kFirstMdiChild = 0xFF00;  // the Window menu's entries for the child windows
inline constexpr int kMdiChildMessage = 61215;
inline constexpr int kCommandFailed = 61705;
}  // namespace cmd

// System commands (the window's system menu, its close box, Alt+F4).
namespace sc {
inline constexpr int kSize = 0xF000;
inline constexpr int kMove = 0xF010;
inline constexpr int kMinimize = 0xF020;
inline constexpr int kMaximize = 0xF030;
inline constexpr int kClose = 0xF060;
inline constexpr int kRestore = 0xF120;
}  // namespace sc

// Flags of a menu selection as the frames receive them.
namespace mf {
inline constexpr unsigned kMenuBarBreak = 0x20;
inline constexpr unsigned kMenuBreak = 0x40;
inline constexpr unsigned kPopup = 0x10;
inline constexpr unsigned kSeparator = 0x800;
inline constexpr unsigned kSysMenu = 0x2000;
inline constexpr unsigned kClosed = 0xFFFF;  // the menu was closed
}  // namespace mf

// Why a frame's owner goes idle while a dialog or a menu is open.
inline constexpr int kIdleForDialog = 0;
inline constexpr int kIdleForMenu = 2;

// What a menu item or button shows for a command.
struct CommandState {
    bool enabled = true;
    bool checked = false;
};

// Commands of one target (application, frame, document or view): each id has a handler, an update rule, or both.
// A command whose target has no handler is shown disabled.
class CommandTable {
public:
    using Handler = std::function<void()>;
    using UpdateRule = std::function<void(CommandState&)>;

    void Add(int id, Handler handler, UpdateRule update = {});
    void AddUpdate(int id, UpdateRule update);
    bool Handles(int id) const { return entries_.count(id) != 0; }
    // Runs the handler; false when the table has no entry for the id (the next target is asked).
    bool Execute(int id) const;
    // The state by the update rule (enabled when there is only a handler, disabled when there is only a rule that
    // says nothing); false when the table has no entry.
    bool Update(int id, CommandState& state) const;

private:
    struct Entry {
        Handler handler;
        UpdateRule update;
    };
    std::map<int, Entry> entries_;
};

// A menu described as data. Texts are Windows-1252 bytes ("&" marks the access key, "\t" starts the shortcut text).
struct MenuItem {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    int id = 0;
    std::string text;
    std::vector<MenuItem> items;  // a popup's items

    static MenuItem Command(int id, std::string text);
    static MenuItem Separator();
    static MenuItem Popup(std::string text, std::vector<MenuItem> items);
    bool operator==(const MenuItem&) const = default;
};
using MenuBarLayout = std::vector<MenuItem>;

// One entry of an accelerator table: keys and the command they send.
struct Accelerator {
    QKeyCombination keys;
    int command = 0;
    bool operator==(const Accelerator&) const = default;
};

}  // namespace dovo::ui
