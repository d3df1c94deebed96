// The layer view: the plan of the current layer, its editing by mouse and keys, and what it draws over the picture.
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "dovo/editor_model/file_layout.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/editor_ui/dialogs.hpp"
#include "dovo/editor_ui/ids.hpp"
#include "dovo/editor_ui/kv_doc.hpp"
#include "dovo/editor_ui/kv_view.hpp"
#include "dovo/editor_ui/main_frame.hpp"
#include "dovo/editor_ui/messages.hpp"
#include "dovo/editor_ui/view_controls.hpp"
#include "dovo/ui/qt_bridge.hpp"

namespace dovo::editor {

namespace {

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

// --- The layer view's editing host -----------------------------------------------------------------------------------
class CLayerView::EditingHost : public LayerViewHost {
public:
    explicit EditingHost(CLayerView& view) : view_(view) {}

    CLoadModel& Model() override { return view_.GetDocument()->Model(); }
    const CProjection& Projection() override { return view_.Projection(); }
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
    int StackChoice() const override {
        return view_.GetStackCombo() != nullptr ? view_.GetStackCombo()->currentIndex() : -1;
    }
    void FillStackCombo(int n) override {
        QComboBox* combo = view_.GetStackCombo();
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
    CLayerView& view_;
};

// --- The layer view ------------------------------------------------------------------------------------------------
CLayerView::CLayerView(LoadPictures& pictures)
    : CKvView(pictures), editing_host_(std::make_unique<EditingHost>(*this)),
      controller_(std::make_unique<LayerViewController>(*editing_host_)) {}

CLayerView::~CLayerView() = default;

std::string CLayerView::FrameTitle() const {
    const CKvDoc* doc = GetDocument();
    if (doc == nullptr) {
        return "";
    }
    const CLoadModel& model = doc->Model();
    std::string title = DictText(LoadTypeText(model.header.load_type)) + " " + DictText(text::kLayerView) + " ";
    if (model.header.load_type == kLoadTypeLayers) {
        title += " (" + std::to_string(model.current_layer) + ")";
    }
    return title;
}

int CLayerView::PictureBottom(int cy) const { return cy - 5 - 2 * kDimensionBand; }

void CLayerView::StackComboMade() { FillStackCombo(nullptr); }

void CLayerView::FillStackCombo(const CBoxBlock* block) { controller_->FillStackCombo(block); }

void CLayerView::UpdateCursor() { controller_->UpdateCursor(); }

void CLayerView::ShowPointerStatus(int x, int y) { controller_->ShowPointerStatus(x, y); }

void CLayerView::OnClearAllBoxes() {
    if (GetDocument() != nullptr) {
        controller_->OnClearAllBoxes();
    }
}

void CLayerView::Deselect() { controller_->Deselect(); }

void CLayerView::AfterUpdate(CKvDoc& doc) {
    if (doc.select_box_dialog) {
        doc.select_box_dialog->update();  // its counts follow the load
    }
    controller_->RefreshPointerStatus();  // what lies under a pointer that did not move may have changed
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

void CLayerView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && GetDocument() != nullptr) {
        const QPoint p = event->position().toPoint();
        controller_->OnLeftButtonDown(p.x(), p.y(), StateOf(*event));
        return;
    }
    ui::View::mousePressEvent(event);
}

void CLayerView::mouseMoveEvent(QMouseEvent* event) {
    TakeBackFocus();
    if (GetDocument() != nullptr) {
        const QPoint p = event->position().toPoint();
        controller_->OnMouseMove(p.x(), p.y(), StateOf(*event));
        return;
    }
    CKvView::mouseMoveEvent(event);
}

void CLayerView::mouseReleaseEvent(QMouseEvent* event) {
    if (GetDocument() != nullptr) {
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

void CLayerView::leaveEvent(QEvent* event) {
    controller_->PointerLeft();
    ui::View::leaveEvent(event);
}

void CLayerView::keyPressEvent(QKeyEvent* event) {
    if (GetDocument() == nullptr) {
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

void CLayerView::DrawOverPicture(QPainter& painter, bool picture_shown) {
    if (picture_shown) {
        GetDocument()->Model().Recompute(kPictureLayer, 0);  // the other view may have set up its own picture since
        // The outlines are drawn again over the picture on every paint.
        DrawSelection(painter);
        DrawOuterOutline(painter);
    }
    DrawLoadDimensions(painter);
}

QPoint CLayerView::ModelToClient(int32_t x, int32_t y, int32_t z) const {
    const CProjection& projection = Projection();
    const XYPoint p = projection.ModelToScreen(x, y, z);
    return QPoint(p.x + projection.picture_rect_layer.left, p.y + projection.picture_rect_layer.top);
}

// Drawn inverted with a dotted pen, so the outline shows on any colour.
void CLayerView::DrawOuterOutline(QPainter& painter) const {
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

void CLayerView::DrawSelection(QPainter& painter) {
    if (controller_->BandActive()) {
        const PixelRect band = controller_->Band();
        DrawRectOutline(painter, QRect(QPoint(band.left, band.top), QPoint(band.right, band.bottom)));
    } else if (const CBoxBlock* block = controller_->SelectedInLayer()) {
        DrawBlockOutline(painter, *block);
    }
}

void CLayerView::DrawBlockOutline(QPainter& painter, const CBoxBlock& b) const {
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

void CLayerView::DrawRectOutline(QPainter& painter, const QRect& r) const {
    const QPoint corners[] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    OutlinePen pen(painter);
    painter.drawPolygon(corners, 4);
}

std::string CLayerView::DimensionsText() const {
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

void CLayerView::DrawLoadDimensions(QPainter& painter) const {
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

}  // namespace dovo::editor
