#pragma once
// The editor's one document: the load model read from the load file, the Auto Update switch, the modeless Select
// Box dialog, and the commands that end the editor.
#include <QDialog>
#include <QPointer>

#include <memory>
#include <string>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/editor_model/load_model.hpp"
#include "dovo/editor_ui/editor_document.hpp"
#include "dovo/ui/framework/framework.hpp"

namespace dovo::editor {

class CMainFrame;

// The application as its document sees it: the framework's application (its main window, closing a document) with
// the command line's two load paths and the settings every read of a load takes.
class LoadApplication : public ui::Application {
public:
    using ui::Application::Application;

    virtual const std::string& LoadPath() const = 0;
    virtual const std::string& NewLoadPath() const = 0;
    // What a read of a load depends on: the settings file's part, and the units the command line forces.
    virtual LoadReadSettings ReadSettings() const = 0;
    // The main window as the editor's main frame (null while there is none).
    CMainFrame* MainFrame() const;
};

// The load number a path gives: the value of the leading digits of its last two characters (0 when none).
int LoadNumberFromPath(const std::string& path);

class CKvDoc : public ui::Document, public EditorDocument {
public:
    explicit CKvDoc(LoadApplication& app);
    ~CKvDoc() override;

    // The document the editor has open (the last one made and not yet destroyed), or null.
    static CKvDoc* Current();

    // Reads the load file into the document's model (which then belongs to this document); after a read the main
    // frame's caption is set. On failure the model stays as it was.
    LoadFileStatus OnOpenDocument(const std::string& path);
    // The load through the archive: a write stores the model; a read makes a new model of the archive's load (a
    // failed read throws and leaves the model as it was) and sets the caption.
    void Serialize(CArchive& archive);
    bool OnNewDocument() override;

    CLoadModel& Model() override { return *model_; }
    const CLoadModel& Model() const override { return *model_; }
    LoadApplication& App() const { return app_; }
    void UpdateViews(long hint) override { Hint(hint); }

    // Exit: asks whether to close without saving; on OK deletes the load when both paths of the command line are
    // the same file name, then closes the document and the main window.
    void OnAppExit() override;
    void OnWindowCascade();
    // One above the other for a vehicle load, else side by side.
    void OnWindowTile();

    // Save and end: the restriction check, the question when it finds a violation (or the message when the load is
    // empty), the load number from the path's last two characters, the write, then the editor ends. A failed or
    // refused write has told why; the editor then stays open with the edits.
    void OnSaveAndUpdate();
    void OnSaveAsNewLoad();
    // Centring of all layers; aligning of the current layer; columns of a load of load type 1.
    void OnCenterLoadLength();
    void OnCenterLoadWidth();
    void OnCenterLoadBoth();
    void OnAlign(int command);
    void OnColumnsToMax();
    void OnColumnsToMin();
    // The dialogs.
    void OnLayerEditor();
    void OnViewRestrictions();
    void OnStatistics();
    void OnSelectBox();
    void OnOverhang();
    void OnTurnLayer();
    void OnAutoUpdate();
    // The 3D view's direction (buttons 2000 to 2007, and 2016) and the display switches (2008 to 2011).
    void OnViewDirection(int command);
    void OnToggleDisplay(int command);
    void OnRedraw();
    void OnNextLayer();
    void OnPrevLayer();
    void OnViewTopFrame();
    void OnViewCornerPosts();
    void OnViewLoadMarks();
    void OnViewAxles();
    void OnViewZones();
    // The pattern-layer commands 4000 to 4013.
    void OnPatternCommand(int command);
    void OnUpdatePatternCommand(int command, ui::CommandState& state) const;

    // Auto Update: the 3D view follows every block edit (on at start).
    bool auto_update = true;
    // The modeless Select Box dialog while it exists.
    QPointer<QDialog> select_box_dialog;
    // A page is being drawn: the model's direction and extents belong to the page until it is done, so the views
    // draw nothing meanwhile (the end of printing draws them again).
    bool drawing_page = false;

private:
    void SetOwner();
    // The views drop their pictures of the model that goes.
    void ForgetPictures();
    void SaveAndEnd(const std::string& path, bool with_keep_text);
    void EndEditor();
    void Hint(long hint) { UpdateAllViews(nullptr, hint); }

    LoadApplication& app_;
    std::unique_ptr<CLoadModel> model_;
};

}  // namespace dovo::editor
