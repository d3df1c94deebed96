#pragma once
// The editing of the layer view, without widgets: the mouse gestures (select, copy on top, rubber band, resize by a
// handle, move), the keys (grow and shrink a stack, turn, delete), the Alt+arrow pushes and Clear all, on the current
// layer of the load. Points are the view's client pixels; everything the view shows or asks of the person goes
// through a small host, so tests drive the editing with plain inputs and a recording host.
#include <cstdint>
#include <string>

#include "dovo/editor_model/load_model.hpp"
#include "dovo/editor_model/projection.hpp"
#include "dovo/ui/resize_handle.hpp"

namespace dovo::editor {

// The pointer shapes of the layer view.
enum class ViewCursor {
    Arrow,
    Cross,      // a rubber band is drawn
    Selection,  // a block is selected (our own picture)
    FreeMove,   // a block moves without pushing (our own picture)
    SizeNS,
    SizeWE,
    SizeNWSE,
    SizeNESW,
};

// What the view does for the controller.
class LayerViewHost {
public:
    virtual ~LayerViewHost() = default;
    // The document's load (it may be replaced by a read, so it is asked for each time).
    virtual CLoadModel& Model() = 0;
    // The layer picture's projection: pixels of the view to model points and back.
    virtual const CProjection& Projection() = 0;
    virtual void Beep() = 0;
    virtual void SetCursor(ViewCursor cursor) = 0;
    // The wait pointer of the whole program while a gesture is committed.
    virtual void SetWaitCursor(bool on) = 0;
    virtual void SetCapture(bool on) = 0;
    // Puts the pointer on a client point; whether the pointer is now there (a display may refuse).
    virtual bool WarpPointer(int x, int y) = 0;
    // The selection outline or band changed: the view draws its overlays again.
    virtual void InvalidateOverlay() = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // An update hint to every view of the document.
    virtual void UpdateAllViews(long hint) = 0;
    // The stack combo: its selected entry (0 for "1", -1 for none), and a refill with "1" to "n", the last one
    // selected.
    virtual int StackChoice() const = 0;
    virtual void FillStackCombo(int n) = 0;
};

// Keys the layer view edits with.
enum class EditKey { PageUp, PageDown, Up, Down, Left, Right, Delete, Other };

// The buttons and modifier keys that go with a pointer event.
struct PointerState {
    bool right = false;  // the right button is held
    bool ctrl = false;
    bool shift = false;
};

// The handle under a point for a block whose screen rectangle is (left, top, right, bottom): only points on or
// inside the rectangle count; the right edge itself gives none (4 pixels inside gives it).
int HandleAt(int left, int top, int right, int bottom, int x, int y);
// The pointer shape for the gesture's state.
ViewCursor CursorFor(bool band_active, bool free_move, int handle, bool has_selection);
// The pointer's status-bar text: the prefix (inner type, its count) and the height under the pointer.
std::string PointerStatusText(const CLoadModel& model, const CBoxBlock* block, int32_t height);

class LayerViewController {
public:
    explicit LayerViewController(LayerViewHost& host) : host_(host) {}

    void OnLeftButtonDown(int x, int y, PointerState state);
    void OnMouseMove(int x, int y, PointerState state);
    void OnLeftButtonUp(int x, int y, PointerState state);
    void OnRightButtonUp();
    void OnKeyDown(EditKey key);
    // Alt with a key: the arrows push the selected block (after taking off the boxes below the stack choice).
    void OnSysKeyDown(EditKey key);
    void OnClearAllBoxes();
    // The status text for the pointer, when the block or the height under it changed since the last call.
    void ShowPointerStatus(int x, int y);
    // After an edit: the status text for the pointer where it last was, whether or not anything under it seems to
    // have changed (a stack may have grown under it); nothing while the pointer is outside the view.
    void RefreshPointerStatus();
    // The pointer left the view.
    void PointerLeft() { pointer_known_ = false; }
    // The pointer shape for the current state, given to the host.
    void UpdateCursor();
    // The combo refilled for the block's stack height (one entry without a block).
    void FillStackCombo(const CBoxBlock* block);
    // The selection goes and the combo holds one entry (the layer or the layer list changed).
    void Deselect();

    CBoxBlock* Selected() const { return selected_; }
    // The selection while it is still a block of the current layer (a command may have changed the layer), else
    // null: what the view draws.
    const CBoxBlock* SelectedInLayer();
    bool Dragging() const { return dragging_; }
    bool BandActive() const { return band_active_; }
    // The band as drawn: corners in order.
    PixelRect Band() const;
    int Handle() const { return handle_; }
    bool FreeMove() const { return free_move_; }
    bool RestOnRelease() const { return rest_on_release_; }
    bool Warping() const { return warping_; }
    // The last pointer position the drag deltas start from.
    XYPoint Last() const { return {last_x_, last_y_}; }
    // The block's rectangle in client pixels (left, top, right, bottom) as the layer picture shows its top.
    PixelRect ScreenRect(const CBoxBlock& block) const;

private:
    // Resize handles of the selected block: which edge or corner lies under the pointer.
    using enum ui::ResizeHandle;

    CLoadModel& Model() { return host_.Model(); }
    // A command of the document may have taken the selected block away (or changed the current layer): the
    // selection then goes, before anything uses it.
    void DropStaleSelection();
    BlockList* List();
    void SetUpLayer() { Model().Recompute(kPictureLayer, 0); }
    // Units along the picture for a pixel distance.
    int32_t PixelsToUnits(int pixels);
    void CopyOnTop(int x, int y, CBoxBlock* hit, CBoxBlock* previous);
    void PlainClick(int x, int y, CBoxBlock* hit, CBoxBlock* previous);
    void CreateBlockAt(int x, int y);
    void MoveSelected(int x, int y, int dx, int dy, PointerState state);
    void SnapToWholeBoxes();
    void ResizeByExploding();
    // Keeps the top k boxes of the selected stack; the boxes below become a block of their own, inserted before it
    // (or appended when append is set).
    void SplitStackAt(int k, bool append);
    bool PushSelected(EditKey key);
    void BlockEdited();

    LayerViewHost& host_;
    CBoxBlock* selected_ = nullptr;
    int band_left_ = 0, band_top_ = 0, band_right_ = 0, band_bottom_ = 0;
    int last_x_ = 0, last_y_ = 0;
    bool modified_ = false;
    bool dragging_ = false;
    bool band_active_ = false;
    bool free_move_ = false;
    bool rest_on_release_ = false;
    bool just_created_ = false;
    bool warping_ = false;
    CBoxBlock drag_copy_;
    int handle_ = kHandleNone;
    // Where the pointer last was in the view, while it is there.
    int pointer_x_ = 0, pointer_y_ = 0;
    bool pointer_known_ = false;
    // What the status bar shows: the block and the height under the pointer at the last call.
    const void* status_block_ = nullptr;
    int32_t status_height_ = -1;
    bool status_shown_ = false;
};

}  // namespace dovo::editor
