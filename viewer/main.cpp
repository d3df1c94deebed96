// folioview: the report viewer. It asks for a load file, shows each report of it in the review window, and asks
// again until the file dialog is cancelled.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <QApplication>

#include "dovo/ui/qt_host.hpp"
#include "dovo/viewer/open_loop.hpp"
#include "dovo/viewer/ui/rpt_form.hpp"
#include "dovo/win/paths.hpp"

int main(int argc, char* argv[]) {
    // The command text is taken before Qt sees the arguments (Qt would consume switches such as -platform), and
    // the folder the program started in before the installation's folders are set up: a relative path names a
    // file there.
    const std::string command_text = dovo::win::CommandTextFromArgs(argc, argv);
    std::error_code ec;
    const std::string start_folder = std::filesystem::current_path(ec).string();
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QApplication app(qt_argc, qt_argv);
    QApplication::setApplicationName("DOVO's Report Viewer");
    dovo::ui::QtHost host;
    dovo::ui::ScopedHost scope(host);
    dovo::viewer::FolioMain(command_text, start_folder, [] { return std::make_unique<dovo::viewer::ui::RptForm>(); });
}
