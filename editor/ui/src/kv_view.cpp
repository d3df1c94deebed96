// What both views share, the 3D view, and printing.
#include "dovo/editor_ui/kv_view.hpp"

#include <QComboBox>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QPushButton>

#include "dovo/editor_model/file_layout.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/editor_ui/about_dlg.hpp"
#include "dovo/editor_ui/dialogs.hpp"
#include "dovo/editor_ui/ids.hpp"
#include "dovo/editor_ui/kv_doc.hpp"
#include "dovo/editor_ui/load_pictures.hpp"
#include "dovo/editor_ui/main_frame.hpp"
#include "dovo/editor_ui/messages.hpp"
#include "dovo/editor_ui/view_controls.hpp"
#include "dovo/ui/framework/printing.hpp"
#include "dovo/ui/qt_bridge.hpp"

namespace dovo::editor {

namespace {

constexpr int kPictureGrowth = 5;  // what an invalidated picture takes of its surroundings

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

// --- The view both roles share ---------------------------------------------------------------------------------------
CKvView::CKvView(LoadPictures& pictures) : pictures_(pictures) {
    Commands().Add(cmd::kFilePrint, [this] { OnFilePrint(); });
    Commands().Add(cmd::kFilePrintPreview, [this] { OnFilePrintPreview(); });
    // Clear all always acts on the layer view, also from the 3D view's menu: it owns the selection the boxes take.
    Commands().Add(cmd::kClearAllBoxes, [this] {
        if (CLayerView* layer = FindLayerView()) {
            layer->OnClearAllBoxes();
        }
    });
    // Moves without a button reach the view too: the layer view's handles and pointer status follow them, and either
    // view takes the focus back from its controls.
    setMouseTracking(true);
}

CKvView::~CKvView() = default;

CKvDoc* CKvView::GetDocument() const { return dynamic_cast<CKvDoc*>(ui::View::GetDocument()); }

LoadPicture& CKvView::Picture() const {
    const CLoadModel& model = GetDocument()->Model();
    if (!picture_ || &picture_->projection.Model() != &model) {
        picture_ = std::make_unique<LoadPicture>(PictureOf(), model);
    }
    return *picture_;
}

CLayerView* CKvView::FindLayerView() const {
    if (const CKvDoc* doc = GetDocument()) {
        for (ui::View* view : doc->Views()) {
            if (auto* layer = dynamic_cast<CLayerView*>(view)) {
                return layer;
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
        StackComboMade();
    }
    for (QWidget* control : controls_) {
        control->show();
    }
}

void CKvView::TakeBackFocus() {
    if (QWidget* focus = focusWidget(); focus != nullptr && focus != this && isAncestorOf(focus)) {
        setFocus();
    }
}

void CKvView::mouseMoveEvent(QMouseEvent* event) {
    TakeBackFocus();
    ui::View::mouseMoveEvent(event);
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
    switch (ActionForHint(hint, Role())) {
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
    AfterUpdate(*doc);
}

void CKvView::AfterUpdate(CKvDoc&) {}

void CKvView::Rebuild() {
    CKvDoc* doc = GetDocument();
    pictures_.Build(doc->Model(), Picture());
    InvalidatePicture();
}

void CKvView::ReleaseSprites() { pictures_.ReleaseSprites(Picture()); }

void CKvView::InvalidatePicture() {
    const PixelRect& r = PictureRect(Picture());
    InvalidateRect(QRect(QPoint(0, r.top - kPictureGrowth), QPoint(width() - 1, r.bottom - 1 + kPictureGrowth)));
}

std::pair<int, int> CKvView::TextBand(int top, int height) const {
    int left = 0;
    for (const QWidget* control : controls_) {
        const QRect g = control->geometry();
        if (control->isVisibleTo(this) && g.top() < top + height && g.bottom() >= top) {
            left = std::max(left, g.right() + 1);
        }
    }
    return {left, width()};
}

void CKvView::DrawDimensionTexts(QPainter& painter) const {
    const LoadPicture& picture = Picture();
    const PixelRect& r = PictureRect(picture);
    const QPoint offset(r.left, r.top);
    for (const DimensionText& line : picture.texts) {
        const auto [left, right] = TextBand(line.top + offset.y(), line.height);
        LoadDrawing::DrawDimensionText(painter, line, offset, left, right);
    }
}

void CKvView::OnSize(int cx, int cy) {
    CKvDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    CLoadModel& model = doc->Model();
    const PixelRect rect{PictureMargin(model.header.load_type), 5, cx - 5, PictureBottom(cy)};
    LoadPicture& picture = Picture();
    picture.pixel_ratio = devicePixelRatioF();
    pictures_.Resize(model, picture, rect);
}

void CKvView::OnSysCommand(int command) {
    if ((command & 0xFFF0) == ui::sc::kClose) {
        CloseRequested();
        return;
    }
    ui::View::OnSysCommand(command);
}

void CKvView::SetFrameTitle() {
    if (ui::ChildFrame* frame = ParentFrame()) {
        frame->SetTitle(FrameTitle());
    }
}

void CKvView::OnDraw(QPainter& painter) {
    CKvDoc* doc = GetDocument();
    if (doc == nullptr) {
        return;
    }
    if (doc->drawing_page) {
        // A page is being drawn (its progress repaints the status bar, and Qt paints every pending view with it):
        // the model's direction and extents belong to the page until it is done, and the end of printing draws the
        // views again.
        return;
    }
    const QImage* shown = pictures_.Picture(Picture());
    if (shown != nullptr && shown->devicePixelRatio() != devicePixelRatioF()) {
        OnSize(width(), height());  // the view went to a screen of another scale: the picture is drawn again for it
    }
    const QImage* picture = pictures_.Picture(Picture());
    if (picture != nullptr) {
        const PixelRect& r = PictureRect(Picture());
        painter.drawImage(QPoint(r.left, r.top), *picture);
        DrawDimensionTexts(painter);
    }
    DrawOverPicture(painter, picture != nullptr);
}

void CKvView::DrawOverPicture(QPainter&, bool) {}

// --- The 3D view ---------------------------------------------------------------------------------------------------
C3dView::C3dView(LoadPictures& pictures) : CKvView(pictures) {}

C3dView::~C3dView() = default;

std::string C3dView::FrameTitle() const {
    const CKvDoc* doc = GetDocument();
    if (doc == nullptr) {
        return "";
    }
    const CLoadModel& model = doc->Model();
    return DictText(text::k3DView) + " (" + DirectionText(model.view.view_kind_3d, model.view.corner_3d) + ")";
}

CKvView* MakeKvView(ViewRole role, LoadPictures& pictures) {
    if (role == ViewRole::Layer) {
        return new CLayerView(pictures);
    }
    return new C3dView(pictures);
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

// Everything a page changes, put back when it is done or when its drawing fails part way: the model's direction (the
// extents follow the picture that was active before), the painter, and the status bar's progress text. The page's
// projection is its own and goes with it.
class PageState {
public:
    PageState(CKvDoc& doc, QPainter& painter, bool& second_picture)
        : doc_(doc), painter_(painter), second_picture_(second_picture), view_(doc.Model().view) {
        painter_.save();
        doc_.drawing_page = true;
    }
    ~PageState() {
        second_picture_ = false;
        CLoadModel& model = doc_.Model();
        model.view = view_;
        if (view_.active_picture == kPictureLayer || view_.active_picture == kPicture3D) {
            model.Recompute(view_.active_picture, 1);
            model.view = view_;
        }
        doc_.drawing_page = false;
        painter_.restore();
        SetStatusText("");
    }
    PageState(const PageState&) = delete;
    PageState& operator=(const PageState&) = delete;

private:
    CKvDoc& doc_;
    QPainter& painter_;
    bool& second_picture_;
    const ViewTerms view_;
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
    const PageState restore(*doc, painter, printing_second_picture_);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, painter.device()->logicalDpiY() * 5 / 32));
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRect header_rect(QPoint(page.left() + h / 8, 0), QPoint(page.right() - h / 8, h / 5));
    painter.drawText(header_rect, Qt::AlignCenter | Qt::TextSingleLine, ui::FromCp1252(PrintHeaderText()));

    // The page's scale fits start from the view's.
    CProjection projection = Projection();
    projection.text_margin = 0;  // the page keeps room for the dimension lines between its bands
    const auto progress = [this](int percent) { OnProgress(percent); };

    printing_second_picture_ = false;
    projection.picture_rect_3d = {page.left() + h / 8, h / 4, page.right() - h / 8, 11 * h / 20};
    m.Recompute(kPicture3D, 1);
    projection.SetUpView(kPicture3D);
    pictures_.DrawLoad(m, projection, painter, m.CountAllBoxes(), progress);

    printing_second_picture_ = true;
    projection.picture_rect_layer = {page.left() + h / 8, 13 * h / 20, page.right() - h / 8, 19 * h / 20};
    m.Recompute(kPictureLayer, 1);
    projection.SetUpView(kPictureLayer);
    pictures_.DrawLoad(m, projection, painter, m.CountAllBoxes(), progress);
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
