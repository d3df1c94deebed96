#include "dovo/viewer/review.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "dovo/shared/environment.hpp"
#include "dovo/shared/helpers.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/ui/qt_bridge.hpp"
#include "dovo/viewer/anno_editor.hpp"
#include "dovo/viewer/state.hpp"
#include "dovo/viewer/texts.hpp"
#include "dovo/win/error.hpp"

namespace dovo::viewer {
namespace {

using namespace dovo::gk;

constexpr int kHandleReach = 4;  // pixels either way of a handle's centre
constexpr int32_t kAnnoStyle = 16;
constexpr int32_t kAnchorBelowBox = 10;

int16_t Low16(int32_t status) { return static_cast<int16_t>(status & 0xFFFF); }

int16_t Clamp16(long value) { return static_cast<int16_t>(std::clamp<long>(value, INT16_MIN, INT16_MAX)); }

int32_t RoundHalf(int32_t a, int32_t b) { return static_cast<int32_t>(std::lround((a + b) / 2.0)); }

struct HoverTarget {
    int16_t state;
    int16_t pointer;
};

}  // namespace

PagePoint ReviewController::ToPage(int x, int y) const {
    return {Clamp16(static_cast<long>(x) + h_scroll_ - offset_x_),
            Clamp16(static_cast<long>(y) + v_scroll_ - offset_y_)};
}

void ReviewController::SetPointer(int16_t code) {
    pointer_ = code;
    dovo::ui::SetPointer(code);
}

void ReviewController::ClearEditing() {
    moved_ = band_ = move_ = resize_ = false;
    handle_state_ = kHandleNone;
}

std::string PageLabelText(int32_t page, int16_t text_id, int32_t count) {
    return std::to_string(page) + " " + dovo::shared::GetDictText(text_id) + " " + std::to_string(count);
}

void ReviewController::ShowPageLabel(int16_t text_id) {
    page_label_ = PageLabelText(Folio().CurrentPage, text_id, num_pages_ - 1);
    host_.ShowPageLabel(page_label_);
}

void ReviewController::Load() {
    auto& s = Folio();
    offset_x_ = Clamp16(std::lround(s.print_settings.page_x_offset));
    offset_y_ = Clamp16(std::lround(s.print_settings.page_y_offset));
    zoom_ = 0;
    s.CurrentPage = 1;
    annotation_mode_ = true;
    num_pages_ = GkRptGetNumPages(s.CurrentReport);
    ShowPageLabel(kTxtPageOfLoad);
    v_scroll_ = h_scroll_ = 0;
    ClearEditing();
    handles_shown_ = false;
    s.anno_style.text.clear();
    SetPointer(dovo::ui::kPointerDefault);
}

bool ReviewController::HookButtonEnabled() const {
    return Folio().AnnotationsEditable == kTrue && !(num_pages_ - 1 > 1);
}

bool ReviewController::AnnotationButtonEnabled() const { return Folio().AnnotationsEditable == kTrue; }

void ReviewController::SelectZoom(int index) {
    if (loading_ || index < 0 || index >= static_cast<int>(std::size(kZoomValues))) {
        return;
    }
    zoom_ = kZoomValues[index];
    annotation_mode_ = false;  // only Load and the annotation button turn it on again
    host_.Refresh();
}

void ReviewController::ScrollTo(int16_t vertical, int16_t horizontal) {
    v_scroll_ = vertical;
    h_scroll_ = horizontal;
    if (QPainter* canvas = host_.Canvas()) {
        canvas->fillRect(QRect(0, 0, 1001, 1001), Qt::white);
    }
    host_.Refresh();
}

void ReviewController::SetView(int32_t report) {
    // "Whole page" fits the page into the picture that shows it, the paper's grey edge on its right and bottom too.
    const QSize picture = host_.PictureSize();
    GkRptSetDisplayRect(report, 0, 0, picture.width() - 1, picture.height() - 1);
    GkRptSetZoom(report, zoom_);
}

QSize ReviewController::ScrollLimits() {
    const int32_t report = Folio().CurrentReport;
    const QSize picture = host_.PictureSize();
    SetView(report);
    int32_t width = 0;
    int32_t height = 0;
    GkRptGetPreviewSize(report, width, height);
    return {Clamp16(std::max(0, width - picture.width())), Clamp16(std::max(0, height - picture.height()))};
}

void ReviewController::SetScrollValues(int16_t vertical, int16_t horizontal) {
    v_scroll_ = vertical;
    h_scroll_ = horizontal;
}

void ReviewController::Paint(QPainter& painter) {
    const int32_t report = Folio().CurrentReport;
    dovo::ui::SetPointer(dovo::ui::kPointerHourglass);
    if (report != 0) {
        SetView(report);
        GkRptSetPageOrg(report, -h_scroll_, v_scroll_);
        painter.fillRect(QRect(QPoint(0, 0), host_.PictureSize()), dovo::ui::ColorFromRgb(kEraseColour));
        GkRptOnPreview(report, &painter, Folio().CurrentPage);
    }
    dovo::ui::SetPointer(pointer_ = dovo::ui::kPointerDefault);
}

void ReviewController::ReportCommand() {
    ReportCommandHook(Folio().ReportHookValue);
    host_.Refresh();
}

void ReviewController::Page(int step) {
    auto& s = Folio();
    if (step < 0 && s.CurrentPage > 1) {
        --s.CurrentPage;
    }
    if (step > 0) {
        num_pages_ = GkRptGetNumPages(s.CurrentReport);
        if (s.CurrentPage < num_pages_ - 1) {
            ++s.CurrentPage;
        }
    }
    ShowTurnedPage();
}

void ReviewController::FirstPage() {
    Folio().CurrentPage = 1;
    ShowTurnedPage();
}

void ReviewController::LastPage() {
    auto& s = Folio();
    num_pages_ = GkRptGetNumPages(s.CurrentReport);
    s.CurrentPage = Clamp16(std::max(1, num_pages_ - 1));
    ShowTurnedPage();
}

void ReviewController::ShowTurnedPage() {
    auto& s = Folio();
    // No edit may reach a page that is not shown: the selection and the editing state go with the old page.
    selection_ = 0;
    handles_shown_ = false;
    ClearEditing();
    SetPointer(dovo::ui::kPointerDefault);
    s.LastKernelResult = Low16(GkRptSetPageNo(s.CurrentReport, s.CurrentPage));
    ShowPageLabel(kTxtPageOfPaging);
    host_.Refresh();
}

void ReviewController::PreviousPage() { Page(-1); }
void ReviewController::NextPage() { Page(1); }

void ReviewController::Close() {
    ClearEditing();
    Folio().anno_style.text.clear();
    SetPointer(dovo::ui::kPointerDefault);
    selection_ = 0;
    host_.UnloadAnnotationEditor();
}

void ReviewController::Unload() {
    auto& s = Folio();
    host_.UnloadAnnotationEditor();
    if (s.AnnoPoolReport != 0) {
        s.LastKernelResult = Low16(GkLoadDeleteReport(s.AnnoPoolReport));
        s.AnnoPoolReport = 0;
    }
}

void ReviewController::AnnotationButton() {
    annotation_mode_ = true;
    zoom_ = 0;
    Folio().anno_style.text.clear();
    Folio().anno_style.pool_mode = kTrue;
    host_.EditAnnotation();
    host_.UnloadAnnotationEditor();
    selection_ = 0;
    handles_shown_ = false;
}

void ReviewController::Print(int16_t mode, QPagedPaintDevice& device, const PrintDialogFn& print_dialog) {
    auto& s = Folio();
    auto& settings = s.print_settings;
    const int32_t pages = GkRptGetNumPages(s.CurrentReport);
    settings.from_page = 1;
    settings.to_page = Clamp16(pages - 1);
    if (print_dialog(dovo::shared::kViewerPrintFlags, settings) == -1) {
        SetPointer(dovo::ui::kPointerDefault);
        host_.ShowPrintStatus({}, false);
        host_.Refresh();
        return;
    }
    try {
        SetPointer(dovo::ui::kPointerHourglass);
        // The pages go to paper in their own orientation, whatever the dialog's default: a landscape report on a
        // portrait sheet would print shrunk to its top part.
        int32_t width = 0;
        int32_t height = 0;
        if (GkRptGetPageSize(s.CurrentReport, width, height) == kGkOk && width > 0 && height > 0) {
            device.setPageOrientation(width > height ? QPageLayout::Landscape : QPageLayout::Portrait);
        }
        QPainter painter;
        // Starting the painter starts the document. The extra blank line of a line printer shows nothing on a
        // page device: the flag is kept for the settings' sake.
        if (!painter.begin(&device)) {
            throw dovo::win::SuiteError(dovo::win::kPrinterError,
                                        dovo::win::ErrorDescription(dovo::win::kPrinterError));
        }
        const int count = settings.to_page - settings.from_page + 1;
        int k = 1;
        for (int page = settings.from_page; page <= settings.to_page; ++page) {
            host_.ShowPrintStatus(dovo::shared::GetDictText(kTxtPrinting) + " " + std::to_string(k) + " " +
                                      dovo::shared::GetDictText(kTxtPageOfLoad) + " " + std::to_string(count),
                                  true);
            s.LastKernelResult = Low16(GkRptOnPrint(s.CurrentReport, &painter, page, mode));
            if (page != settings.to_page) {
                device.newPage();
            }
            ++k;
        }
        painter.end();
        SetPointer(dovo::ui::kPointerDefault);
        host_.ShowPrintStatus({}, false);
        host_.Refresh();
    } catch (const dovo::win::SuiteError& error) {
        if (error.number != dovo::win::kCancel) {
            dovo::shared::ShowPrintError(error);
        }
        dovo::ui::RunPendingMessages();
        host_.ShowPrintStatus({}, false);
        host_.Refresh();
        SetPointer(dovo::ui::kPointerDefault);
    }
}

bool ReviewController::KeyDown(int16_t key) {
    switch (key) {
    case kKeyPageUp: PreviousPage(); return true;
    case kKeyPageDown: NextPage(); return true;
    case kKeyHome: FirstPage(); return true;
    case kKeyEnd: LastPage(); return true;
    default: break;
    }
    if (key != kKeyDelete || selection_ == 0) {
        return false;
    }
    auto& s = Folio();
    s.LastKernelResult = Low16(GkRptPageDeleteItem(GkRptGetPage(s.CurrentReport, s.CurrentPage), selection_));
    s.anno_style.text.clear();
    selection_ = 0;
    handles_shown_ = false;
    host_.Refresh();
    return true;
}

void ReviewController::ShowHandles(int16_t show) {
    GkRptPageAnnoGetRect(selection_, rect_);
    Folio().LastKernelResult = Low16(GkRptPageAnnoResize(selection_, rect_, host_.Canvas(), kEraseColour, show));
    handles_shown_ = show != 0;
}

void ReviewController::ShowBandTo(PagePoint to) {
    // The box is shown where the mouse is: page points back to picture pixels. It lies over the page rather than in
    // it, so the page under it stays as it was (erasing it in the background colour would leave its trail).
    const int dx = offset_x_ - h_scroll_;
    const int dy = offset_y_ - v_scroll_;
    host_.ShowBand(QRect(QPoint(band_start_.x + dx, band_start_.y + dy), QPoint(to.x + dx, to.y + dy)).normalized());
}

PagePoint ReviewController::StepOnPage(PagePoint step) const {
    // What the move takes: the box with its anchor, or the anchor alone.
    std::string text, font;
    int16_t size = 0, bold = 0;
    uint32_t back = 0, ink = 0, border = 0;
    GkRect box;
    GkPoint anchor;
    if (GkRptPageAnnoGetInfo(selection_, text, font, size, bold, back, ink, border, box, anchor) != kGkOk) {
        return step;
    }
    int32_t width = 0, height = 0;
    GkRptGetPageSize(Folio().CurrentReport, width, height);
    const bool whole = hit_part_ == kGkHitBox;
    const int32_t lo_x = whole ? std::min(box.left, anchor.x) : anchor.x;
    const int32_t hi_x = whole ? std::max(box.right, anchor.x) : anchor.x;
    const int32_t lo_y = whole ? std::min(box.top, anchor.y) : anchor.y;
    const int32_t hi_y = whole ? std::max(box.bottom, anchor.y) : anchor.y;
    // It stops at the page's edges (where the scroll bars still reach it); one already beyond an edge is not taken
    // further out.
    const auto limit = [](int32_t d, int32_t lo, int32_t hi, int32_t size) {
        if (d < 0) {
            return std::max(d, std::min(0, -lo));
        }
        return std::min(d, std::max(0, size - hi));
    };
    return {Clamp16(limit(step.x, lo_x, hi_x, width)), Clamp16(limit(step.y, lo_y, hi_y, height))};
}

std::optional<GkRect> ReviewController::PageArea() const {
    int32_t width = 0;
    int32_t height = 0;
    if (GkRptGetPageSize(Folio().CurrentReport, width, height) != kGkOk || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return GkRect{0, 0, width, height};
}

PagePoint ReviewController::BandPointOnPage(PagePoint p) const {
    const std::optional<GkRect> page = PageArea();
    if (!page) {
        return p;
    }
    // The band's corners go to the kernel less the page offset, and the new annotation's anchor lies below its box:
    // the box and its anchor both stay on the page, where the scroll bars reach them.
    const int32_t lo_y = page->top + offset_y_;
    const int32_t hi_y = std::max(lo_y, page->bottom - kAnchorBelowBox + offset_y_);
    return {Clamp16(std::clamp<int32_t>(p.x, page->left + offset_x_, page->right + offset_x_)),
            Clamp16(std::clamp<int32_t>(p.y, lo_y, hi_y))};
}

int32_t ReviewController::DrawAnno(int32_t report, const GkRect& box, int32_t anchor_x, int32_t anchor_y) {
    const auto& a = Folio().anno_style;
    return GkRptDrawAnno(report, a.text, kAnnoStyle, a.font_name, a.font_size, a.bold, box.left - offset_x_,
                         box.top - offset_y_, box.right - box.left, box.bottom - box.top, a.back_colour, a.text_colour,
                         a.border_colour, anchor_x, anchor_y);
}

void ReviewController::MouseDown(int16_t button, bool shift, int x, int y) {
    if (!annotation_mode_) {
        return;
    }
    auto& s = Folio();
    const PagePoint p = ToPage(x, y);
    band_start_ = current_ = p;
    moved_ = false;
    if (button != kRightButton) {
        if (shift) {
            if (!s.anno_style.text.empty()) {
                band_ = true;
                band_start_ = current_ = BandPointOnPage(p);
                ShowBandTo(current_);
            }
            return;
        }
        if (pointer_ != dovo::ui::kPointerDefault) {
            if (pointer_ >= dovo::ui::kPointerSizeNeSw && pointer_ <= dovo::ui::kPointerSizeWe && handles_shown_) {
                resize_ = true;
            }
            return;
        }
    }
    if (selection_ != 0 && handles_shown_ && !resize_) {
        ShowHandles(0);
    }
    if (button == kRightButton) {
        return;
    }
    page_ = GkRptGetPage(s.CurrentReport, s.CurrentPage);
    selection_ = GkRptPageGetAnnotation(page_, current_.x, current_.y, hit_part_);
    if (selection_ != 0) {
        SetPointer(dovo::ui::kPointerSizeAll);
        move_ = true;
    }
}

void ReviewController::ResizeTo(PagePoint to) {
    // The edges stop at the page's edges, as moves do.
    PagePoint p = to;
    if (const std::optional<GkRect> page = PageArea()) {
        p = {Clamp16(std::clamp<int32_t>(to.x, page->left, page->right)),
             Clamp16(std::clamp<int32_t>(to.y, page->top, page->bottom))};
    }
    switch (handle_state_) {
    case kHandleTop: rect_.top = p.y; break;
    case kHandleBottom: rect_.bottom = p.y; break;
    case kHandleLeft: rect_.left = p.x; break;
    case kHandleRight: rect_.right = p.x; break;
    case kHandleTopLeft: rect_.left = p.x, rect_.top = p.y; break;
    case kHandleTopRight: rect_.right = p.x, rect_.top = p.y; break;
    case kHandleBottomLeft: rect_.left = p.x, rect_.bottom = p.y; break;
    case kHandleBottomRight: rect_.right = p.x, rect_.bottom = p.y; break;
    default: break;
    }
    // Dragging a handle past the opposite edge carries on as the opposite handle.
    if (rect_.right < rect_.left) {
        SwapValues(rect_.left, rect_.right);
        static constexpr int16_t kMirrorX[] = {0, 1, 2, 4, 3, 6, 5, 8, 7};
        handle_state_ = kMirrorX[handle_state_];
    }
    if (rect_.bottom < rect_.top) {
        SwapValues(rect_.top, rect_.bottom);
        static constexpr int16_t kMirrorY[] = {0, 2, 1, 3, 4, 7, 8, 5, 6};
        handle_state_ = kMirrorY[handle_state_];
    }
    Folio().LastKernelResult = Low16(GkRptPageAnnoResize(selection_, rect_, host_.Canvas(), kEraseColour, -1));
}

void ReviewController::Hover(PagePoint p) {
    GkRptPageAnnoGetRect(selection_, rect_);
    const int32_t mid_x = RoundHalf(rect_.left, rect_.right);
    const int32_t mid_y = RoundHalf(rect_.top, rect_.bottom);
    const struct {
        int32_t x, y;
        HoverTarget target;
    } handles[] = {
        {mid_x, rect_.top, {kHandleTop, dovo::ui::kPointerSizeNs}},
        {mid_x, rect_.bottom, {kHandleBottom, dovo::ui::kPointerSizeNs}},
        {rect_.left, mid_y, {kHandleLeft, dovo::ui::kPointerSizeWe}},
        {rect_.right, mid_y, {kHandleRight, dovo::ui::kPointerSizeWe}},
        {rect_.left, rect_.top, {kHandleTopLeft, dovo::ui::kPointerSizeNwSe}},
        {rect_.right, rect_.top, {kHandleTopRight, dovo::ui::kPointerSizeNeSw}},
        {rect_.left, rect_.bottom, {kHandleBottomLeft, dovo::ui::kPointerSizeNeSw}},
        {rect_.right, rect_.bottom, {kHandleBottomRight, dovo::ui::kPointerSizeNwSe}},
    };
    for (const auto& h : handles) {
        if (std::abs(p.x - h.x) <= kHandleReach && std::abs(p.y - h.y) <= kHandleReach) {
            handle_state_ = h.target.state;
            if (pointer_ != h.target.pointer) {
                SetPointer(h.target.pointer);
            }
            return;
        }
    }
    if (pointer_ != dovo::ui::kPointerDefault) {
        SetPointer(dovo::ui::kPointerDefault);
    }
}

void ReviewController::MouseMove(int16_t buttons, bool shift, int x, int y) {
    (void)shift;
    if (!annotation_mode_ || buttons == kRightButton) {
        return;
    }
    PagePoint p = ToPage(x, y);
    if (band_) {
        p = BandPointOnPage(p);
        ShowBandTo(p);
        current_ = p;
    } else if (selection_ == 0) {
        return;
    }
    if (!(current_ == p)) {
        moved_ = true;
    }
    if (move_) {
        // The point the annotation was taken at follows it: held at an edge, it moves again only once the mouse is
        // back there.
        const PagePoint step = StepOnPage({Clamp16(p.x - current_.x), Clamp16(p.y - current_.y)});
        if (step.x != 0 || step.y != 0) {
            Folio().LastKernelResult =
                Low16(GkRptPageAnnoMove(selection_, step.x, step.y, hit_part_, host_.Canvas(), kEraseColour));
        }
        current_ = {Clamp16(current_.x + step.x), Clamp16(current_.y + step.y)};
    } else if (resize_) {
        ResizeTo(p);
    } else if (handles_shown_) {
        Hover(p);
    }
}

void ReviewController::MouseUp(int16_t button, bool shift, int x, int y) {
    (void)shift;
    (void)x;
    (void)y;
    if (!annotation_mode_) {
        return;
    }
    auto& s = Folio();
    if (button == kRightButton) {
        ClearEditing();
        s.anno_style.text.clear();
        SetPointer(dovo::ui::kPointerDefault);
        page_ = GkRptGetPage(s.CurrentReport, s.CurrentPage);
        selection_ = GkRptPageGetAnnotation(page_, current_.x, current_.y, hit_part_);
        if (selection_ == 0) {
            return;
        }
        AnnoGetInfo(selection_);
        s.anno_style.pool_mode = kFalse;
        s.anno_style.ok = s.anno_style.del = kFalse;
        host_.EditAnnotation();
        if (s.anno_style.ok == kTrue || s.anno_style.del == kTrue) {
            s.LastKernelResult = Low16(GkRptPageDeleteItem(page_, selection_));
            selection_ = 0;
            if (s.anno_style.ok == kTrue) {
                selection_ = DrawAnno(s.CurrentReport, rect_, point_.x, point_.y);
                // Without a pool the copy for it would leave nothing selected: the new annotation stays selected.
                if (s.AnnoPoolReport != 0) {
                    selection_ = DrawAnno(s.AnnoPoolReport, rect_, point_.x, point_.y);
                }
                if (s.anno_style.pool_mode == kTrue) {
                    s.AnnoPoolCount += 1;
                }
                s.LastKernelResult =
                    Low16(GkRptPageAnnoMove(selection_, 0, 0, kGkHitBox, host_.Canvas(), kEraseColour));
                s.anno_style.text.clear();
            }
            handles_shown_ = false;
            if (s.anno_style.del == kTrue) {
                host_.Refresh();
            }
        }
        return;
    }
    if (band_) {
        host_.ShowBand(QRect());
        GkRect box{std::min<int32_t>(band_start_.x, current_.x), std::min<int32_t>(band_start_.y, current_.y),
                   std::max<int32_t>(band_start_.x, current_.x), std::max<int32_t>(band_start_.y, current_.y)};
        s.LastKernelResult = Low16(GkRptSetPageNo(s.CurrentReport, s.CurrentPage));
        const int32_t anchor_x = RoundHalf(box.left, box.right) - offset_x_;
        const int32_t anchor_y = box.bottom - offset_y_ + kAnchorBelowBox;
        selection_ = DrawAnno(s.CurrentReport, box, anchor_x, anchor_y);
        s.AnnoPoolCount += 1;
        if (s.AnnoPoolReport != 0) {
            selection_ = DrawAnno(s.AnnoPoolReport, box, anchor_x, anchor_y);
        }
        s.LastKernelResult = Low16(GkRptPageAnnoMove(selection_, 0, 0, kGkHitBox, host_.Canvas(), kEraseColour));
        s.anno_style.text.clear();
    }
    if (moved_) {
        host_.Refresh();
    }
    if ((band_ || moved_ || !handles_shown_) && selection_ != 0) {
        ShowHandles(-1);
    }
    SetPointer(dovo::ui::kPointerDefault);
    ClearEditing();
    s.anno_style.text.clear();
}

int32_t ReviewController::AnnoGetInfo(int32_t lItemAnno) {
    return ReadAnnoInfo(lItemAnno, Folio().anno_style, rect_, point_);
}

}  // namespace dovo::viewer
