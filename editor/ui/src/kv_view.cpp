#include "dovo/editor_ui/kv_view.hpp"

#include <QPaintDevice>
#include <QPainter>

#include <charconv>
#include <cstdio>

#include "dovo/editor_model/text_support.hpp"
#include "dovo/editor_ui/about_dlg.hpp"
#include "dovo/editor_ui/dialogs.hpp"
#include "dovo/editor_ui/ids.hpp"
#include "dovo/editor_ui/kv_doc.hpp"
#include "dovo/editor_ui/load_pictures.hpp"
#include "dovo/editor_ui/main_frame.hpp"
#include "dovo/ui/framework/printing.hpp"
#include "dovo/win/text.hpp"

namespace dovo::editor {

namespace {

QString ToQt(const std::string& bytes) { return QString::fromStdString(win::Cp1252ToUtf8(bytes)); }

// The header's reference dimensions, millimetres (floats at 1669, 1673, 1677).
constexpr int kHeaderReferenceLength = 1669;

constexpr int kPictureGrowth = 5;   // what an invalidated picture takes of its surroundings
constexpr int kDimensionBand = 15;  // the two text lines under the layer picture
constexpr int kFrontTextIndent = 10;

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

std::string FormatFixed(double value, int width, int precision) {
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

int CKvView::PictureMargin(int load_type) { return load_type == kLoadTypeVehicle ? 85 : 45; }

// --- The view ------------------------------------------------------------------------------------------------------
CKvView::CKvView(ViewRole role, LoadPictures& pictures) : role_(role), pictures_(pictures) {
    Commands().Add(cmd::kFilePrint, [this] { OnFilePrint(); });
    Commands().Add(cmd::kFilePrintPreview, [this] { OnFilePrintPreview(); });
}

CKvView::~CKvView() = default;

CKvDoc* CKvView::GetDocument() const { return dynamic_cast<CKvDoc*>(ui::View::GetDocument()); }

void CKvView::OnInitialUpdate() { ui::View::OnInitialUpdate(); }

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

void CKvView::Deselect() { selected_block_ = nullptr; }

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
    if (const QImage* picture = pictures_.Picture(model, PictureOf())) {
        const PixelRect& r = PictureRect(model, PictureOf());
        painter.drawImage(QPoint(r.left, r.top), *picture);
        if (IsLayerView()) {
            model.Recompute(kPictureLayer, 0);  // the other view may have set up its own picture since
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
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawPolygon(corners, 4);
    painter.restore();
}

std::string CKvView::DimensionsText() const {
    const CLoadModel& model = GetDocument()->Model();
    const uint8_t* h = model.image.header.data();
    std::string values;
    for (int i = 0; i < 3; ++i) {
        const double mm = ReadFloat(h + kHeaderReferenceLength + 4 * i);
        if (i > 0) {
            values += " x ";
        }
        values += model.header.english ? FormatFixed(mm * kInchPerMm, 2, 2) : FormatFixed(mm, 2, 0);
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
    painter.drawText(title_band, kCentred, ToQt(DictText(text::kReferenceDimensions)));
    if (model.header.load_type == kLoadTypeVehicle) {
        painter.drawText(title_band.adjusted(kFrontTextIndent, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ToQt(DictText(text::kFront)));
    }
    painter.drawText(value_band, kCentred, QString::fromStdString(values));
    painter.restore();
}

// --- Printing ------------------------------------------------------------------------------------------------------
namespace {

constexpr int kPrintingText = 2508;
constexpr int kPrintingDoneText = 2509;
constexpr std::size_t kHeaderLineLimit = 79;
// Fields of the load header on the printed page: the load's name, its stamp, its description.
constexpr std::size_t kHeaderName = 10, kHeaderNameWidth = 8;
constexpr std::size_t kHeaderStamp = 36, kHeaderStampWidth = 8;
constexpr std::size_t kHeaderDescription = 366, kHeaderDescriptionWidth = 25;

}  // namespace

std::string CKvView::PrintHeaderText() const {
    const CKvDoc* doc = GetDocument();
    if (doc == nullptr) {
        return {};
    }
    const auto& header = doc->Model().image.header;
    std::string text = DictText(text::kLoadTitle) + ": " +
                       FixedFieldString(header.data() + kHeaderName, kHeaderNameWidth) + "  (" +
                       FixedFieldString(header.data() + kHeaderStamp, kHeaderStampWidth) + ") <" +
                       FixedFieldString(header.data() + kHeaderDescription, kHeaderDescriptionWidth) + ">  ";
    if (text.size() > kHeaderLineLimit) {
        text.resize(kHeaderLineLimit);
    }
    return text;
}

bool CKvView::OnPreparePrinting(ui::PrintInfo& info) {
    info.min_page = info.max_page = 1;
    return DoPreparePrinting(info);
}

void CKvView::OnPrint(QPainter& painter, ui::PrintInfo& info) {
    CKvDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    CLoadModel& m = doc->Model();
    const QRect page =
        info.draw_rect.isValid() ? info.draw_rect : QRect(0, 0, painter.device()->width(), painter.device()->height());
    const int h = page.height();
    painter.save();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, painter.device()->logicalDpiY() * 5 / 32));
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRect header_rect(QPoint(page.left() + h / 8, 0), QPoint(page.right() - h / 8, h / 5));
    painter.drawText(header_rect, Qt::AlignCenter | Qt::TextSingleLine, ToQt(PrintHeaderText()));

    // Everything the two drawings change is put back afterwards.
    const ViewState saved_view = m.view;
    const int32_t saved_boxes_shown = m.pictures.boxes_shown;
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
    printing_second_picture_ = false;

    m.view = saved_view;
    if (saved_view.active_picture == kPictureLayer || saved_view.active_picture == kPicture3D) {
        // The block extents follow the picture that was active before; its fit is the one it had.
        m.Recompute(saved_view.active_picture, 1);
        m.view = saved_view;
    }
    m.pictures.boxes_shown = saved_boxes_shown;
    painter.restore();
    SetStatusText("");
}

void CKvView::OnProgress(int percent) {
    const long n = percent / 2 + (printing_second_picture_ ? 50 : 0);
    SetStatusText(DictText(kPrintingText) + " " + std::to_string(n) + "% " + DictText(kPrintingDoneText));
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
