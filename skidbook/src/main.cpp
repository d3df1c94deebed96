// skidbook: the windowless pallet exporter. It runs on Qt's offscreen platform, so it never needs a display; the
// browser form that draws the pictures is loaded hidden and never shown.
#include <cstdlib>
#include <string>

#include <QApplication>

#include "dovo/skidbook/browse.hpp"
#include "dovo/skidbook/browser_form.hpp"
#include "dovo/win/paths.hpp"

int main(int argc, char* argv[]) {
    // The command text is taken before Qt sees the arguments (Qt would consume switches such as -platform).
    const std::string command_text = dovo::win::CommandTextFromArgs(argc, argv);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QApplication app(qt_argc, qt_argv);
    dovo::skidbook::BrowserForms forms;  // destroyed before the application object
    return dovo::skidbook::Main(command_text, [&forms](dovo::skidbook::Exporter& exporter) { forms.Load(exporter); });
}
