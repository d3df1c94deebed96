#include "dovo/editor_ui/editor_document.hpp"

namespace dovo::editor {

namespace {

EditorDocument* g_current = nullptr;

}  // namespace

EditorDocument::EditorDocument() { g_current = this; }

EditorDocument::~EditorDocument() {
    if (g_current == this) {
        g_current = nullptr;
    }
}

EditorDocument* EditorDocument::Current() { return g_current; }

void CloseRequested() {
    if (EditorDocument* doc = EditorDocument::Current()) {
        doc->OnAppExit();
    }
}

}  // namespace dovo::editor
