#include "dovo/editor_ui/layer_controller.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

#include "dovo/editor_model/text_support.hpp"
#include "dovo/editor_ui/editor_document.hpp"
#include "dovo/editor_ui/ids.hpp"
#include "dovo/editor_ui/messages.hpp"

namespace dovo::editor {

namespace {

constexpr int kHandleBand = 5;  // how far inside an edge its handle reaches, in pixels

int32_t Clamp32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// One box of a block along each axis; 0 for an axis without boxes.
int64_t BoxAlong(int32_t from, int32_t to, int32_t count) { return count > 0 ? (int64_t(to) - from) / count : 0; }
int64_t BoxX(const CBoxBlock& b) { return BoxAlong(b.x0, b.x1, b.nx); }
int64_t BoxY(const CBoxBlock& b) { return BoxAlong(b.y0, b.y1, b.ny); }
int64_t BoxZ(const CBoxBlock& b) { return BoxAlong(b.z0, b.z1, b.nz); }

std::unique_ptr<CBoxBlock> TakeOut(BlockList& list, const CBoxBlock* block) {
    const auto at = std::find_if(list.begin(), list.end(), [block](const auto& b) { return b.get() == block; });
    if (at == list.end()) {
        return nullptr;
    }
    std::unique_ptr<CBoxBlock> owned = std::move(*at);
    list.erase(at);
    return owned;
}

bool Contains(const BlockList& list, const CBoxBlock* block) {
    return std::any_of(list.begin(), list.end(), [block](const auto& b) { return b.get() == block; });
}

bool IsLowXHandle(int handle) {
    using enum ui::ResizeHandle;
    return handle == kHandleLeft || handle == kHandleTopLeft || handle == kHandleBottomLeft;
}
bool IsLowYHandle(int handle) {
    using enum ui::ResizeHandle;
    return handle == kHandleBottom || handle == kHandleBottomLeft || handle == kHandleBottomRight;
}

}  // namespace

// --- Pure rules -----------------------------------------------------------------------------------------------------
int HandleAt(int left, int top, int right, int bottom, int x, int y) {
    using enum ui::ResizeHandle;
    // A point outside the block is no handle: it would select nothing under it.
    if (x < left || x > right || y < top || y > bottom) {
        return kHandleNone;
    }
    const bool across_y = top < y && y < bottom;
    const bool across_x = left < x && x < right;
    const bool on_left = across_y && x - left < kHandleBand;
    const bool on_right = across_y && x < right && right - x < kHandleBand;
    const bool on_top = across_x && y - top < kHandleBand;
    const bool on_bottom = across_x && bottom - y < kHandleBand;
    if (on_left) {
        return on_top ? kHandleTopLeft : on_bottom ? kHandleBottomLeft : kHandleLeft;
    }
    if (on_right) {
        return on_top ? kHandleTopRight : on_bottom ? kHandleBottomRight : kHandleRight;
    }
    return on_top ? kHandleTop : on_bottom ? kHandleBottom : kHandleNone;
}

ViewCursor CursorFor(bool band_active, bool free_move, int handle, bool has_selection) {
    using enum ui::ResizeHandle;
    if (band_active) {
        return ViewCursor::Cross;
    }
    if (free_move) {
        return ViewCursor::FreeMove;
    }
    switch (handle) {
    case kHandleTop:
    case kHandleBottom: return ViewCursor::SizeNS;
    case kHandleLeft:
    case kHandleRight: return ViewCursor::SizeWE;
    case kHandleTopLeft:
    case kHandleBottomRight: return ViewCursor::SizeNWSE;
    case kHandleTopRight:
    case kHandleBottomLeft: return ViewCursor::SizeNESW;
    default: return has_selection ? ViewCursor::Selection : ViewCursor::Arrow;
    }
}

std::string PointerStatusText(const CLoadModel& model, const CBoxBlock* block, int32_t height) {
    std::string text;
    if (block != nullptr && block->inner_type != nullptr) {
        text = block->inner_type->name + ", " + DictText(text::kBoxesInLoad) + " " +
               std::to_string(model.CountInnerTypeBoxes(block->inner_type)) + ", ";
    }
    text += DictText(text::kHeightUnderPointer) + " ";
    const int32_t scale = model.header.iscale != 0 ? model.header.iscale : 1;
    if (model.header.english) {
        text += FormatFixed(height * kInchesPerMm / scale, 2, 2);
    } else {
        char value[24];
        std::snprintf(value, sizeof value, "%5ld", long(height / scale));
        text += value;
    }
    return text;
}

// --- Geometry ------------------------------------------------------------------------------------------------------
BlockList* LayerViewController::List() {
    CLoadLayer* layer = Model().GetCurrentLayer();
    return layer != nullptr ? &layer->blocks : nullptr;
}

PixelRect LayerViewController::ScreenRect(const CBoxBlock& b) const {
    const CProjection& p = host_.Projection();
    const XYPoint a = p.ModelToScreen(b.x0, b.y1, b.z1);
    const XYPoint c = p.ModelToScreen(b.x1, b.y0, b.z1);
    const PixelRect& r = p.picture_rect_layer;
    return {a.x + r.left, a.y + r.top, c.x + r.left, c.y + r.top};
}

void LayerViewController::DropStaleSelection() {
    if (selected_ != nullptr && SelectedInLayer() == nullptr) {
        selected_ = nullptr;
        handle_ = kHandleNone;
    }
}

const CBoxBlock* LayerViewController::SelectedInLayer() {
    const BlockList* list = List();
    return list != nullptr && selected_ != nullptr && Contains(*list, selected_) ? selected_ : nullptr;
}

PixelRect LayerViewController::Band() const {
    return {std::min(band_left_, band_right_), std::min(band_top_, band_bottom_), std::max(band_left_, band_right_),
            std::max(band_top_, band_bottom_)};
}

int32_t LayerViewController::PixelsToUnits(int pixels) {
    const CProjection& p = host_.Projection();
    if (p.picture_width == 0) {
        return 0;
    }
    return Clamp32(int64_t(pixels) * Model().view.view_length / p.picture_width);
}

// --- Left button down -----------------------------------------------------------------------------------------------
void LayerViewController::OnLeftButtonDown(int x, int y, PointerState state) {
    BlockList* list = List();
    if (list == nullptr) {
        return;
    }
    last_x_ = x;
    last_y_ = y;
    SetUpLayer();
    DropStaleSelection();
    host_.InvalidateOverlay();
    CBoxBlock* previous = selected_;
    CBoxBlock* hit = host_.Projection().HitTestBlock(*list, x, y);
    selected_ = hit;
    // A handle belongs to the block it was found on; a click that selects another block starts no resize.
    if (hit == nullptr || hit != previous) {
        handle_ = kHandleNone;
    }
    band_active_ = false;
    free_move_ = false;

    if (state.ctrl && handle_ == kHandleNone) {
        CopyOnTop(x, y, hit, previous);
    } else if (state.shift) {
        if (hit != nullptr) {
            band_left_ = x;
            band_top_ = y;
            band_right_ = x + 5;
            band_bottom_ = y + 5;
            band_active_ = true;
        } else {
            host_.Beep();
        }
    } else {
        PlainClick(x, y, hit, previous);
    }

    if (selected_ != nullptr) {
        dragging_ = true;
        host_.SetCapture(true);
        host_.InvalidateOverlay();
        UpdateCursor();
    }
}

// Ctrl+click: one box more on top of the clicked box, which becomes the selection.
void LayerViewController::CopyOnTop(int x, int y, CBoxBlock* hit, CBoxBlock* previous) {
    if (hit == nullptr) {
        host_.Beep();
        return;
    }
    BlockList& list = *List();
    if (hit != previous) {
        selected_ = Model().SplitBlockAt(host_.Projection(), list, hit, x, y);
        if (selected_ == nullptr) {
            host_.Beep();
            return;
        }
    }
    auto copy = std::make_unique<CBoxBlock>(*selected_);
    const int32_t height = Clamp32(int64_t(selected_->z1) - selected_->z0);
    copy->z0 = selected_->z1;
    copy->z1 = Clamp32(int64_t(selected_->z1) + height);
    copy->z = Clamp32(int64_t(copy->z) + height);
    list.push_back(std::move(copy));
    CBoxBlock* made = list.back().get();
    int32_t dx = 0, dy = 0;
    Model().ClampMove(host_.Projection(), list, *made, dx, dy, true);
    modified_ = true;
    just_created_ = true;
    selected_ = made;
}

void LayerViewController::PlainClick(int x, int y, CBoxBlock* hit, CBoxBlock* previous) {
    band_active_ = false;
    BlockList& list = *List();
    if (hit != nullptr && hit == previous) {
        // The stack choice keeps that many boxes on top selected; the boxes below become a block of their own.
        const int choice = host_.StackChoice();
        if (choice >= 0) {
            const int k = choice + 1;
            if (selected_->nz - k > 0) {
                SplitStackAt(k, false);
                FillStackCombo(selected_);
            }
        }
        if (handle_ != kHandleNone) {
            drag_copy_ = *selected_;
        }
    } else if (hit != nullptr) {
        selected_ = Model().SplitBlockAt(host_.Projection(), list, hit, x, y);
    } else if (previous == nullptr) {
        CreateBlockAt(x, y);
    }
    // Empty floor with a selection before: the selection is dropped (selected_ is already none).
}

void LayerViewController::SplitStackAt(int k, bool append) {
    BlockList& list = *List();
    CBoxBlock& b = *selected_;
    const int64_t fz = BoxZ(b);
    const int32_t lower_count = b.nz - k;
    const int64_t lower_height = lower_count * fz;
    auto lower = std::make_unique<CBoxBlock>(b);
    lower->nz = lower_count;
    lower->z1 = Clamp32(b.z0 + lower_height);
    b.z = Clamp32(b.z + lower_height);
    b.z0 = Clamp32(b.z0 + lower_height);
    b.nz = k;
    if (append) {
        list.push_back(std::move(lower));
        return;
    }
    const auto at = std::find_if(list.begin(), list.end(), [&b](const auto& p) { return p.get() == &b; });
    list.insert(at, std::move(lower));
}

// A click on empty floor: one box of the chosen inner type and orientation, centred on the click.
void LayerViewController::CreateBlockAt(int x, int y) {
    CLoadModel& m = Model();
    const XYPoint p = host_.Projection().ScreenToModel(x, y);
    const LoadSpace& s = m.space;
    if (p.x < s.usable_x_from || p.x > s.usable_x_to || p.y < s.usable_y_from || p.y > s.usable_y_to) {
        return;
    }
    CInnerType* type = m.selection.selected_inner_type;
    if (type == nullptr) {
        // Nothing chosen in Select Box: there is no box to place.
        host_.Beep();
        return;
    }
    BlockList one;
    auto block = std::make_unique<CBoxBlock>();
    block->box_number = 1;
    block->inner_type = type;
    block->inner_type_number = type->number;
    block->orientation = m.selection.selected_orientation;
    one.push_back(std::move(block));
    m.ToViewCorner(one);
    CBoxBlock& b = *one.front();
    const int64_t width = int64_t(b.x1) - b.x0, depth = int64_t(b.y1) - b.y0;
    b.x0 = Clamp32(p.x - width / 2);
    b.y0 = Clamp32(p.y - depth / 2);
    b.x1 = Clamp32(b.x0 + width);
    b.y1 = Clamp32(b.y0 + depth);
    b.x = b.x0;
    b.y = b.y0;
    BlockList& list = *List();
    list.push_back(std::move(one.front()));
    CBoxBlock* made = list.back().get();
    int32_t dx = 0, dy = 0;
    m.ClampMove(host_.Projection(), list, *made, dx, dy, false);
    modified_ = true;
    just_created_ = true;
    selected_ = made;
}

// --- Mouse move -----------------------------------------------------------------------------------------------------
void LayerViewController::OnMouseMove(int x, int y, PointerState state) {
    if (warping_ || List() == nullptr) {
        return;
    }
    const int dx = x - last_x_;
    const int dy = last_y_ - y;  // screen y runs against model y
    SetUpLayer();
    DropStaleSelection();
    ShowPointerStatus(x, y);
    if (!dragging_) {
        if (selected_ != nullptr) {
            const PixelRect r = ScreenRect(*selected_);
            handle_ = HandleAt(r.left, r.top, r.right, r.bottom, x, y);
        } else {
            handle_ = kHandleNone;
        }
        // Away from a handle the view's own arrow shows (the selection pointer belongs to a drag).
        if (handle_ != kHandleNone) {
            UpdateCursor();
        } else {
            host_.SetCursor(ViewCursor::Arrow);
        }
        return;
    }
    if (just_created_ || selected_ == nullptr) {
        return;
    }
    host_.InvalidateOverlay();
    BlockList& list = *List();
    if (band_active_) {
        band_right_ = x;
        band_bottom_ = y;
        last_x_ = x;
        last_y_ = y;
    } else if (handle_ != kHandleNone) {
        int32_t ux = PixelsToUnits(dx), uy = PixelsToUnits(dy);
        Model().ClampResize(list, *selected_, ux, uy, handle_, int32_t(BoxX(drag_copy_)), int32_t(BoxY(drag_copy_)));
        modified_ = true;
        last_x_ = x;
        last_y_ = y;
    } else {
        MoveSelected(x, y, dx, dy, state);
    }
    host_.InvalidateOverlay();
    UpdateCursor();
}

void LayerViewController::MoveSelected(int x, int y, int dx, int dy, PointerState state) {
    CLoadModel& m = Model();
    BlockList& list = *List();
    free_move_ = false;
    if (state.right) {
        // Held right button: the block moves without pushing, unless it sits in another block already.
        if (CLoadModel::IsMoveOverlapping(list, *selected_)) {
            host_.Beep();
        } else {
            free_move_ = true;
        }
    }
    int32_t ux = PixelsToUnits(dx), uy = PixelsToUnits(dy);
    m.ClampMove(host_.Projection(), list, *selected_, ux, uy, free_move_);
    modified_ = true;
    // The pointer stays on the block's centre, so the block follows it even where the move was cut short.
    const CBoxBlock& b = *selected_;
    const PixelRect& r = host_.Projection().picture_rect_layer;
    const XYPoint c = host_.Projection().ModelToScreen(Clamp32((int64_t(b.x0) + b.x1) / 2),
                                                       Clamp32((int64_t(b.y0) + b.y1) / 2), b.z1);
    const int cx = c.x + r.left, cy = c.y + r.top;
    warping_ = true;
    const bool warped = host_.WarpPointer(cx, cy);
    warping_ = false;
    // Where the pointer could not be put there, the next delta starts from where it really is.
    last_x_ = warped ? cx : x;
    last_y_ = warped ? cy : y;
}

// --- Left button up
// ---------------------------------------------------------------------------------------------------
void LayerViewController::OnLeftButtonUp(int, int, PointerState state) {
    BlockList* list = List();
    if (!dragging_ || list == nullptr) {
        return;
    }
    CLoadModel& m = Model();
    host_.SetWaitCursor(true);
    SetUpLayer();
    DropStaleSelection();
    host_.InvalidateOverlay();
    dragging_ = false;
    host_.SetCapture(false);
    just_created_ = false;
    if (band_active_) {
        const PixelRect band{band_left_, band_top_, band_right_, band_bottom_};
        selected_ = m.DropBlock(host_.Projection(), *list, selected_, band);
        host_.InvalidateOverlay();
        modified_ = true;
        band_active_ = false;
    } else if (handle_ != kHandleNone && selected_ != nullptr) {
        if (state.ctrl) {
            SnapToWholeBoxes();
        } else {
            ResizeByExploding();
        }
        selected_ = nullptr;
        handle_ = kHandleNone;
    } else if (rest_on_release_ && !state.right && selected_ != nullptr) {
        const int32_t z0 = selected_->z0;
        if (!m.DropToRest(*list, *selected_) && selected_->z0 != z0) {
            modified_ = true;  // the block sank: both pictures must show it
        }
    }
    if (modified_) {
        modified_ = false;
        host_.UpdateAllViews(hint::kBlockEdited);
    } else {
        host_.InvalidateOverlay();
    }
    m.MergeBlocks(*list, selected_);
    FillStackCombo(selected_);
    host_.SetWaitCursor(false);
    host_.SetCursor(ViewCursor::Arrow);
}

// Ctrl at the end of a resize: the block holds whole boxes of its former size, anchored at the edge that stayed.
void LayerViewController::SnapToWholeBoxes() {
    CBoxBlock& b = *selected_;
    const CBoxBlock& copy = drag_copy_;
    const int64_t bx = BoxX(copy), by = BoxY(copy);
    if (bx < 1 || by < 1) {
        // Boxes under one unit cannot be counted: the block goes back as it was.
        b = copy;
        host_.Beep();
        return;
    }
    const int64_t nx = std::max<int64_t>((int64_t(b.x1) - b.x0) / bx, 1);
    const int64_t ny = std::max<int64_t>((int64_t(b.y1) - b.y0) / by, 1);
    const int64_t x0 = IsLowXHandle(handle_) ? copy.x1 - nx * bx : copy.x0;
    const int64_t y0 = IsLowYHandle(handle_) ? copy.y1 - ny * by : copy.y0;
    b.x0 = Clamp32(x0);
    b.x1 = Clamp32(x0 + nx * bx);
    b.y0 = Clamp32(y0);
    b.y1 = Clamp32(y0 + ny * by);
    b.nx = Clamp32(nx);
    b.ny = Clamp32(ny);
    b.x = b.x0;
    b.y = b.y0;
}

// A resize without Ctrl spreads the block's boxes over the dragged span.
void LayerViewController::ResizeByExploding() {
    CBoxBlock& b = *selected_;
    const int32_t span_x = Clamp32(int64_t(b.x1) - b.x0), span_y = Clamp32(int64_t(b.y1) - b.y0);
    b.x1 = Clamp32(int64_t(b.x0) + drag_copy_.x1 - drag_copy_.x0);
    b.y1 = Clamp32(int64_t(b.y0) + drag_copy_.y1 - drag_copy_.y0);
    Tell(Model().ExplodeBlock(*List(), &b, span_x, span_y));
}

// --- Right button, keys ---------------------------------------------------------------------------------------------
// The next left release lets the block sink onto what lies below it (and every one after: the flag stays).
void LayerViewController::OnRightButtonUp() {
    DropStaleSelection();
    if (selected_ != nullptr) {
        rest_on_release_ = true;
    }
}

void LayerViewController::BlockEdited() {
    host_.UpdateAllViews(hint::kBlockEdited);
    FillStackCombo(selected_);
}

void LayerViewController::OnKeyDown(EditKey key) {
    DropStaleSelection();
    CLoadLayer* layer = Model().GetCurrentLayer();
    if (selected_ == nullptr || layer == nullptr) {
        return;
    }
    CLoadModel& m = Model();
    SetUpLayer();
    CBoxBlock& b = *selected_;
    switch (key) {
    case EditKey::PageUp:
        if (!m.GrowStack(*layer, b)) {
            host_.Beep();
            return;
        }
        while (m.GrowStack(*layer, b)) {}
        BlockEdited();
        return;
    case EditKey::PageDown:
        if (b.nz <= 1) {
            host_.Beep();
            return;
        }
        b.z1 = Clamp32(b.z0 + BoxZ(b));
        b.nz = 1;
        BlockEdited();
        return;
    case EditKey::Up:
        if (!m.GrowStack(*layer, b)) {
            host_.Beep();
        }
        BlockEdited();
        return;
    case EditKey::Down: {
        if (b.nz <= 1) {
            host_.Beep();
            return;
        }
        const int64_t fz = BoxZ(b);
        b.nz -= 1;
        b.z1 = Clamp32(b.z0 + b.nz * fz);
        BlockEdited();
        return;
    }
    case EditKey::Left:
    case EditKey::Right: {
        // Five tries: about the centre, then keeping each corner in turn.
        const int direction = key == EditKey::Right ? 1 : 0;
        const CBoxBlock before = b;
        for (int anchor = 0; anchor <= 4; ++anchor) {
            CLoadModel::RotateBlock(b, direction, anchor);
            if (!m.HasOverlap(layer->blocks) && !m.IsOutsideOuter(layer->blocks)) {
                host_.UpdateAllViews(hint::kBlockEdited);
                return;
            }
            b = before;
        }
        host_.Beep();
        return;
    }
    case EditKey::Delete: {
        const int take = host_.StackChoice() + 1;
        if (take >= b.nz) {
            TakeOut(layer->blocks, &b);  // the block goes with its owner
        } else if (take > 0) {
            const int64_t fz = BoxZ(b);
            b.nz -= take;
            b.z1 = Clamp32(b.z0 + b.nz * fz);
        }
        selected_ = nullptr;
        host_.InvalidateOverlay();
        BlockEdited();
        return;
    }
    case EditKey::Other: return;
    }
}

void LayerViewController::OnSysKeyDown(EditKey key) {
    DropStaleSelection();
    if (selected_ == nullptr || List() == nullptr) {
        return;
    }
    if (key != EditKey::Left && key != EditKey::Right && key != EditKey::Up && key != EditKey::Down) {
        return;
    }
    SetUpLayer();
    const int k = host_.StackChoice() + 1;
    if (k >= 1 && k < selected_->nz) {
        SplitStackAt(k, true);
    }
    if (PushSelected(key)) {
        host_.InvalidateOverlay();
        host_.UpdateAllViews(hint::kBlockEdited);
    }
}

// Pushes the selected block along the arrow up to the next block standing at its level or the edge ahead; false
// (with a beep) when there is nothing ahead or the pushed block would overlap another.
bool LayerViewController::PushSelected(EditKey key) {
    CLoadModel& m = Model();
    BlockList& list = *List();
    CBoxBlock& b = *selected_;
    const bool along_x = key == EditKey::Left || key == EditKey::Right;
    const bool forward = key == EditKey::Right || key == EditKey::Up;
    const LoadSpace& s = m.space;
    // The block's extent along the movement and across it.
    const int64_t lo = along_x ? b.x0 : b.y0, hi = along_x ? b.x1 : b.y1;
    const int64_t across_lo = along_x ? b.y0 : b.x0, across_hi = along_x ? b.y1 : b.x1;
    const auto distance_to = [&](int64_t edge) { return forward ? edge - hi : lo - edge; };
    // Left and right count only distances above 0; up and down take a block that touches already.
    const auto counts = [along_x](int64_t d) { return along_x ? d > 0 : d >= 0; };
    std::optional<int64_t> best;
    const auto offer = [&](int64_t d) {
        if (counts(d) && (!best || d < *best)) {
            best = d;
        }
    };
    for (const auto& q : list) {
        if (q.get() == &b || q->z0 != b.z0) {
            continue;
        }
        const int64_t q_lo = along_x ? q->x0 : q->y0, q_hi = along_x ? q->x1 : q->y1;
        const int64_t q_across_lo = along_x ? q->y0 : q->x0, q_across_hi = along_x ? q->y1 : q->x1;
        if (q_across_lo < across_hi && across_lo < q_across_hi) {
            offer(forward ? q_lo - hi : lo - q_hi);
        }
    }
    // The edge ahead: the outer's own edge while the block is short of it, else the space's; with the load kept
    // inside (a negative overhang) the usable area's.
    const int64_t overhang = along_x ? m.header.overhang_length : m.header.overhang_width;
    const int64_t space_end = along_x ? s.space_length : s.space_width;
    if (overhang > 0) {
        const int64_t outer = along_x ? m.header.outer_length : m.header.outer_width;
        const int64_t outer_edge = forward ? overhang + outer : overhang;
        const int64_t to_outer = distance_to(outer_edge);
        offer(counts(to_outer) ? to_outer : distance_to(forward ? space_end : 0));
    } else if (overhang < 0) {
        offer(distance_to(forward ? (along_x ? s.usable_x_to : s.usable_y_to)
                                  : (along_x ? s.usable_x_from : s.usable_y_from)));
    } else {
        offer(distance_to(forward ? space_end : 0));
    }
    if (!best) {
        host_.Beep();
        return false;
    }
    const CBoxBlock before = b;
    const int64_t step = forward ? *best : -*best;
    if (along_x) {
        b.x0 = Clamp32(b.x0 + step);
        b.x1 = Clamp32(b.x1 + step);
        b.x = Clamp32(b.x + step);
    } else {
        b.y0 = Clamp32(b.y0 + step);
        b.y1 = Clamp32(b.y1 + step);
        b.y = Clamp32(b.y + step);
    }
    if (m.HasOverlap(list)) {
        b = before;
        host_.Beep();
        return false;
    }
    return true;
}

void LayerViewController::OnClearAllBoxes() {
    if (BlockList* list = List()) {
        list->clear();
    }
    selected_ = nullptr;
    band_active_ = false;
    dragging_ = false;
    handle_ = kHandleNone;
    host_.InvalidateOverlay();
    FillStackCombo(nullptr);
    host_.UpdateAllViews(hint::kBlockEdited);
}

// --- Status, cursor, combo ------------------------------------------------------------------------------------------
void LayerViewController::ShowPointerStatus(int x, int y) {
    pointer_x_ = x;
    pointer_y_ = y;
    pointer_known_ = true;
    CLoadModel& m = Model();
    CLoadLayer* layer = m.GetCurrentLayer();
    if (layer == nullptr) {
        return;
    }
    const CBoxBlock* b = host_.Projection().HitTestBlock(layer->blocks, x, y);
    int32_t height = 0;
    if (b != nullptr) {
        height = Clamp32(int64_t(layer->base) + b->z1);
    } else if (host_.Projection().PtInLoad({x, y})) {
        height = layer->base;
    }
    if (status_shown_ && height == status_height_ && b == status_block_) {
        return;
    }
    status_shown_ = true;
    status_height_ = height;
    status_block_ = b;
    host_.SetStatusText(PointerStatusText(m, b, height));
}

void LayerViewController::RefreshPointerStatus() {
    if (!pointer_known_ || List() == nullptr) {
        return;
    }
    SetUpLayer();
    status_shown_ = false;
    ShowPointerStatus(pointer_x_, pointer_y_);
}

void LayerViewController::UpdateCursor() {
    host_.SetCursor(CursorFor(band_active_, free_move_, handle_, selected_ != nullptr));
}

void LayerViewController::FillStackCombo(const CBoxBlock* block) {
    host_.FillStackCombo(block != nullptr ? std::max(block->nz, 1) : 1);
}

void LayerViewController::Deselect() {
    selected_ = nullptr;
    band_active_ = false;
    dragging_ = false;
    just_created_ = false;
    handle_ = kHandleNone;
    FillStackCombo(nullptr);
}

}  // namespace dovo::editor
