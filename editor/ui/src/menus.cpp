#include "dovo/editor_ui/menus.hpp"

#include <map>

#include "dovo/editor_model/text_support.hpp"

namespace dovo::editor {

namespace {

using Kind = ui::MenuItem::Kind;

MenuEntry Command(int id, int text_id) { return MenuEntry{Kind::Command, id, text_id, {}}; }
MenuEntry Separator() { return MenuEntry{Kind::Separator, 0, 0, {}}; }
MenuEntry Popup(int text_id, std::vector<MenuEntry> items) { return MenuEntry{Kind::Popup, 0, text_id, items}; }

ui::MenuItem FromEntry(const MenuEntry& entry) {
    switch (entry.kind) {
    case Kind::Separator: return ui::MenuItem::Separator();
    case Kind::Popup: {
        std::vector<ui::MenuItem> items;
        for (const MenuEntry& item : entry.items) {
            items.push_back(FromEntry(item));
        }
        return ui::MenuItem::Popup(DictText(entry.text_id), std::move(items));
    }
    case Kind::Command: break;
    }
    return ui::MenuItem::Command(entry.id, DictText(entry.text_id));
}

}  // namespace

std::vector<MenuEntry> RunTimeMenuTable(int exit_text) {
    return {
        Popup(text::kMenuFile,
              {Command(cmd::kFilePrint, text::kPrint), Command(cmd::kFilePrintPreview, text::kPrintPreview),
               Command(cmd::kFilePrintSetup, text::kPrintSetup), Separator(),
               Command(cmd::kSaveAndUpdate, text::kSaveAndUpdate), Command(cmd::kSaveAsNewLoad, text::kSaveAsNewLoad),
               Separator(), Command(cmd::kAppExit, exit_text)}),
        Popup(text::kMenuLayout,
              {Command(cmd::kClearAllBoxes, text::kClearAllBoxes), Command(cmd::kLayerEditor, text::kLayerEditor),
               Command(cmd::kColumnsToMin, text::kColumnsToMin), Command(cmd::kColumnsToMax, text::kColumnsToMax),
               Popup(text::kCentre,
                     {Command(cmd::kCentreLength, text::kCentreLength), Command(cmd::kCentreWidth, text::kCentreWidth),
                      Command(cmd::kCentreBoth, text::kCentreBoth)}),
               Popup(text::kAlign, {Command(cmd::kAlignLengthStart, text::kAlignLengthStart),
                                    Command(cmd::kAlignLengthEnd, text::kAlignLengthEnd),
                                    Command(cmd::kAlignWidthEnd, text::kAlignWidthEnd),
                                    Command(cmd::kAlignWidthStart, text::kAlignWidthStart)})}),
        Popup(text::kMenuView,
              {Command(cmd::kSelectBox, text::kSelectBox), Command(cmd::kViewStatusBar, text::kStatusBar),
               Command(cmd::kViewRestrictions, text::kViewRestrictions), Command(cmd::kStatistics, text::kStatistics),
               Command(cmd::kAutoUpdate, text::kAutoUpdate)}),
        Popup(text::kMenuWindow,
              {Command(cmd::kWindowCascade, text::kCascade), Command(cmd::kWindowTileHorz, text::kTile)}),
        Popup(text::kMenuHelp,
              {Command(cmd::kHelpIndex, text::kHelpIndex), Separator(), Command(cmd::kAppAbout, text::kAbout)}),
    };
}

ui::MenuBarLayout MenuFromTable(const std::vector<MenuEntry>& table) {
    ui::MenuBarLayout menu;
    for (const MenuEntry& entry : table) {
        menu.push_back(FromEntry(entry));
    }
    return menu;
}

ui::MenuBarLayout MainFrameMenu() {
    using ui::MenuItem;
    return {
        MenuItem::Popup("&File", {MenuItem::Command(cmd::kFileOpen, "&Open...\tCtrl+O"), MenuItem::Separator(),
                                  MenuItem::Command(cmd::kFilePrintSetup, "P&rint Setup..."), MenuItem::Separator(),
                                  MenuItem::Command(cmd::kFileMruFirst, "Recent File"), MenuItem::Separator(),
                                  MenuItem::Command(cmd::kAppExit, "E&xit")}),
        MenuItem::Popup("&View", {MenuItem::Command(cmd::kViewToolbar, "&Toolbar"),
                                  MenuItem::Command(cmd::kViewStatusBar, "&Status Bar")}),
        MenuItem::Popup("&Help", {MenuItem::Command(cmd::kHelpIndex, "&Index"),
                                  MenuItem::Command(cmd::kHelpUsing, "&Using Help"), MenuItem::Separator(),
                                  MenuItem::Command(cmd::kAppAbout, "&About KV...")}),
    };
}

std::vector<ui::Accelerator> MainFrameAccelerators() {
    const Qt::KeyboardModifier ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifier shift = Qt::ShiftModifier;
    const Qt::KeyboardModifier alt = Qt::AltModifier;
    return {
        {QKeyCombination(ctrl, Qt::Key_P), cmd::kFilePrint},
        {QKeyCombination(ctrl, Qt::Key_Z), cmd::kEditUndo},
        {QKeyCombination(alt, Qt::Key_Backspace), cmd::kEditUndo},
        {QKeyCombination(ctrl, Qt::Key_X), cmd::kEditCut},
        {QKeyCombination(shift, Qt::Key_Delete), cmd::kEditCut},
        {QKeyCombination(ctrl, Qt::Key_C), cmd::kEditCopy},
        {QKeyCombination(ctrl, Qt::Key_Insert), cmd::kEditCopy},
        {QKeyCombination(ctrl, Qt::Key_V), cmd::kEditPaste},
        {QKeyCombination(shift, Qt::Key_Insert), cmd::kEditPaste},
        {QKeyCombination(Qt::Key_F6), cmd::kNextPane},
        {QKeyCombination(shift, Qt::Key_F6), cmd::kPrevPane},
        {QKeyCombination(shift, Qt::Key_F1), cmd::kContextHelp},
        {QKeyCombination(Qt::Key_F1), cmd::kHelp},
    };
}

int PromptTextId(int command) {
    static const std::map<int, int> kPrompts = {
        {cmd::kCentreLength, text::kPromptCentreLength},
        {cmd::kCentreWidth, text::kPromptCentreWidth},
        {cmd::kCentreBoth, text::kPromptCentreBoth},
        {cmd::kSaveAsNewLoad, text::kPromptSaveAsNewLoad},
        {cmd::kSaveAndUpdate, text::kPromptSaveAndUpdate},
        {cmd::kColumnsToMin, text::kPromptColumnsToMin},
        {cmd::kColumnsToMax, text::kPromptColumnsToMax},
        {cmd::kViewTopFrame, text::kPromptTopFrame},
        {cmd::kViewCornerPosts, text::kPromptCornerPosts},
        {cmd::kClearAllBoxes, text::kPromptClearAllBoxes},
        {cmd::kLayerEditor, text::kLayerEditorCaption},
        {cmd::kChangeLoad, text::kPromptChangeLoad},
        {cmd::kViewRestrictions, text::kPromptViewRestrictions},
        {cmd::kAutoUpdate, text::kPromptAutoUpdate},
        {cmd::kStatistics, text::kStatisticsCaption},
        {cmd::kSelectBox, text::kPromptSelectBox},
        {cmd::kViewLoadMarks, text::kPromptLoadMarks},
        {cmd::kViewAxles, text::kPromptAxles},
        {cmd::kViewZones, text::kPromptZones},
        {cmd::kIdleMessage, text::kPromptIdle},
        {cmd::kFilePrintSetup, text::kPromptPrintSetup},
        {cmd::kFilePrint, text::kPromptPrint},
        {cmd::kFilePrintPreview, text::kPromptPrintPreview},
        {cmd::kWindowCascade, text::kPromptCascade},
        {cmd::kWindowTileHorz, text::kPromptTile},
        {cmd::kAppAbout, text::kPromptAbout},
        {cmd::kAppExit, text::kPromptExit},
        {cmd::kHelpIndex, text::kPromptHelpIndex},
        {cmd::kHelpUsing, text::kPromptHelpUsing},
        {cmd::kViewStatusBar, text::kPromptStatusBar},
        {cmd::kMdiChildMessage, text::kPromptMdiChild},
    };
    const auto it = kPrompts.find(command);
    return it == kPrompts.end() ? 0 : it->second;
}

}  // namespace dovo::editor
