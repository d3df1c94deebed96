#pragma once
// Start-up and the open loop: ask for a load file (or take the one of the command line), open it in the kernel,
// show each of its reports in the review window, ask again. Cancelling the file dialog ends the program.
#include <functional>
#include <memory>
#include <string>

#include "dovo/ui/hooks.hpp"

namespace dovo::viewer {

// Makes the review window for Folio().CurrentReport; the loop shows it through the modal runner.
using ReviewFactory = std::function<std::unique_ptr<dovo::ui::ModalDialog>()>;

// The path the command text names: one pair of surrounding double quotes dropped, blanks trimmed; a relative path
// is taken against start_folder (the folder the program started in). "" for an empty or bare-quote text.
std::string PendingPathFromCommand(const std::string& command_text, const std::string& start_folder);

// The open dialog's filter from the dictionary's filter text ("Load Files (*.DLF)"): the text without the pattern
// list it shows, and the load files' pattern.
dovo::ui::FileDialogRequest::Filter LoadFileFilter(const std::string& text);

// The dialog's starting folder after a choice: the text before the last '\', '/' or ':' of the path.
std::string FolderOfChoice(const std::string& path);

// frmOpenDialog's procedures.
void ClearHandles();
void CloseLoadFile();
void OpenLoadFile();
void SetDefaultAnnoStyle();
void ShowReports(const ReviewFactory& make_review);

// frmOpenDialog's Load: never returns. Cancel ends the program with status 0; any other failure with status 1 and
// one line on standard error (no message box).
[[noreturn]] void RunOpenLoop(const ReviewFactory& make_review);

// FolioMain.Main up to the open loop; start_folder is the current folder before SetupInstallPaths changes it.
[[noreturn]] void FolioMain(const std::string& command_text, const std::string& start_folder,
                            const ReviewFactory& make_review);

}  // namespace dovo::viewer
