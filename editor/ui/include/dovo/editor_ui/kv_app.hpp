#pragma once
// The load editor's application object: the command line (four fields between double quotes), the settings file
// that becomes the profile, the dictionary and colour table, the main frame with its menus, and the one load opened
// in two child windows.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/editor_ui/kv_doc.hpp"
#include "dovo/ui/framework/framework.hpp"

namespace dovo::editor {

class CMainFrame;
class LoadPictures;

// The fields of a command text: the successive non-empty runs between double quotes (blanks count).
std::vector<std::string> SplitCommandFields(const std::string& text);

// The settings-file path holds at most this many characters.
inline constexpr std::size_t kMaxSettingsPath = 255;

// Exit statuses of stackpad: 0 after a normal end; a start-up that failed ends with its own number, also when the
// person then ends the editor from its window.
enum ExitStatus : int {
    kExitOk = 0,
    kExitBadCommandLine = 2,  // error 2700 shown, no window
    kExitNoMainWindow = 3,    // the main window could not be made
    kExitLoadNotOpened = 4,   // the load could not be opened: the window showed without it
    kExitLoadDamaged = 5,     // the load file is damaged: its read error was shown, no window
};

class CKvApp : public LoadApplication {
public:
    // pictures: what builds the views' pictures (it outlives the application).
    CKvApp(std::string command_text, LoadPictures& pictures);
    ~CKvApp() override;

    bool InitInstance() override;
    int ExitInstance() override;
    // Opens the load in its two views: the layer view first, then the 3D view. Null when it cannot be opened.
    CKvDoc* OpenDocumentFile(const std::string& path) override;
    // Opens the program folder's help file with the desktop's handler, or says why it cannot.
    void WinHelp() override;
    // Builds the run-time menu bar again (its Exit item with text 2206) and shows it. Nothing in the editor calls it.
    virtual void BuildMenus();
    void OnAppAbout();

    // The whole run: InitInstance, the message loop, ExitInstance; the exit status.
    int Main();

    const std::string& LoadPath() const override { return load_path_; }
    const std::string& NewLoadPath() const override { return new_load_path_; }
    const std::string& SettingsPath() const { return settings_path_; }
    LoadPictures& Pictures() const { return pictures_; }
    const CColorTable* ColorTable() const { return colors_.get(); }
    LoadReadSettings ReadSettings() const override;
    int StartupStatus() const { return startup_status_; }

    // The start layout of the child windows for the current load (one above the other for a vehicle load), kept
    // while the main window changes size until the person arranges the windows himself.
    void TileForLoadType();

private:
    LoadPictures& pictures_;
    std::string settings_path_;
    std::string load_path_;
    std::string new_load_path_;
    std::unique_ptr<CColorTable> colors_;
    // The editor's process-wide settings, put back when the application ends.
    std::optional<ScopedProfileFile> profile_;
    bool force_english_ = false;  // the command line's fourth field: -E
    bool force_metric_ = false;   // -M
    std::optional<ScopedColorTable> color_table_;
    std::optional<ui::ScopedDialogColors> dialog_colors_;
    int startup_status_ = kExitOk;
};

// The program: the editor on the command text with the host installed; the exit status.
int StackpadMain(const std::string& command_text, LoadPictures& pictures);

}  // namespace dovo::editor
