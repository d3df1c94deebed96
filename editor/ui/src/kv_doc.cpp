#include "dovo/editor_ui/kv_doc.hpp"

#include <filesystem>
#include <system_error>

#include "dovo/editor_model/text_support.hpp"
#include "dovo/editor_ui/dialogs.hpp"
#include "dovo/editor_ui/ids.hpp"
#include "dovo/editor_ui/layer_editor_dlg.hpp"
#include "dovo/editor_ui/main_frame.hpp"
#include "dovo/editor_ui/messages.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/text.hpp"

namespace dovo::editor {

namespace {

// The wait pointer while a command runs.
class WaitPointer {
public:
    WaitPointer() { ui::SetPointer(ui::kPointerHourglass); }
    ~WaitPointer() { ui::SetPointer(ui::kPointerDefault); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

bool Yes(int answer) { return answer == int(ui::MsgAnswer::Yes); }

}  // namespace

int LoadNumberFromPath(const std::string& path) {
    const std::string tail = path.size() <= 2 ? path : path.substr(path.size() - 2);
    int value = 0;
    for (const char c : tail) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

CMainFrame* LoadApplication::MainFrame() const { return dynamic_cast<CMainFrame*>(MainWindow()); }

CKvDoc::CKvDoc(LoadApplication& app) : app_(app), model_(std::make_unique<CLoadModel>()) {
    SetOwner();
    Commands().Add(cmd::kAppExit, [this] { OnAppExit(); });
    Commands().Add(cmd::kWindowCascade, [this] { OnWindowCascade(); });
    Commands().Add(cmd::kWindowTileHorz, [this] { OnWindowTile(); });

    const auto load_type = [this] { return model_->header.load_type; };
    ui::CommandTable& c = Commands();
    c.Add(cmd::kSaveAndUpdate, [this] { OnSaveAndUpdate(); });
    c.Add(cmd::kSaveAsNewLoad, [this] { OnSaveAsNewLoad(); });
    c.Add(cmd::kCentreLength, [this] { OnCenterLoadLength(); });
    c.Add(cmd::kCentreWidth, [this] { OnCenterLoadWidth(); });
    c.Add(cmd::kCentreBoth, [this] { OnCenterLoadBoth(); });
    for (const int id : {cmd::kAlignLengthStart, cmd::kAlignLengthEnd, cmd::kAlignWidthEnd, cmd::kAlignWidthStart}) {
        c.Add(id, [this, id] { OnAlign(id); });
    }
    const auto columns_only = [load_type](ui::CommandState& state) { state.enabled = load_type() == kLoadTypeColumns; };
    c.Add(
        cmd::kColumnsToMax, [this] { OnColumnsToMax(); }, columns_only);
    c.Add(
        cmd::kColumnsToMin, [this] { OnColumnsToMin(); }, columns_only);
    c.Add(
        cmd::kLayerEditor, [this] { OnLayerEditor(); },
        [load_type](ui::CommandState& state) { state.enabled = load_type() == kLoadTypeLayers; });
    c.Add(cmd::kViewRestrictions, [this] { OnViewRestrictions(); });
    c.Add(cmd::kStatistics, [this] { OnStatistics(); });
    c.Add(cmd::kSelectBox, [this] { OnSelectBox(); });
    c.Add(
        cmd::kAutoUpdate, [this] { OnAutoUpdate(); }, [this](ui::CommandState& state) { state.checked = auto_update; });
    for (int id = cmd::kViewAngle1; id <= cmd::kViewFront3; ++id) {
        c.Add(id, [this, id] { OnViewDirection(id); });
    }
    c.Add(cmd::kViewTop, [this] { OnViewDirection(cmd::kViewTop); });
    for (int id = cmd::kToggleWhite; id <= cmd::kToggleDetailed; ++id) {
        c.Add(id, [this, id] { OnToggleDisplay(id); });
    }
    c.Add(cmd::kRedraw, [this] { OnRedraw(); });
    c.Add(cmd::kNextLayer, [this] { OnNextLayer(); });
    c.Add(cmd::kPrevLayer, [this] { OnPrevLayer(); });
    c.Add(cmd::kOverhang, [this] { OnOverhang(); });
    c.Add(cmd::kTurnLayer, [this] { OnTurnLayer(); });
    c.Add(
        cmd::kViewTopFrame, [this] { OnViewTopFrame(); },
        [this](ui::CommandState& state) {
            state.enabled = model_->scene.top_frame_available;
            state.checked = model_->switches.top_frame != 0;
        });
    c.Add(
        cmd::kViewCornerPosts, [this] { OnViewCornerPosts(); },
        [this](ui::CommandState& state) {
            state.enabled = model_->scene.corner_posts_available;
            state.checked = model_->switches.corner_posts != 0;
        });
    c.Add(
        cmd::kViewLoadMarks, [this] { OnViewLoadMarks(); },
        [this, load_type](ui::CommandState& state) {
            state.enabled = load_type() == kLoadTypeVehicle;
            state.checked = model_->switches.floor_grid;
        });
    c.Add(
        cmd::kViewAxles, [this] { OnViewAxles(); },
        [this, load_type](ui::CommandState& state) {
            state.enabled = load_type() == kLoadTypeVehicle && model_->vehicle.axle_count >= 1;
            state.checked = model_->switches.axles_shown;
        });
    c.Add(
        cmd::kViewZones, [this] { OnViewZones(); },
        [this, load_type](ui::CommandState& state) {
            state.enabled = load_type() == kLoadTypeVehicle && model_->vehicle.zone_count >= 1;
            state.checked = model_->switches.zones_shown;
        });
    for (int id = cmd::kPatternFirst; id <= cmd::kPatternLast; ++id) {
        c.Add(
            id, [this, id] { OnPatternCommand(id); },
            [this, id](ui::CommandState& state) { OnUpdatePatternCommand(id, state); });
    }
}

CKvDoc::~CKvDoc() { delete select_box_dialog.data(); }

// The editor's one kind of document.
CKvDoc* CKvDoc::Current() { return static_cast<CKvDoc*>(EditorDocument::Current()); }

void CKvDoc::SetOwner() { model_->owner_document = this; }

void CKvDoc::ForgetPictures() {
    for (ui::View* view : Views()) {
        if (auto* kv = dynamic_cast<ModelView*>(view)) {
            kv->ForgetPicture();
        }
    }
}

LoadFileStatus CKvDoc::OnOpenDocument(const std::string& path) {
    LoadFileRead read = ReadLoadFile(path, app_.ReadSettings());
    Tell(read.messages);
    if (!read.model) {
        return read.status;
    }
    ForgetPictures();
    model_ = std::move(read.model);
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
    // A read fills an empty model; the one shown so far stays until the read has succeeded. What the read met is
    // told also when it fails part way; the failure itself goes to the caller.
    archive.SetReadSettings(app_.ReadSettings());
    auto model = std::make_unique<CLoadModel>();
    model->document_path = model_->document_path;
    try {
        model->Serialize(archive);
    } catch (...) {
        Tell(archive.Messages());
        throw;
    }
    Tell(archive.Messages());
    ForgetPictures();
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
    EndEditor();
}

void CKvDoc::EndEditor() {
    ui::MainFrame* frame = app_.MainWindow();
    app_.CloseDocument(*this);  // this document lives on until the current event is over
    if (frame != nullptr) {
        frame->DestroyWindow();
    }
}

void CKvDoc::OnSaveAndUpdate() { SaveAndEnd(app_.LoadPath(), true); }

void CKvDoc::OnSaveAsNewLoad() { SaveAndEnd(app_.NewLoadPath(), false); }

void CKvDoc::SaveAndEnd(const std::string& path, bool with_keep_text) {
    CLoadModel& m = *model_;
    m.CheckRestrictions(nullptr);
    const int32_t boxes = m.CountLoadBoxes();
    if (m.stats.violation) {
        if (!Yes(AskDictQuestion(text::kSaveViolation, text::kSaveAnyway, text::kSaveKeepsStored))) {
            return;
        }
    } else if (boxes == 0) {
        ShowDictMessage(text::kSaveEmpty, with_keep_text ? text::kSaveKeepsStored : 0);
        return;
    }
    m.header.load_number = LoadNumberFromPath(path);
    bool saved = false;
    {
        WaitPointer wait;
        const LoadFileSave save = SaveLoadFile(m, path);
        Tell(save.messages);
        saved = save.saved;
    }
    if (!saved) {
        return;  // the reason has been shown; the edits stay for another try
    }
    SetModifiedFlag(false);
    EndEditor();
}

void CKvDoc::OnCenterLoadLength() {
    WaitPointer wait;
    model_->CenterAllLayersLength();
    Hint(hint::kBlockEdited);
}

void CKvDoc::OnCenterLoadWidth() {
    WaitPointer wait;
    model_->CenterAllLayersWidth();
    Hint(hint::kBlockEdited);
}

void CKvDoc::OnCenterLoadBoth() {
    WaitPointer wait;
    model_->CenterAllLayers();
    Hint(hint::kBlockEdited);
}

void CKvDoc::OnAlign(int command) {
    CLoadLayer* layer = model_->GetCurrentLayer();
    if (layer == nullptr) {
        ui::Beep();
        return;
    }
    switch (command) {
    case cmd::kAlignLengthStart: model_->AlignLayerLengthStart(*layer); break;
    case cmd::kAlignLengthEnd: model_->AlignLayerLengthEnd(*layer); break;
    case cmd::kAlignWidthEnd: model_->AlignLayerWidthEnd(*layer); break;
    case cmd::kAlignWidthStart: model_->AlignLayerWidthStart(*layer); break;
    default: return;
    }
    Hint(hint::kLayerEdited);
}

void CKvDoc::OnColumnsToMax() {
    if (model_->header.load_type != kLoadTypeColumns) {
        return;
    }
    WaitPointer wait;
    model_->ColumnsToMax();
    Hint(hint::kColumns);
}

void CKvDoc::OnColumnsToMin() {
    if (model_->header.load_type != kLoadTypeColumns) {
        return;
    }
    WaitPointer wait;
    model_->ColumnsToMin();
    Hint(hint::kColumns);
}

void CKvDoc::OnLayerEditor() {
    if (model_->header.load_type != kLoadTypeLayers) {
        return;
    }
    CLayerEditorDlg dlg(*this, app_.MainWindow());
    dlg.DoModal();
}

void CKvDoc::OnViewRestrictions() {
    CRestrictionsDlg dlg(*model_, app_.MainWindow());
    dlg.DoModal();
}

void CKvDoc::OnStatistics() {
    CLoadStatisticsDlg dlg(*model_, app_.MainWindow());
    dlg.DoModal();
}

void CKvDoc::OnSelectBox() {
    if (select_box_dialog) {
        return;
    }
    auto* dlg = new CSelectBoxDlg(*this, app_.MainWindow());
    select_box_dialog = dlg;
    dlg->Create();
}

void CKvDoc::OnOverhang() {
    COverhangDlg dlg(model_.get(), app_.MainWindow());
    const CLoadModel::Overhang overhang = model_->GetOverhang();
    dlg.SetValues(overhang.length, overhang.width);
    dlg.DoModal();
    Hint(hint::kWhiteDrawing);
}

void CKvDoc::OnTurnLayer() {
    if (CLoadLayer* layer = model_->GetCurrentLayer()) {
        TellOutcome(model_->TurnLayer(*layer));
    }
    Hint(hint::kLayerEdited);
}

void CKvDoc::OnAutoUpdate() {
    WaitPointer wait;
    auto_update = !auto_update;
    if (auto_update) {
        Hint(hint::kRedraw);
    }
}

void CKvDoc::OnViewDirection(int command) {
    int kind = 1, corner = 1;
    if (command >= cmd::kViewAngle1 && command < cmd::kViewAngle1 + 4) {
        corner = command - cmd::kViewAngle1 + 1;
    } else if (command == cmd::kViewSide1) {
        kind = 4;
    } else if (command == cmd::kViewFront1) {
        kind = 2;
    } else if (command == cmd::kViewSide3) {
        kind = 4;
        corner = 3;
    } else if (command == cmd::kViewFront3) {
        kind = 2;
        corner = 3;
    } else if (command == cmd::kViewTop) {
        kind = 3;
    } else {
        return;
    }
    WaitPointer wait;
    model_->view.view_kind_3d = kind;
    model_->view.corner_3d = corner;
    Hint(hint::kViewDirection);
}

void CKvDoc::OnToggleDisplay(int command) {
    DisplaySwitches& s = model_->switches;
    WaitPointer wait;
    switch (command) {
    case cmd::kToggleWhite:
        s.white_drawing = !s.white_drawing;
        Hint(hint::kWhiteDrawing);
        break;
    case cmd::kToggleCaptions:
        s.captions = !s.captions;
        Hint(hint::kCaptions);
        break;
    case cmd::kToggleMarkedFaces:
        s.marked_faces = !s.marked_faces;
        Hint(hint::kMarkedFaces);
        break;
    case cmd::kToggleDetailed:
        s.detailed_drawing = !s.detailed_drawing;
        Hint(hint::kDetailedDrawing);
        break;
    default: break;
    }
}

void CKvDoc::OnRedraw() { Hint(hint::kRedraw); }

void CKvDoc::OnNextLayer() {
    WaitPointer wait;
    if (model_->header.load_type == kLoadTypeLayers) {
        if (model_->current_layer + 1 < int(model_->layers.size())) {
            ++model_->current_layer;
            Hint(hint::kCurrentLayer);
        } else {
            ui::Beep();
        }
    } else if (model_->header.load_type == kLoadTypeColumns) {
        model_->ColumnsToMax();
        Hint(hint::kColumns);
    }
}

void CKvDoc::OnPrevLayer() {
    WaitPointer wait;
    if (model_->header.load_type == kLoadTypeLayers) {
        if (model_->current_layer > 1) {
            --model_->current_layer;
            Hint(hint::kCurrentLayer);
        } else {
            ui::Beep();
        }
    } else if (model_->header.load_type == kLoadTypeColumns) {
        model_->ColumnsToMin();
        Hint(hint::kColumns);
    }
}

void CKvDoc::OnViewTopFrame() {
    WaitPointer wait;
    model_->switches.top_frame = model_->switches.top_frame != 0 ? 0 : 1;
    Hint(hint::kTopFrame);
}

void CKvDoc::OnViewCornerPosts() {
    WaitPointer wait;
    model_->switches.corner_posts = model_->switches.corner_posts != 0 ? 0 : 1;
    Hint(hint::kCornerPosts);
}

void CKvDoc::OnViewLoadMarks() {
    model_->switches.floor_grid = !model_->switches.floor_grid;
    Hint(hint::kAxlesAndZones);
}

void CKvDoc::OnViewAxles() {
    model_->switches.axles_shown = !model_->switches.axles_shown;
    Hint(hint::kAxlesAndZones);
}

void CKvDoc::OnViewZones() {
    model_->switches.zones_shown = !model_->switches.zones_shown;
    Hint(hint::kAxlesAndZones);
}

void CKvDoc::OnPatternCommand(int command) {
    CLoadModel& m = *model_;
    LayerEditing& e = m.layer_edit;
    const auto entries = [&m] { return int(m.layers.size()); };
    // A fourth load layer when there are only three, after the question.
    const auto offer_fourth = [&]() {
        if (entries() < 5) {
            if (!Yes(AskDictQuestion(text::kAddFourthLayer))) {
                return false;
            }
            m.layers.push_back(std::make_unique<CLoadLayer>());
        }
        return true;
    };
    // The layers a pattern names may be missing in a short load: then nothing changes.
    const auto copy = [&](int target, int source) {
        CLoadLayer* to = m.GetLayer(target);
        const CLoadLayer* from = m.GetLayer(source);
        if (to == nullptr || from == nullptr) {
            ui::Beep();
            return false;
        }
        m.CopyLayerBlocks(*to, *from);
        return true;
    };
    CLoadLayer* current = m.GetCurrentLayer();
    switch (command) {
    case cmd::kPatternThreeLayers:
        if (m.GetLayer(3) == nullptr) {
            ui::Beep();
            return;
        }
        e.pattern_p = true;
        m.current_layer = 3;
        e.pattern_a = true;
        e.pattern_b = false;
        break;
    case cmd::kPatternFourLayers:
        e.pattern_p = false;
        if (entries() <= 4) {
            ShowDictMessage(text::kPatternFourLayers, text::kNotChanged);
            return;
        }
        m.current_layer = 4;
        e.pattern_a = false;
        e.pattern_b = false;
        break;
    case cmd::kPatternFlipLength:
    case cmd::kPatternFlipWidth:
    case cmd::kPatternFlipBoth:
    case cmd::kPatternCentre:
        if (current == nullptr) {
            ui::Beep();
            return;
        }
        if (command == cmd::kPatternFlipLength || command == cmd::kPatternFlipBoth) {
            m.FlipLayerLength(*current);
        }
        if (command == cmd::kPatternFlipWidth || command == cmd::kPatternFlipBoth) {
            m.FlipLayerWidth(*current);
        }
        if (command == cmd::kPatternCentre) {
            m.CenterLayer(*current);
        }
        break;
    case cmd::kPatternCopy3To4:
    case cmd::kPatternCopy1To4:
        if (!Yes(AskDictQuestion(command == cmd::kPatternCopy3To4 ? text::kCopyLayer3To4 : text::kCopyLayer1To4)) ||
            !offer_fourth()) {
            return;
        }
        if (!copy(4, command == cmd::kPatternCopy3To4 ? 3 : 1)) {
            return;
        }
        m.current_layer = 4;
        e.pattern_p = e.pattern_a = e.pattern_b = false;
        break;
    case cmd::kPatternRepeat:
        if (!Yes(AskDictQuestion(text::kRepeatPattern))) {
            return;
        }
        if (!e.pattern_p && !offer_fourth()) {
            return;
        }
        if (!(e.pattern_p ? copy(3, 1) : copy(4, 2))) {
            return;
        }
        break;
    case cmd::kPatternDeleteLayer4:
        if (entries() < 5) {
            ShowDictMessage(text::kNeedsFourLayers);
            return;
        }
        if (!Yes(AskDictQuestion(text::kDeleteLayer4))) {
            return;
        }
        m.current_layer = 4;
        m.DeleteLayer();
        m.current_layer = 3;
        if (CLoadLayer* second = m.GetLayer(2)) {
            second->blocks.clear();
            second->block_pointers.clear();
        }
        e.pattern_p = true;
        e.pattern_a = true;
        break;
    case cmd::kPatternA: e.pattern_a = true, e.pattern_b = false; break;
    case cmd::kPatternAB: e.pattern_a = true, e.pattern_b = true; break;
    case cmd::kPatternNone: e.pattern_a = false, e.pattern_b = false; break;
    case cmd::kPatternB: e.pattern_a = false, e.pattern_b = true; break;
    default: return;
    }
    Hint(hint::kLayerEdited);
}

void CKvDoc::OnUpdatePatternCommand(int command, ui::CommandState& state) const {
    const LayerEditing& e = model_->layer_edit;
    state.enabled = true;
    state.checked = false;
    switch (command) {
    case cmd::kPatternThreeLayers: state.checked = e.pattern_p; break;
    case cmd::kPatternFourLayers: state.checked = !e.pattern_p; break;
    case cmd::kPatternA: state.enabled = e.pattern_p, state.checked = e.pattern_a && !e.pattern_b; break;
    case cmd::kPatternAB: state.enabled = e.pattern_p, state.checked = e.pattern_a && e.pattern_b; break;
    case cmd::kPatternNone: state.enabled = !e.pattern_p, state.checked = !e.pattern_a && !e.pattern_b; break;
    case cmd::kPatternB: state.enabled = !e.pattern_p, state.checked = e.pattern_b && !e.pattern_a; break;
    default: break;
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
