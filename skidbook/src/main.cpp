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
    // Qt is started only for the pictures: a catalogue alone needs none of it. Once made, the application object is
    // never ended: ending Qt's GUI layer first loads the whole font configuration (the platform's font database asks
    // for it on its way out), which the exporter, drawing no text, never used. The process ends right after;
    // everything of ours (the browser form, the files) is closed before main returns.
    static int qt_argc = 1;
    static char* qt_argv[] = {argv[0], nullptr};
    static QApplication* app = nullptr;
    int code = 0;
    {
        dovo::skidbook::BrowserForms forms;
        code = dovo::skidbook::Main(command_text, [&forms](dovo::skidbook::Exporter& exporter) {
            if (app == nullptr) {
                app = new QApplication(qt_argc, qt_argv);
            }
            forms.Load(exporter);
        });
    }
    return code;
}
