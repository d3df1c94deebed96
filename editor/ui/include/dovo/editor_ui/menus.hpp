#pragma once
// The load editor's menus, accelerators and menu prompts as tables: the run-time menu bar (texts from the
// dictionary), the main frame's own menu while no load is open (fixed English), its accelerator table, and the
// prompt of each command in the status bar.
#include <vector>

#include "dovo/editor_ui/ids.hpp"
#include "dovo/ui/framework/commands.hpp"

namespace dovo::editor {

// One entry of the run-time menu table: a command with its text id, a separator, or a submenu with its title's id.
struct MenuEntry {
    ui::MenuItem::Kind kind = ui::MenuItem::Kind::Command;
    int id = 0;
    int text_id = 0;
    std::vector<MenuEntry> items;
    bool operator==(const MenuEntry&) const = default;
};

// The run-time menu bar; exit_text is the text id of the Exit item.
std::vector<MenuEntry> RunTimeMenuTable(int exit_text = text::kExit);
// A table with the dictionary's texts.
ui::MenuBarLayout MenuFromTable(const std::vector<MenuEntry>& table);
// The main frame's own menu, shown while no load is open.
ui::MenuBarLayout MainFrameMenu();
// Keys valid in every window of the editor.
std::vector<ui::Accelerator> MainFrameAccelerators();
// The dictionary id of a command's prompt; 0 when the command has none of its own.
int PromptTextId(int command);

}  // namespace dovo::editor
