#pragma once
// The controls inside the two views (the 3D view's direction buttons and display switches, the layer view's redraw
// button, stack combo and layer steps), where they stand, the pictures of the bitmap buttons and the layer view's
// own pointers.
#include <QAbstractButton>
#include <QCursor>
#include <QPixmap>

#include <vector>

#include "dovo/editor_model/load_model.hpp"

namespace dovo::editor {

// Control ids inside the views (the buttons send the command of their id).
namespace control {
inline constexpr int kStackCombo = 2013;
}  // namespace control

// The rectangle (left, top, right, bottom; view client pixels) of a control for a load type: one column of 27-pixel
// steps, two columns for a vehicle load.
PixelRect GetButtonRect(int id, int load_type);

// The controls a view makes: the ids of its push buttons and bitmap buttons, and whether it has the stack combo.
struct ViewControlSet {
    std::vector<int> push_buttons;
    std::vector<int> bitmap_buttons;
    bool stack_combo = false;
};
ViewControlSet ControlsOf(bool layer_view, int load_type);
// The caption of a push button of the 3D view ("0°" ... "270°", "1" ... "4"), Windows-1252.
const char* PushButtonCaption(int id);

// The picture of a bitmap button (the up picture, or the down picture while it is pressed), by control id.
QPixmap ButtonBitmap(int id, bool down, QSize size);

// An owner-drawn button showing its up and down pictures.
class BitmapButton : public QAbstractButton {
    Q_OBJECT
public:
    BitmapButton(int id, QWidget* parent);
    int Id() const { return id_; }
    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int id_;
};

// The layer view's pointers of its own: over a selected block, and while a block moves without pushing.
QCursor SelectionCursor();
QCursor FreeMoveCursor();

}  // namespace dovo::editor
