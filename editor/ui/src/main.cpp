// stackpad: the load editor. It edits the one load named on its command line in two windows.
#include <QApplication>

#include <memory>
#include <string>

#include "dovo/editor_ui/kv_app.hpp"
#include "dovo/editor_ui/load_pictures.hpp"
#include "dovo/ui/qt_host.hpp"
#include "dovo/win/paths.hpp"

int main(int argc, char* argv[]) {
    // The command text is taken before Qt sees the arguments (Qt would consume switches such as -platform).
    const std::string command_text = dovo::win::CommandTextFromArgs(argc, argv);
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QApplication app(qt_argc, qt_argv);
    dovo::ui::QtHost host;
    dovo::ui::ScopedHost scope(host);
    const std::unique_ptr<dovo::editor::LoadPictures> pictures = dovo::editor::MakeLoadPictures();
    return dovo::editor::StackpadMain(command_text, *pictures);
}
