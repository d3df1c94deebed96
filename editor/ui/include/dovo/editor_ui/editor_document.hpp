#pragma once
// What the editor's windows and its document ask of each other, so that each knows the other only by its role: the
// update hints, the document as the dialogs, frames and controllers see it, and the views as the document sees them.
#include "dovo/editor_model/load_model.hpp"

namespace dovo::editor {

// Update hints sent to the views.
namespace hint {
inline constexpr long kViewDirection = 1;
inline constexpr long kWhiteDrawing = 2;
inline constexpr long kCaptions = 3;
inline constexpr long kMarkedFaces = 4;
inline constexpr long kDetailedDrawing = 5;
inline constexpr long kBlockEdited = 6;
inline constexpr long kRedraw = 7;
inline constexpr long kCurrentLayer = 8;
inline constexpr long kLayerEdited = 9;
inline constexpr long kColumns = 10;
inline constexpr long kCornerPosts = 11;
inline constexpr long kTopFrame = 12;
inline constexpr long kBothViews = 13;
inline constexpr long kAxlesAndZones = 14;
inline constexpr long kNothing = 3000;
}  // namespace hint

// The editor's document in the roles its windows use: the load model it holds now, an update hint to all its views,
// and the Exit question that every window's close request asks.
class EditorDocument : public LoadDocument {
public:
    // The document the editor has open (the last one made and not yet destroyed), or null.
    static EditorDocument* Current();

    virtual void UpdateViews(long hint) = 0;
    // Asks whether to close without saving; on OK ends the editor.
    virtual void OnAppExit() = 0;

protected:
    EditorDocument();
    ~EditorDocument();
};

// A view of the document as the document sees it: a read that replaces the model makes every view drop the picture
// it holds of the old one.
class ModelView {
public:
    virtual void ForgetPicture() = 0;

protected:
    ModelView() = default;
    ~ModelView() = default;
};

// What every window's close request does: the current document's Exit question; nothing without a document.
void CloseRequested();

}  // namespace dovo::editor
