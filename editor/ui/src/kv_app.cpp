#include "dovo/editor_ui/kv_app.hpp"

#include <QApplication>
#include <QLayout>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "dovo/editor_ui/about_dlg.hpp"
#include "dovo/editor_ui/ids.hpp"
#include "dovo/editor_ui/kv_doc.hpp"
#include "dovo/editor_ui/kv_view.hpp"
#include "dovo/editor_ui/main_frame.hpp"
#include "dovo/editor_ui/menus.hpp"
#include "dovo/editor_ui/messages.hpp"
#include "dovo/win/open_regular.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/text.hpp"

namespace dovo::editor {

namespace {

constexpr const char* kHelpFile = "stackpad.chm";

// Why a load file cannot be opened, in words. Asked the way the reader opens it, so a FIFO does not wait here either.
std::string OpenFailureReason(const std::string& path) {
    struct stat st {};
    std::error_code error;
    const int fd = win::OpenRegularFileForRead(path, st, error);
    if (fd >= 0) {
        ::close(fd);
        return "it cannot be read";
    }
    if (error == std::errc::no_such_file_or_directory) {
        return "there is no such file";
    }
    if (error == std::errc::is_a_directory) {
        return "it is a folder";
    }
    if (error == std::errc::operation_not_supported) {
        return "it is not a regular file";
    }
    return error.message();
}

}  // namespace

std::vector<std::string> SplitCommandFields(const std::string& text) {
    std::vector<std::string> fields;
    std::string field;
    for (const char c : text) {
        if (c != '"') {
            field += c;
        } else if (!field.empty()) {
            fields.push_back(std::move(field));
            field.clear();
        }
    }
    if (!field.empty()) {
        fields.push_back(std::move(field));
    }
    return fields;
}

CKvApp::CKvApp(std::string command_text, LoadPictures& pictures)
    : LoadApplication(std::move(command_text)), pictures_(pictures) {
    Commands().Add(cmd::kAppAbout, [this] { OnAppAbout(); });
    Commands().Add(cmd::kFileOpen, [this] { OnFileOpen(); });
    Commands().Add(cmd::kFilePrintSetup, [this] { OnFilePrintSetup(); });
    Commands().Add(cmd::kHelpIndex, [this] { OnHelp(); });
    Commands().Add(cmd::kHelpUsing, [this] { OnHelp(); });
    Commands().Add(cmd::kHelp, [this] { OnHelp(); });
    Commands().Add(cmd::kDefaultHelp, [this] { OnHelp(); });
    Commands().Add(cmd::kContextHelp, [this] { OnContextHelp(); });
    // No recent-file list is kept, so its placeholder stays off.
    Commands().AddUpdate(cmd::kFileMruFirst, [](ui::CommandState& s) { s.enabled = false; });
}

CKvApp::~CKvApp() {
    // The windows and the document go while the editor's settings they use are still in force.
    if (ui::MainFrame* frame = MainWindow()) {
        delete frame;
    }
    DestroyDocuments();
    ExitInstance();
}

bool CKvApp::InitInstance() {
    // The command line: load, new load and settings file are required.
    const std::vector<std::string> fields = SplitCommandFields(CommandLine());
    if (CommandLine().empty() || fields.size() < 3 || fields[2].size() > kMaxSettingsPath) {
        ShowErrorNumber(kErrorCommandLine);
        startup_status_ = kExitBadCommandLine;
        return false;
    }
    load_path_ = fields[0];
    new_load_path_ = fields[1];
    // The settings file becomes the profile; field 4 may force the units of every load read.
    settings_path_ = fields[2];
    SetProfileName(settings_path_);
    profile_.emplace(settings_path_);
    const std::string units = fields.size() >= 4 ? fields[3] : "";
    force_english_ = units == "-E";
    force_metric_ = units == "-M";
    // Grey dialogs with black text.
    dialog_colors_.emplace(QColor(192, 192, 192), QColor(0, 0, 0));
    // The dictionary; a missing one is told and every text then reads "***".
    Tell(LoadDictionary());
    // The colour table of the settings file; an error in it is told and every indexed colour is then pure red.
    colors_ = std::make_unique<CColorTable>();
    Tell(colors_->ReadProfile());
    color_table_.emplace(colors_.get());
    // The main frame with its own menu, the run-time menu for the load, and the accelerators.
    auto* frame = new CMainFrame(*this);
    SetMainWindow(frame);
    if (!frame->LoadFrame()) {
        startup_status_ = kExitNoMainWindow;
        return false;
    }
    frame->SetDefaultMenu(MainFrameMenu());
    frame->SetDocumentMenu(MenuFromTable(RunTimeMenuTable()));
    frame->SetAccelerators(MainFrameAccelerators());
    // The load in its two views; a load that cannot be opened leaves the window without it, a damaged one ends the
    // editor.
    if (OpenDocumentFile(load_path_) == nullptr) {
        if (startup_status_ == kExitLoadDamaged) {
            return false;  // the read error was shown; the editor ends before anything shows the load
        }
        startup_status_ = kExitLoadNotOpened;  // the window shows with its own menu
    }
    // Maximised, sized to the work area first for a desktop without a window manager, which neither maximises nor
    // frames it. Under one the frame keeps the window within the work area once it is un-maximised.
    const ui::PixelRect area = ui::GetWorkArea();
    frame->setGeometry(area.left, area.top, area.Width(), area.Height());
    frame->showMaximized();
    if (QLayout* layout = frame->layout()) {
        layout->activate();
    }
    // The open has laid the views out; the tiling follows the window to its final size.
    TileForLoadType();
    return true;
}

LoadReadSettings CKvApp::ReadSettings() const {
    LoadReadSettings settings = LoadReadSettings::FromProfile(ProfileFile());
    settings.force_english = force_english_;
    settings.force_metric = force_metric_;
    return settings;
}

int CKvApp::ExitInstance() {
    color_table_.reset();
    colors_.reset();
    return 0;
}

void CKvApp::TileForLoadType() {
    if (ui::MainFrame* frame = MainWindow()) {
        const CKvDoc* doc = CKvDoc::Current();
        const bool vehicle = doc != nullptr && doc->Model().header.load_type == kLoadTypeVehicle;
        frame->KeepTiled(vehicle ? ui::Tile::Horizontal : ui::Tile::Vertical);
    }
}

CKvDoc* CKvApp::OpenDocumentFile(const std::string& path) {
    CMainFrame* frame = MainFrame();
    if (frame == nullptr) {
        return nullptr;
    }
    auto made = std::make_unique<CKvDoc>(*this);
    ui::SetPointer(ui::kPointerHourglass);
    const LoadFileStatus status = made->OnOpenDocument(path);
    ui::SetPointer(ui::kPointerDefault);
    if (status != LoadFileStatus::Ok) {
        made.reset();
        if (status == LoadFileStatus::Failed) {
            // Its message has been shown. A damaged load ends the editor, also when opened from the menu.
            startup_status_ = kExitLoadDamaged;
            if (frame->isVisible()) {
                frame->DestroyWindow();
            }
            return nullptr;
        }
        ShowAppMessage("Cannot open the load file " + win::Utf8ToCp1252(path) + ": " +
                       win::Utf8ToCp1252(OpenFailureReason(path)) + ".");
        ShowAppMessage("Can't open file.");
        return nullptr;
    }
    auto& doc = static_cast<CKvDoc&>(AddDocument(std::move(made)));
    // The first window shows the layer view, and the load counts as changed; the second window shows the 3D view.
    for (const ViewRole role : {ViewRole::Layer, ViewRole::ThreeD}) {
        CKvView* view = MakeKvView(role, pictures_);
        view->SetDocument(&doc);
        frame->AddChildFrame(new CKvViewFrame(*frame, view));
        view->OnInitialUpdate();
        if (role == ViewRole::Layer) {
            doc.SetModifiedFlag(true);
        }
    }
    // The start layout, also for a load opened from the menu: the framework would show the new views at the size
    // they ask for, which is no more than their captions.
    TileForLoadType();
    return &doc;
}

void CKvApp::WinHelp() {
    const std::string path = win::ProgramFolder() + kHelpFile;
    const std::optional<std::filesystem::path> found = win::ResolvePath(path);
    std::error_code error;
    if (!found || !std::filesystem::is_regular_file(*found, error)) {
        ShowAppMessage("The help file " + win::Utf8ToCp1252(path) + " is missing.");
        return;
    }
    if (!ui::OpenWithDesktop(found->string())) {
        ShowAppMessage("The help file " + win::Utf8ToCp1252(found->string()) + " cannot be opened.");
    }
}

void CKvApp::BuildMenus() {
    if (CMainFrame* frame = MainFrame()) {
        frame->SetDocumentMenu(MenuFromTable(RunTimeMenuTable(text::kExitRebuilt)));
        frame->update();
    }
}

void CKvApp::OnAppAbout() {
    CAboutDlg dialog(MainWindow());
    dialog.DoModal();
}

int StackpadMain(const std::string& command_text, LoadPictures& pictures) {
    CKvApp app(command_text, pictures);
    return app.Main();
}

int CKvApp::Main() {
    if (!InitInstance()) {
        ExitInstance();
        return startup_status_ != kExitOk ? startup_status_ : kExitNoMainWindow;
    }
    const int code = Run();
    return startup_status_ != kExitOk ? startup_status_ : code;
}

}  // namespace dovo::editor
