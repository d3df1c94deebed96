#pragma once
// The load editor's views: the layer view (the plan of the current layer) and the 3D view, each in its own child
// window on the one document. Each role is a class of its own on a common base; the document's update hints decide
// what each builds again.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dovo/editor_draw/load_drawing.hpp"
#include "dovo/editor_model/load_model.hpp"
#include "dovo/editor_ui/editor_document.hpp"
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

// What both views share: the document, the picture (its projection, image and sprites), the controls inside the
// view, the caption, the update hints and printing. What a role does its own way is an override of CLayerView or
// C3dView.
class CKvView : public ui::View, public ModelView {
    Q_OBJECT
public:
    ~CKvView() override;

    virtual ViewRole Role() const = 0;
    bool IsLayerView() const { return Role() == ViewRole::Layer; }
    // kPictureLayer or kPicture3D.
    virtual int PictureOf() const = 0;
    CKvDoc* GetDocument() const;

    // Then the controls inside the view, at GetButtonRect's places.
    void OnInitialUpdate() override;
    void OnUpdate(ui::View* sender, long hint, void* object) override;
    // The picture with its dimension texts, then what the view's role draws over and around it.
    void OnDraw(QPainter& painter) override;
    // The picture's rectangle: (m, 5, cx - 5, PictureBottom(cy)), m = 85 for a vehicle load (two columns of
    // buttons), else 45.
    void OnSize(int cx, int cy) override;
    void OnSysCommand(int command) override;

    // The frame's caption.
    void SetFrameTitle();
    virtual std::string FrameTitle() const = 0;
    // The picture's rectangle grown by 5 pixels, across the whole view (its dimension texts may run on beside it),
    // drawn again.
    void InvalidatePicture();
    // Where a line of text from top, height pixels high, has room in the view: from the right of the controls beside
    // it (or the left edge) to the right edge.
    std::pair<int, int> TextBand(int top, int height) const;

    // The left margin of the picture for a load type.
    static int PictureMargin(int load_type);

    // The controls inside the view.
    QRect GetButtonRect(int id) const;
    // The layer view's stack combo (null in the 3D view).
    QComboBox* GetStackCombo() const { return stack_combo_; }
    // The layer view's editing (null in the 3D view).
    virtual LayerViewController* Controller() const { return nullptr; }
    // The view's picture of the document's model: its projection, image and sprites (made on first use, and again
    // for a model that replaced the one it showed). The document has to be there.
    LoadPicture& Picture() const;
    const CProjection& Projection() const { return Picture().projection; }
    // The document's model is going: the picture of it goes too.
    void ForgetPicture() override { picture_.reset(); }

    // Printing: one page with a header line, the 3D picture in the upper band and the plan in the lower one. The page
    // has a projection of its own, which starts from the view's; the model's direction it changes is put back
    // afterwards.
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
    explicit CKvView(LoadPictures& pictures);

    // What the role draws over its picture (when there is one) and around it; nothing by default.
    virtual void DrawOverPicture(QPainter& painter, bool picture_shown);
    // The bottom of the picture's rectangle in a client area cy pixels high.
    virtual int PictureBottom(int cy) const { return cy - 5; }
    // The stack combo was made: it is filled.
    virtual void StackComboMade() {}
    // A hint that drops the selection (only the layer view has one).
    virtual void Deselect() {}
    // After an update hint was handled: what else follows the load.
    virtual void AfterUpdate(CKvDoc& doc);
    // A control that took the focus gives it back when the pointer comes into the view: the keys edit the view.
    void TakeBackFocus();
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    void DrawDimensionTexts(QPainter& painter) const;
    class CLayerView* FindLayerView() const;
    void Rebuild();
    void ReleaseSprites();

    LoadPictures& pictures_;
    mutable std::unique_ptr<LoadPicture> picture_;  // made on first use
    bool printing_second_picture_ = false;
    std::vector<QWidget*> controls_;  // children of the view (Qt deletes them with it)
    QComboBox* stack_combo_ = nullptr;
};

// The layer view: the plan of the current layer, edited with the mouse and the keys through its controller, with the
// load area's outline, the selection and the reference dimensions over the picture.
class CLayerView final : public CKvView {
    Q_OBJECT
public:
    explicit CLayerView(LoadPictures& pictures);
    ~CLayerView() override;

    ViewRole Role() const override { return ViewRole::Layer; }
    int PictureOf() const override { return kPictureLayer; }
    // The load type and "Layer View", with the current layer of a layered load.
    std::string FrameTitle() const override;
    LayerViewController* Controller() const override { return controller_.get(); }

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

    // "1" to the block's stack height (one entry without a block), the last one chosen.
    void FillStackCombo(const CBoxBlock* block);
    void UpdateCursor();
    void ShowPointerStatus(int x, int y);
    // Clear all boxes: every block of the current layer goes (from either view's menu).
    void OnClearAllBoxes();

protected:
    // The outline and the selection over the picture, the dimensions under it.
    void DrawOverPicture(QPainter& painter, bool picture_shown) override;
    // The plan stays above the two lines of reference dimensions at the view's foot.
    int PictureBottom(int cy) const override;
    void StackComboMade() override;
    // Drops the selection and resets the stack choice.
    void Deselect() override;
    // The Select Box dialog's counts and the pointer's status follow the load.
    void AfterUpdate(CKvDoc& doc) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    class EditingHost;
    std::unique_ptr<EditingHost> editing_host_;
    std::unique_ptr<LayerViewController> controller_;
};

// The 3D view: the load seen from the document's 3D corner and view kind.
class C3dView final : public CKvView {
    Q_OBJECT
public:
    explicit C3dView(LoadPictures& pictures);
    ~C3dView() override;

    ViewRole Role() const override { return ViewRole::ThreeD; }
    int PictureOf() const override { return kPicture3D; }
    // "3D View" and the direction.
    std::string FrameTitle() const override;
};

// The view of a role on the pictures.
CKvView* MakeKvView(ViewRole role, LoadPictures& pictures);

}  // namespace dovo::editor
