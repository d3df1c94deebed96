#include "dovo/editor_ui/kv_view.hpp"

#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <charconv>
#include <cstdio>

#include "dovo/editor_model/file_layout.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/editor_ui/about_dlg.hpp"
#include "dovo/editor_ui/dialogs.hpp"
#include "dovo/editor_ui/ids.hpp"
#include "dovo/editor_ui/kv_doc.hpp"
#include "dovo/editor_ui/load_pictures.hpp"
#include "dovo/editor_ui/main_frame.hpp"
#include "dovo/editor_ui/view_controls.hpp"
#include "dovo/ui/framework/printing.hpp"
#include "dovo/ui/qt_bridge.hpp"

namespace dovo::editor {

namespace {

constexpr int kPictureGrowth = 5;   // what an invalidated picture takes of its surroundings
constexpr int kDimensionBand = 15;  // the two text lines under the layer picture
constexpr int kFrontTextIndent = 10;

// Overlay outlines: inverted, dotted, one pixel wide, on a transparent ground, so they show on any colour.
class OutlinePen {
public:
    explicit OutlinePen(QPainter& painter) : painter_(painter) {
        painter_.save();
        painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter_.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter_.setBrush(Qt::NoBrush);
        painter_.setBackgroundMode(Qt::TransparentMode);
    }
    ~OutlinePen() { painter_.restore(); }
    OutlinePen(const OutlinePen&) = delete;
    OutlinePen& operator=(const OutlinePen&) = delete;

private:
    QPainter& painter_;
};

// Caption texts of the layer view by load type.
int LoadTypeText(int load_type) {
    switch (load_type) {
    case kLoadTypeColumns: return text::kLoadTypeColumns;
    case kLoadTypeLayers: return text::kLoadTypeLayers;
    case kLoadTypeUnit: return text::kLoadTypeUnit;
    case kLoadTypeVehicle: return text::kLoadTypeVehicle;
    default: return text::kLoadTypeOther;
    }
}

}  // namespace

// --- Tables --------------------------------------------------------------------------------------------------------
HintAction ActionForHint(long hint, ViewRole role) {
    struct Row {
        long first, last;
        HintAction layer, three_d;
    };
    static constexpr Row kRows[] = {
        {1, 1, HintAction::Nothing, HintAction::ReleaseRebuild},         // view direction
        {7, 7, HintAction::Nothing, HintAction::ReleaseRebuild},         // redraw
        {2, 5, HintAction::ReleaseRebuild, HintAction::ReleaseRebuild},  // display switches
        {6, 6, HintAction::Rebuild, HintAction::RebuildIfAuto},          // block edited
        {8, 10, HintAction::Deselect, HintAction::Rebuild},              // current layer, layer edited, columns
        {11, 12, HintAction::Nothing, HintAction::Rebuild},              // corner posts, top frame
        {13, 14, HintAction::Rebuild, HintAction::Rebuild},              // both views, axles and zones
    };
    for (const Row& row : kRows) {
        if (hint >= row.first && hint <= row.last) {
            return role == ViewRole::Layer ? row.layer : row.three_d;
        }
    }
    return HintAction::Invalidate;
}

std::string DirectionText(int view_kind, int corner) {
    static const char* const kIsometric[] = {"0\xB0", "90\xB0", "180\xB0", "270\xB0"};
    constexpr int kIsometricView = 1, kFrontView = 2, kTopView = 3, kSideView = 4;
    switch (view_kind) {
    case kIsometricView: return corner >= 1 && corner <= 4 ? kIsometric[corner - 1] : "";
    case kTopView: return "Top";
    case kSideView: return corner == 1 ? "1" : corner == 3 ? "3" : "";
    case kFrontView: return corner == 1 ? "2" : corner == 3 ? "4" : "";
    default: return "";
    }
}

int CKvView::PictureMargin(int load_type) { return load_type == kLoadTypeVehicle ? 85 : 45; }

// --- The layer view's editing host -----------------------------------------------------------------------------------
class CKvView::EditingHost : public LayerViewHost {
public:
    explicit EditingHost(CKvView& view) : view_(view) {}

    CLoadModel& Model() override { return view_.GetDocument()->Model(); }
    void Beep() override { ui::Beep(); }
    void SetCursor(ViewCursor cursor) override {
        switch (cursor) {
        case ViewCursor::Arrow: view_.setCursor(Qt::ArrowCursor); break;
        case ViewCursor::Cross: view_.setCursor(Qt::CrossCursor); break;
        case ViewCursor::Selection: view_.setCursor(SelectionCursor()); break;
        case ViewCursor::FreeMove: view_.setCursor(FreeMoveCursor()); break;
        case ViewCursor::SizeNS: view_.setCursor(Qt::SizeVerCursor); break;
        case ViewCursor::SizeWE: view_.setCursor(Qt::SizeHorCursor); break;
        case ViewCursor::SizeNWSE: view_.setCursor(Qt::SizeFDiagCursor); break;
        case ViewCursor::SizeNESW: view_.setCursor(Qt::SizeBDiagCursor); break;
        }
    }
    void SetWaitCursor(bool on) override { ui::SetPointer(on ? ui::kPointerHourglass : ui::kPointerDefault); }
    // Qt keeps the pointer with the view while a button is held, which is all the gesture needs.
    void SetCapture(bool) override {}
    bool WarpPointer(int x, int y) override {
        QScreen* screen = view_.screen();
        if (screen == nullptr) {
            return false;
        }
        const QPoint global = view_.mapToGlobal(QPoint(x, y));
        QCursor::setPos(screen, global);
        return QCursor::pos(screen) == global;
    }
    // Only where the outline or band lies: each move of a gesture repaints that much.
    void InvalidateOverlay() override {
        LayerViewController* c = view_.controller_.get();
        QRect r;
        if (c->BandActive()) {
            const PixelRect band = c->Band();
            r = QRect(QPoint(band.left, band.top), QPoint(band.right, band.bottom));
        } else if (const CBoxBlock* block = c->SelectedInLayer()) {
            const PixelRect s = c->ScreenRect(*block);
            r = QRect(QPoint(s.left, s.top), QPoint(s.right, s.bottom));
        }
        if (!r.isNull()) {
            view_.InvalidateRect(r.normalized().adjusted(-2, -2, 2, 2));
        }
    }
    void SetStatusText(const std::string& text) override { editor::SetStatusText(text); }
    void UpdateAllViews(long hint) override { view_.GetDocument()->UpdateAllViews(nullptr, hint); }
    int StackChoice() const override { return view_.stack_combo_ != nullptr ? view_.stack_combo_->currentIndex() : -1; }
    void FillStackCombo(int n) override {
        QComboBox* combo = view_.stack_combo_;
        if (combo == nullptr) {
            return;
        }
        combo->setUpdatesEnabled(false);
        combo->clear();
        for (int i = 1; i <= n; ++i) {
            combo->addItem(QString::number(i));
        }
        combo->setUpdatesEnabled(true);
        combo->update();
        combo->setCurrentIndex(n - 1);
    }

private:
    CKvView& view_;
};

// --- The view ------------------------------------------------------------------------------------------------------
CKvView::CKvView(ViewRole role, LoadPictures& pictures) : role_(role), pictures_(pictures) {
    Commands().Add(cmd::kFilePrint, [this] { OnFilePrint(); });
    Commands().Add(cmd::kFilePrintPreview, [this] { OnFilePrintPreview(); });
    // Clear all always acts on the layer view, also from the 3D view's menu: it owns the selection the boxes take.
    Commands().Add(cmd::kClearAllBoxes, [this] {
        if (CKvView* layer = LayerView()) {
            layer->OnClearAllBoxes();
        }
    });
    // Moves without a button reach the view too: the layer view's handles and pointer status follow them, and either
    // view takes the focus back from its controls.
    setMouseTracking(true);
    if (IsLayerView()) {
        editing_host_ = std::make_unique<EditingHost>(*this);
        controller_ = std::make_unique<LayerViewController>(*editing_host_);
    }
}

CKvView::~CKvView() = default;

CKvDoc* CKvView::GetDocument() const { return dynamic_cast<CKvDoc*>(ui::View::GetDocument()); }

CKvView* CKvView::LayerView() const {
    if (IsLayerView()) {
        return const_cast<CKvView*>(this);
    }
    if (const CKvDoc* doc = GetDocument()) {
        for (ui::View* view : doc->Views()) {
            auto* kv = dynamic_cast<CKvView*>(view);
            if (kv != nullptr && kv->IsLayerView()) {
                return kv;
            }
        }
    }
    return nullptr;
}

void CKvView::OnInitialUpdate() {
    ui::View::OnInitialUpdate();
    CreateControls();
}

QRect CKvView::GetButtonRect(int id) const {
    const CKvDoc* doc = GetDocument();
    const PixelRect r = editor::GetButtonRect(id, doc != nullptr ? doc->Model().header.load_type : 0);
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// The buttons send their command to the document, as the menu items do.
void CKvView::CreateControls() {
    CKvDoc* doc = GetDocument();
    if (doc == nullptr || !controls_.empty()) {
        return;
    }
    const ViewControlSet set = ControlsOf(IsLayerView(), doc->Model().header.load_type);
    const auto send = [this](int id) {
        if (CKvDoc* d = GetDocument()) {
            d->Commands().Execute(id);
        }
    };
    for (const int id : set.push_buttons) {
        auto* button = new QPushButton(ui::FromCp1252(PushButtonCaption(id)), this);
        button->setGeometry(GetButtonRect(id));
        connect(button, &QPushButton::clicked, this, [send, id] { send(id); });
        controls_.push_back(button);
    }
    for (const int id : set.bitmap_buttons) {
        auto* button = new BitmapButton(id, this);
        button->setGeometry(GetButtonRect(id));
        connect(button, &QAbstractButton::clicked, this, [send, id] { send(id); });
        controls_.push_back(button);
    }
    if (set.stack_combo) {
        stack_combo_ = new QComboBox(this);
        const QRect r = GetButtonRect(control::kStackCombo);
        // The rectangle's height takes in the drop-down list; the closed box is as high as its font wants.
        stack_combo_->setGeometry(r.left(), r.top(), r.width(), stack_combo_->sizeHint().height());
        stack_combo_->setMaxVisibleItems(std::max(1, (r.height() - stack_combo_->sizeHint().height()) /
                                                         std::max(1, stack_combo_->fontMetrics().height())));
        controls_.push_back(stack_combo_);
        FillStackCombo(nullptr);
    }
    for (QWidget* control : controls_) {
        control->show();
    }
}

void CKvView::FillStackCombo(const CBoxBlock* block) {
    if (controller_) {
        controller_->FillStackCombo(block);
    }
}

void CKvView::UpdateCursor() {
    if (controller_) {
        controller_->UpdateCursor();
    }
}

void CKvView::ShowPointerStatus(int x, int y) {
    if (controller_) {
        controller_->ShowPointerStatus(x, y);
    }
}

void CKvView::OnClearAllBoxes() {
    if (controller_ && GetDocument() != nullptr) {
        controller_->OnClearAllBoxes();
    }
}

// --- Mouse and keys -------------------------------------------------------------------------------------------------
namespace {

PointerState StateOf(const QMouseEvent& event) {
    PointerState state;
    state.right = (event.buttons() & Qt::RightButton) != 0;
    state.ctrl = (event.modifiers() & Qt::ControlModifier) != 0;
    state.shift = (event.modifiers() & Qt::ShiftModifier) != 0;
    return state;
}

EditKey KeyOf(int key) {
    switch (key) {
    case Qt::Key_PageUp: return EditKey::PageUp;
    case Qt::Key_PageDown: return EditKey::PageDown;
    case Qt::Key_Up: return EditKey::Up;
    case Qt::Key_Down: return EditKey::Down;
    case Qt::Key_Left: return EditKey::Left;
    case Qt::Key_Right: return EditKey::Right;
    case Qt::Key_Delete: return EditKey::Delete;
    default: return EditKey::Other;
    }
}

}  // namespace

void CKvView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && controller_ && GetDocument() != nullptr) {
        const QPoint p = event->position().toPoint();
        controller_->OnLeftButtonDown(p.x(), p.y(), StateOf(*event));
        return;
    }
    ui::View::mousePressEvent(event);
}

void CKvView::mouseMoveEvent(QMouseEvent* event) {
    // The keys edit the view: a control that took the focus gives it back when the pointer comes into the view.
    if (QWidget* focus = focusWidget(); focus != nullptr && focus != this && isAncestorOf(focus)) {
        setFocus();
    }
    if (controller_ && GetDocument() != nullptr) {
        const QPoint p = event->position().toPoint();
        controller_->OnMouseMove(p.x(), p.y(), StateOf(*event));
        return;
    }
    ui::View::mouseMoveEvent(event);
}

void CKvView::mouseReleaseEvent(QMouseEvent* event) {
    if (controller_ && GetDocument() != nullptr) {
        const QPoint p = event->position().toPoint();
        if (event->button() == Qt::LeftButton) {
            controller_->OnLeftButtonUp(p.x(), p.y(), StateOf(*event));
            return;
        }
        if (event->button() == Qt::RightButton) {
            controller_->OnRightButtonUp();
        }
    }
    ui::View::mouseReleaseEvent(event);
}

void CKvView::leaveEvent(QEvent* event) {
    if (controller_) {
        controller_->PointerLeft();
    }
    ui::View::leaveEvent(event);
}

void CKvView::keyPressEvent(QKeyEvent* event) {
    if (!controller_ || GetDocument() == nullptr) {
        ui::View::keyPressEvent(event);
        return;
    }
    const EditKey key = KeyOf(event->key());
    if (key == EditKey::Other) {
        ui::View::keyPressEvent(event);
        return;
    }
    if ((event->modifiers() & Qt::AltModifier) != 0) {
        controller_->OnSysKeyDown(key);
    } else {
        controller_->OnKeyDown(key);
    }
}

void CKvView::OnUpdate(ui::View*, long hint, void*) {
    CKvDoc* doc = GetDocument();
    if (hint == hint::kNothing || doc == nullptr) {
        return;
    }
    SetFrameTitle();
    if (auto* select_box = dynamic_cast<CSelectBoxDlg*>(doc->select_box_dialog.data())) {
        select_box->RefreshControls();
    }
    switch (ActionForHint(hint, role_)) {
    case HintAction::Nothing: break;
    case HintAction::Invalidate: Invalidate(); break;
    case HintAction::Rebuild: Rebuild(); break;
    case HintAction::ReleaseRebuild:
        ReleaseSprites();
        Rebuild();
        break;
    case HintAction::Deselect:
        Deselect();
        Rebuild();
        break;
    case HintAction::RebuildIfAuto:
        if (doc->auto_update) {
            Rebuild();
        }
        break;
    }
    if (IsLayerView() && doc->select_box_dialog) {
        doc->select_box_dialog->update();  // its counts follow the load
    }
    if (controller_) {
        controller_->RefreshPointerStatus();  // what lies under a pointer that did not move may have changed
    }
}

void CKvView::Rebuild() {
    CKvDoc* doc = GetDocument();
    pictures_.Build(doc->Model(), PictureOf());
    if (IsLayerView()) {
        InvalidateLayerPicture();
    } else {
        Invalidate3DPicture();
    }
}

void CKvView::ReleaseSprites() { pictures_.ReleaseSprites(GetDocument()->Model(), PictureOf()); }

void CKvView::Deselect() {
    if (controller_) {
        controller_->Deselect();
    }
}

void CKvView::InvalidateLayerPicture() {
    const PixelRect& r = PictureRect(GetDocument()->Model(), kPictureLayer);
    InvalidateRect(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1))
                       .adjusted(-kPictureGrowth, -kPictureGrowth, kPictureGrowth, kPictureGrowth));
}

void CKvView::Invalidate3DPicture() {
    const PixelRect& r = PictureRect(GetDocument()->Model(), kPicture3D);
    InvalidateRect(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1))
                       .adjusted(-kPictureGrowth, -kPictureGrowth, kPictureGrowth, kPictureGrowth));
}

void CKvView::OnSize(int cx, int cy) {
    CKvDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    CLoadModel& model = doc->Model();
    // The plan stays above the two lines of reference dimensions at the layer view's foot.
    const int bottom = IsLayerView() ? cy - 5 - 2 * kDimensionBand : cy - 5;
    const PixelRect rect{PictureMargin(model.header.load_type), 5, cx - 5, bottom};
    model.pictures.pixel_ratio = devicePixelRatioF();
    pictures_.Resize(model, PictureOf(), rect);
}

void CKvView::OnSysCommand(int command) {
    if ((command & 0xFFF0) == ui::sc::kClose) {
        CloseRequested();
        return;
    }
    ui::View::OnSysCommand(command);
}

std::string CKvView::FrameTitle() const {
    const CKvDoc* doc = GetDocument();
    if (doc == nullptr) {
        return "";
    }
    const CLoadModel& model = doc->Model();
    if (!IsLayerView()) {
        return DictText(text::k3DView) + " (" + DirectionText(model.view.view_kind_3d, model.view.corner_3d) + ")";
    }
    std::string title = DictText(LoadTypeText(model.header.load_type)) + " " + DictText(text::kLayerView) + " ";
    if (model.header.load_type == kLoadTypeLayers) {
        title += " (" + std::to_string(model.current_layer) + ")";
    }
    return title;
}

void CKvView::SetFrameTitle() {
    if (ui::ChildFrame* frame = ParentFrame()) {
        frame->SetTitle(FrameTitle());
    }
}

QPoint CKvView::ModelToClient(int32_t x, int32_t y, int32_t z) const {
    const CLoadModel& model = GetDocument()->Model();
    const XYPoint p = model.ModelToScreen(x, y, z);
    return QPoint(p.x + model.view.picture_rect_layer.left, p.y + model.view.picture_rect_layer.top);
}

void CKvView::OnDraw(QPainter& painter) {
    CKvDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    CLoadModel& model = doc->Model();
    if (model.view.drawing_to_target) {
        // A page is being drawn (its progress repaints the status bar, and Qt paints every pending view with it):
        // the projection and the picture rectangles belong to the page until it is done, and the end of printing
        // draws the views again.
        return;
    }
    const QImage* shown = pictures_.Picture(model, PictureOf());
    if (shown != nullptr && shown->devicePixelRatio() != devicePixelRatioF()) {
        OnSize(width(), height());  // the view went to a screen of another scale: the picture is drawn again for it
    }
    if (const QImage* picture = pictures_.Picture(model, PictureOf())) {
        const PixelRect& r = PictureRect(model, PictureOf());
        painter.drawImage(QPoint(r.left, r.top), *picture);
        if (IsLayerView()) {
            model.Recompute(kPictureLayer, 0);  // the other view may have set up its own picture since
            // The outlines are drawn again over the picture on every paint.
            DrawSelection(painter);
            DrawOuterOutline(painter);
        }
    }
    if (IsLayerView()) {
        DrawLoadDimensions(painter);
    }
}

// Drawn inverted with a dotted pen, so the outline shows on any colour.
void CKvView::DrawOuterOutline(QPainter& painter) const {
    const LoadSpace& space = GetDocument()->Model().space;
    const QPoint corners[] = {
        ModelToClient(space.usable_x_from, space.usable_y_to, 0),
        ModelToClient(space.usable_x_to, space.usable_y_to, 0),
        ModelToClient(space.usable_x_to, space.usable_y_from, 0),
        ModelToClient(space.usable_x_from, space.usable_y_from, 0),
    };
    OutlinePen pen(painter);
    painter.drawPolygon(corners, 4);
}

void CKvView::DrawSelection(QPainter& painter) {
    if (!controller_) {
        return;
    }
    if (controller_->BandActive()) {
        const PixelRect band = controller_->Band();
        DrawRectOutline(painter, QRect(QPoint(band.left, band.top), QPoint(band.right, band.bottom)));
    } else if (const CBoxBlock* block = controller_->SelectedInLayer()) {
        DrawBlockOutline(painter, *block);
    }
}

void CKvView::DrawBlockOutline(QPainter& painter, const CBoxBlock& b) const {
    const QPoint corners[] = {
        ModelToClient(b.x0, b.y1, b.z1),
        ModelToClient(b.x1, b.y1, b.z1),
        ModelToClient(b.x1, b.y0, b.z1),
        ModelToClient(b.x0, b.y0, b.z1),
    };
    OutlinePen pen(painter);
    painter.drawPolygon(corners, 4);
    painter.drawLine(corners[0], corners[2]);
    painter.drawLine(corners[1], corners[3]);
}

void CKvView::DrawRectOutline(QPainter& painter, const QRect& r) const {
    const QPoint corners[] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    OutlinePen pen(painter);
    painter.drawPolygon(corners, 4);
}

std::string CKvView::DimensionsText() const {
    const CLoadModel& model = GetDocument()->Model();
    const uint8_t* h = model.image.header.data();
    std::string values;
    for (int i = 0; i < 3; ++i) {
        const double mm = ReadFloat(h + kHReferenceSize + 4 * i);
        if (i > 0) {
            values += " x ";
        }
        values += model.header.english ? FormatFixed(mm * kInchesPerMm, 2, 2) : FormatFixed(mm, 2, 0);
    }
    return values;
}

void CKvView::DrawLoadDimensions(QPainter& painter) const {
    const CLoadModel& model = GetDocument()->Model();
    const QRect client = rect();
    const QRect title_band(client.left(), client.bottom() + 1 - 2 * kDimensionBand, client.width(), kDimensionBand);
    const QRect value_band(client.left(), client.bottom() + 1 - kDimensionBand, client.width(), kDimensionBand);
    const std::string values = DimensionsText();
    painter.save();
    painter.setFont(font());
    painter.setPen(Qt::black);
    // Black text on white cells, as a fresh device context writes it, also where the picture lies under it.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(QBrush(ui::View::BackgroundColor()));
    constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
    painter.drawText(title_band, kCentred, ui::FromCp1252(DictText(text::kReferenceDimensions)));
    if (model.header.load_type == kLoadTypeVehicle) {
        painter.drawText(title_band.adjusted(kFrontTextIndent, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ui::FromCp1252(DictText(text::kFront)));
    }
    painter.drawText(value_band, kCentred, QString::fromStdString(values));
    painter.restore();
}

// --- Printing ------------------------------------------------------------------------------------------------------
namespace {

constexpr std::size_t kHeaderLineLimit = 79;
// Fields of the load header on the printed page: the load's name, its stamp, its description.
constexpr std::size_t kHeaderNameWidth = 8, kHeaderStampWidth = 8, kHeaderDescriptionWidth = 25;

}  // namespace

std::string CKvView::PrintHeaderText() const {
    const CKvDoc* doc = GetDocument();
    if (doc == nullptr) {
        return {};
    }
    const auto& header = doc->Model().image.header;
    std::string text = DictText(text::kLoadTitle) + ": " + FixedFieldString(header.data() + kHName, kHeaderNameWidth) +
                       "  (" + FixedFieldString(header.data() + kHStamp, kHeaderStampWidth) + ") <" +
                       FixedFieldString(header.data() + kHDescription, kHeaderDescriptionWidth) + ">  ";
    if (text.size() > kHeaderLineLimit) {
        text.resize(kHeaderLineLimit);
    }
    return text;
}

bool CKvView::OnPreparePrinting(ui::PrintInfo& info) {
    info.min_page = info.max_page = 1;
    return DoPreparePrinting(info);
}

namespace {

// Everything a page changes, put back when it is done or when its drawing fails part way: the model's view state
// (the picture rectangles, the projection, the extents of the picture that was active), the boxes to show, the
// painter, and the status bar's progress text.
class PageState {
public:
    PageState(CLoadModel& model, QPainter& painter, bool& second_picture)
        : model_(model), painter_(painter), second_picture_(second_picture), view_(model.view),
          boxes_shown_(model.pictures.boxes_shown) {
        painter_.save();
    }
    ~PageState() {
        second_picture_ = false;
        model_.view = view_;
        if (view_.active_picture == kPictureLayer || view_.active_picture == kPicture3D) {
            // The block extents follow the picture that was active before; its fit is the one it had.
            model_.Recompute(view_.active_picture, 1);
            model_.view = view_;
        }
        model_.pictures.boxes_shown = boxes_shown_;
        painter_.restore();
        SetStatusText("");
    }
    PageState(const PageState&) = delete;
    PageState& operator=(const PageState&) = delete;

private:
    CLoadModel& model_;
    QPainter& painter_;
    bool& second_picture_;
    const ViewState view_;
    const int32_t boxes_shown_;
};

}  // namespace

void CKvView::OnPrint(QPainter& painter, ui::PrintInfo& info) {
    CKvDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    CLoadModel& m = doc->Model();
    const QRect page =
        info.draw_rect.isValid() ? info.draw_rect : QRect(0, 0, painter.device()->width(), painter.device()->height());
    const int h = page.height();
    const PageState restore(m, painter, printing_second_picture_);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, painter.device()->logicalDpiY() * 5 / 32));
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRect header_rect(QPoint(page.left() + h / 8, 0), QPoint(page.right() - h / 8, h / 5));
    painter.drawText(header_rect, Qt::AlignCenter | Qt::TextSingleLine, ui::FromCp1252(PrintHeaderText()));

    m.view.text_margin = 0;  // the page keeps room for the dimension lines between its bands
    const auto progress = [this](int percent) { OnProgress(percent); };

    printing_second_picture_ = false;
    m.view.picture_rect_3d = {page.left() + h / 8, h / 4, page.right() - h / 8, 11 * h / 20};
    m.Recompute(kPicture3D, 1);
    m.pictures.boxes_shown = m.CountAllBoxes();
    pictures_.DrawLoad(m, painter, progress);

    printing_second_picture_ = true;
    m.view.picture_rect_layer = {page.left() + h / 8, 13 * h / 20, page.right() - h / 8, 19 * h / 20};
    m.Recompute(kPictureLayer, 1);
    m.pictures.boxes_shown = m.CountAllBoxes();
    pictures_.DrawLoad(m, painter, progress);
}

void CKvView::OnProgress(int percent) {
    const long n = percent / 2 + (printing_second_picture_ ? 50 : 0);
    SetStatusText(DictText(text::kPrinting) + " " + std::to_string(n) + "% " + DictText(text::kPrintingDone));
}

void CKvView::OnEndPrinting(ui::PrintInfo&) {
    if (CKvDoc* doc = GetDocument()) {
        doc->UpdateAllViews(nullptr, hint::kLayerEdited);
    }
}

void CKvView::OnFilePrint() {
    if (ui::Application* app = ui::Application::Current()) {
        app->Printing().Print(*this);
    }
}

void CKvView::OnFilePrintPreview() {
    const bool started = DoPrintPreview([](ui::MainFrame& frame, ui::View& view, ui::PrintService& printing,
                                           const ui::PrintInfo& info) -> std::unique_ptr<ui::PreviewView> {
        return std::make_unique<CPrintPreview>(frame, view, printing, info);
    });
    if (!started) {
        ShowAppMessage("The command could not be carried out.");
    }
}

}  // namespace dovo::editor
