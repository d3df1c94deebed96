#include "dovo/editor_ui/kv_doc.hpp"

#include <filesystem>
#include <system_error>

#include "dovo/editor_model/text_support.hpp"
#include "dovo/editor_ui/ids.hpp"
#include "dovo/editor_ui/kv_app.hpp"
#include "dovo/editor_ui/load_pictures.hpp"
#include "dovo/editor_ui/main_frame.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/text.hpp"

namespace dovo::editor {

namespace {

CKvDoc* g_current = nullptr;

}  // namespace

CKvDoc::CKvDoc(CKvApp& app) : app_(app), pictures_(app.Pictures()), model_(std::make_unique<CLoadModel>()) {
    SetOwner();
    g_current = this;
    Commands().Add(cmd::kAppExit, [this] { OnAppExit(); });
    Commands().Add(cmd::kWindowCascade, [this] { OnWindowCascade(); });
    Commands().Add(cmd::kWindowTileHorz, [this] { OnWindowTile(); });
}

CKvDoc::~CKvDoc() {
    delete select_box_dialog.data();
    pictures_.Forget(*model_);
    if (g_current == this) {
        g_current = nullptr;
    }
}

CKvDoc* CKvDoc::Current() { return g_current; }

void CKvDoc::SetOwner() { model_->owner_document = this; }

LoadFileStatus CKvDoc::OnOpenDocument(const std::string& path) {
    LoadFileStatus status = LoadFileStatus::Failed;
    std::unique_ptr<CLoadModel> model = ReadLoadFile(path, &status);
    if (!model) {
        return status;
    }
    pictures_.Forget(*model_);
    model_ = std::move(model);
    SetOwner();
    SetPathName(path);
    if (CMainFrame* frame = app_.MainFrame()) {
        frame->SetLoadTitle(*model_);
    }
    return LoadFileStatus::Ok;
}

void CKvDoc::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        model_->Serialize(archive);
        return;
    }
    // A read fills an empty model; the one shown so far stays until the read has succeeded.
    auto model = std::make_unique<CLoadModel>();
    model->document_path = model_->document_path;
    model->Serialize(archive);
    pictures_.Forget(*model_);
    model_ = std::move(model);
    SetOwner();
    if (CMainFrame* frame = app_.MainFrame()) {
        frame->SetLoadTitle(*model_);
    }
}

bool CKvDoc::OnNewDocument() { return ui::Document::OnNewDocument(); }

void CKvDoc::OnAppExit() {
    const ui::MsgAnswer answer = ui::ShowMessage(DictText(text::kExitQuestion), DictText(text::kMessageCaption),
                                                 ui::MsgButtons::OkCancel, ui::MsgIcon::Exclamation);
    if (answer != ui::MsgAnswer::Ok) {
        return;
    }
    // The caller gave the same file for both: the load is not wanted after this run.
    if (app_.NewLoadPath() == app_.LoadPath()) {
        const std::string& path = app_.LoadPath();
        std::error_code error;
        const std::optional<std::filesystem::path> existing = win::ResolvePath(path);
        if (existing && !std::filesystem::remove(*existing, error)) {
            ShowAppMessage("Cannot delete " + win::Utf8ToCp1252(path) + ": " + win::Utf8ToCp1252(error.message()) +
                           ".");
            return;
        }
    }
    SetModifiedFlag(false);
    ui::MainFrame* frame = app_.MainWindow();
    app_.CloseDocument(*this);  // this document lives on until the current event is over
    if (frame != nullptr) {
        frame->DestroyWindow();
    }
}

void CKvDoc::OnWindowCascade() {
    if (ui::MainFrame* frame = app_.MainWindow()) {
        frame->CascadeChildren();
    }
}

void CKvDoc::OnWindowTile() {
    if (ui::MainFrame* frame = app_.MainWindow()) {
        frame->TileChildren(model_->header.load_type == kLoadTypeVehicle ? ui::Tile::Horizontal : ui::Tile::Vertical);
    }
}

}  // namespace dovo::editor
