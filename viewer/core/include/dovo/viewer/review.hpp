#pragma once
// The review window's logic without widgets: paging, zoom, scrolling, the page painted by the kernel, the Delete
// key and the mouse editing of annotations (move, resize, band placement, re-edit). Inputs are plain values (picture
// pixels, buttons, Shift, key codes); the window answers through ReviewHost.
#include <QPagedPaintDevice>
#include <QPainter>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "dovo/gk/gk.hpp"
#include "dovo/ui/resize_handle.hpp"
#include "dovo/viewer/state.hpp"

namespace dovo::viewer {

// Mouse buttons as the forms number them; a move passes the buttons held.
enum MouseButton : int16_t { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
inline constexpr int16_t kKeyDelete = 46;
// The page keys turn pages as "<" and ">" do; Home and End go to the first and the last page.
inline constexpr int16_t kKeyPageUp = 33;
inline constexpr int16_t kKeyPageDown = 34;
inline constexpr int16_t kKeyEnd = 35;
inline constexpr int16_t kKeyHome = 36;

// RGB(255, 255, 250): the picture's background and the colour the kernel erases with.
inline constexpr uint32_t kEraseColour = 0xFAFFFF;
// Zoom values of the zoom list's items (100%, 75%, 50%, 25%, whole page).
inline constexpr int16_t kZoomValues[] = {0, -20, -40, -60, -65};
// Scroll steps of the picture (the ranges follow the page, see ScrollLimits).
inline constexpr int16_t kScrollSmallChange = 50;
inline constexpr int16_t kScrollLargeChange = 300;
// The page label: the page, the dictionary text (the word "of" of the language) and the page count.
std::string PageLabelText(int32_t page, int16_t text_id, int32_t count);
// The page and the count the page label is made wide enough for.
inline constexpr int32_t kWidestPageLabelNumber = 9999;

class ReviewHost {
public:
    virtual ~ReviewHost() = default;
    // A painter on the picture's canvas (the kernel draws moves and handles through it).
    virtual QPainter* Canvas() = 0;
    // The picture's size in pixels: the page is painted into it and "whole page" fits the page into it.
    virtual QSize PictureSize() const = 0;
    // The band of a Shift-drag in picture pixels, shown over the page without drawing into it; empty: none.
    virtual void ShowBand(const QRect& box) { (void)box; }
    // Paints the page again (ReviewController::Paint into the canvas) and shows it.
    virtual void Refresh() = 0;
    virtual void ShowPageLabel(const std::string& text) = 0;
    // The annotation editor, shown modally; it works on Folio().anno_style. It keeps its state while hidden, until
    // it is unloaded.
    virtual void EditAnnotation() = 0;
    virtual void UnloadAnnotationEditor() {}
    // The print progress panel: its caption, shown or hidden.
    virtual void ShowPrintStatus(const std::string& caption, bool visible) {
        (void)caption;
        (void)visible;
    }
};

// The print dialog on the selected printer with the settings' range: 0 on OK (the range chosen written back), -1 on
// Cancel.
using PrintDialogFn = std::function<int16_t(int32_t flags, PrintSettings& settings)>;

struct PagePoint {
    int16_t x = 0;
    int16_t y = 0;
    bool operator==(const PagePoint&) const = default;
};

class ReviewController {
public:
    explicit ReviewController(ReviewHost& host) : host_(host) {}

    // The state the window starts with for Folio().CurrentReport; gives the page label.
    void Load();
    // Whether the report command button and the annotation button are enabled after Load.
    bool HookButtonEnabled() const;
    bool AnnotationButtonEnabled() const;

    void SelectZoom(int index);  // ignored while loading or for -1
    void SetLoading(bool on) { loading_ = on; }
    void ScrollTo(int16_t vertical, int16_t horizontal);
    // The largest scroll values that still show page: the page's size at the zoom less the picture's (0 where the
    // page fits).
    QSize ScrollLimits();
    // The scroll values after the scroll bars took new limits; nothing is painted.
    void SetScrollValues(int16_t vertical, int16_t horizontal);
    void Paint(QPainter& painter);

    void ReportCommand();  // the report command button
    void PreviousPage();
    void NextPage();
    void FirstPage();
    void LastPage();
    void Close();  // the close button: editing ends, the window unloads
    void Unload();
    void AnnotationButton();
    // Prints the report's pages in mode 0 (everything), 1 (draft) or 2 (fast) on the device after the print dialog.
    // A device that cannot start raises the printer error, shown by ShowPrintError; a cancel error stays silent.
    void Print(int16_t mode, QPagedPaintDevice& device, const PrintDialogFn& print_dialog);

    // The Delete key and the page keys; true when the key was consumed.
    bool KeyDown(int16_t key);
    void MouseDown(int16_t button, bool shift, int x, int y);
    void MouseMove(int16_t buttons, bool shift, int x, int y);
    void MouseUp(int16_t button, bool shift, int x, int y);

    // Fills Folio().anno_style and the rectangle and anchor from the kernel; the kernel status.
    int32_t AnnoGetInfo(int32_t lItemAnno);

    // Read by the window and the tests.
    int16_t Zoom() const { return zoom_; }
    bool AnnotationMode() const { return annotation_mode_; }
    int32_t Selection() const { return selection_; }
    bool HandlesShown() const { return handles_shown_; }
    int16_t State() const { return handle_state_; }
    int16_t Pointer() const { return pointer_; }
    const dovo::gk::GkRect& Rect() const { return rect_; }
    const std::string& PageLabel() const { return page_label_; }
    int16_t VScroll() const { return v_scroll_; }
    int16_t HScroll() const { return h_scroll_; }
    bool Banding() const { return band_; }
    PagePoint ToPage(int x, int y) const;

private:
    // Handle states: which edge or corner a resize moves.
    using enum dovo::ui::ResizeHandle;

    void SetPointer(int16_t code);
    void SetView(int32_t report);
    void ClearEditing();
    void ShowPageLabel(int16_t text_id);
    void Page(int step);
    void ShowTurnedPage();
    void ShowHandles(int16_t show);
    void ShowBandTo(PagePoint to);
    PagePoint StepOnPage(PagePoint step) const;
    int32_t DrawAnno(int32_t report, const dovo::gk::GkRect& box, int32_t anchor_x, int32_t anchor_y);
    void Hover(PagePoint p);
    void ResizeTo(PagePoint to);
    // The current report's page from (0, 0) to its width and height; nothing when the kernel does not know it.
    std::optional<dovo::gk::GkRect> PageArea() const;
    // A point of a Shift-drag's band moved onto the page, so that the new annotation lies on it.
    PagePoint BandPointOnPage(PagePoint p) const;

    ReviewHost& host_;
    int16_t zoom_ = 0;
    int16_t v_scroll_ = 0;
    int16_t h_scroll_ = 0;
    int32_t page_ = 0;
    bool annotation_mode_ = false;
    int32_t selection_ = 0;
    int16_t hit_part_ = 0;
    std::string page_label_;
    PagePoint current_{};
    bool move_ = false;
    int16_t offset_x_ = 0;
    int16_t offset_y_ = 0;
    PagePoint band_start_{};
    bool band_ = false;
    dovo::gk::GkRect rect_{};
    dovo::gk::GkPoint point_{};
    int16_t handle_state_ = kHandleNone;
    bool moved_ = false;
    bool handles_shown_ = false;
    bool resize_ = false;
    bool loading_ = false;
    int16_t pointer_ = 0;
    int32_t num_pages_ = 0;
};

// Exchanges two values in place.
template <class T>
void SwapValues(T& a, T& b) {
    T keep = a;
    a = b;
    b = keep;
}

}  // namespace dovo::viewer
