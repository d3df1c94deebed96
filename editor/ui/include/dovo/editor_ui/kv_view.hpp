#pragma once
// The load editor's views: the layer view (the plan of the current layer) and the 3D view, each in its own child
// window on the one document. The view of each role is made as such; the document's update hints decide what each
// builds again.
#include <memory>
#include <string>
#include <vector>

#include "dovo/editor_model/load_model.hpp"
#include "dovo/editor_ui/layer_controller.hpp"
#include "dovo/ui/framework/framework.hpp"

class QComboBox;
class QKeyEvent;
class QMouseEvent;

namespace dovo::editor {

class CKvDoc;
class LoadPictures;

enum class ViewRole { Layer, ThreeD };

// What a view does for an update hint.
enum class HintAction {
    Nothing,         // only the caption
    Invalidate,      // draw the view again from its picture
    Rebuild,         // build the picture again, then draw
    ReleaseRebuild,  // release the picture's sprites, build it again, draw
    Deselect,        // drop the selection, reset the stack choice, rebuild
    RebuildIfAuto,   // rebuild while Auto Update is on, else only the caption
};
// The action of a hint for a view (hint 3000 is handled before: it does nothing at all).
HintAction ActionForHint(long hint, ViewRole role);

// The 3D view's direction as its caption shows it: "0°" to "270°" for the isometric corners, "Top", the elevation
// buttons' numbers "1" to "4"; "" for any other pair.
std::string DirectionText(int view_kind, int corner);

class CKvView : public ui::View {
    Q_OBJECT
public:
    CKvView(ViewRole role, LoadPictures& pictures);
    ~CKvView() override;

    ViewRole Role() const { return role_; }
    bool IsLayerView() const { return role_ == ViewRole::Layer; }
    // kPictureLayer or kPicture3D.
    int PictureOf() const { return IsLayerView() ? kPictureLayer : kPicture3D; }
    CKvDoc* GetDocument() const;

    // Then the controls inside the view, at GetButtonRect's places.
    void OnInitialUpdate() override;
    void OnUpdate(ui::View* sender, long hint, void* object) override;
    // The picture, then for the layer view the load area's outline and the load's dimensions.
    void OnDraw(QPainter& painter) override;
    // The picture's rectangle: (m, 5, cx - 5, cy - 5), m = 85 for a vehicle load (two columns of buttons), else 45.
    void OnSize(int cx, int cy) override;
    void OnSysCommand(int command) override;

    // The frame's caption (load type and "Layer View", or "3D View" and the direction).
    void SetFrameTitle();
    std::string FrameTitle() const;
    // A model point in the view's client pixels (the layer picture's projection).
    QPoint ModelToClient(int32_t x, int32_t y, int32_t z) const;
    void DrawOuterOutline(QPainter& painter) const;
    // The selection over the picture: the rubber band while one is drawn, else the selected block's outline.
    void DrawSelection(QPainter& painter);
    // The top of a block with its two diagonals, and a rectangle's four sides, inverted with a dotted pen.
    void DrawBlockOutline(QPainter& painter, const CBoxBlock& block) const;
    void DrawRectOutline(QPainter& painter, const QRect& rect) const;
    void DrawLoadDimensions(QPainter& painter) const;
    // The reference dimensions as the second line shows them: millimetres, or inches for an English load.
    std::string DimensionsText() const;
    // The picture's rectangle grown by 5 pixels, drawn again.
    void InvalidateLayerPicture();
    void Invalidate3DPicture();

    // The left margin of the picture for a load type.
    static int PictureMargin(int load_type);

    // The controls inside the view.
    QRect GetButtonRect(int id) const;
    // The layer view's stack combo (null in the 3D view).
    QComboBox* GetStackCombo() const { return stack_combo_; }
    // "1" to the block's stack height (one entry without a block), the last one chosen.
    void FillStackCombo(const CBoxBlock* block);
    void UpdateCursor();
    void ShowPointerStatus(int x, int y);
    // Clear all boxes: every block of the current layer goes (the layer view does it, from either view).
    void OnClearAllBoxes();
    // The layer view's editing (null in the 3D view).
    LayerViewController* Controller() const { return controller_.get(); }

    // Printing: one page with a header line, the 3D picture in the upper band and the plan in the lower one. The
    // view state the pages change is put back afterwards, so the views and a preview keep their own scale.
    bool OnPreparePrinting(ui::PrintInfo& info) override;
    void OnPrint(QPainter& painter, ui::PrintInfo& info) override;
    void OnEndPrinting(ui::PrintInfo& info) override;
    void OnFilePrint();
    void OnFilePrintPreview();
    // The status text while a page is drawn: the picture's percentage counts half (the second from 50).
    void OnProgress(int percent);
    // The header line: the editor's name and three fields of the load's header, at most 79 characters.
    std::string PrintHeaderText() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    class EditingHost;
    void CreateControls();
    CKvView* LayerView() const;
    void Rebuild();
    void ReleaseSprites();
    // Drops the selection and resets the stack choice.
    void Deselect();

    ViewRole role_;
    LoadPictures& pictures_;
    bool printing_second_picture_ = false;
    std::unique_ptr<EditingHost> editing_host_;
    std::unique_ptr<LayerViewController> controller_;  // the layer view's
    std::vector<QWidget*> controls_;                   // children of the view (Qt deletes them with it)
    QComboBox* stack_combo_ = nullptr;
};

}  // namespace dovo::editor
