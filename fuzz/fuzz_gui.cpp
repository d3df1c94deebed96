#include "fuzz_gui.hpp"

#include <QGuiApplication>
#include <cstdlib>

namespace dovo::fuzz {

void StartGuiApplication() {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "dovo_fuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: torn down among the exit handlers, it would only add to what the font library leaves behind.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

}  // namespace dovo::fuzz

// The font library (fontconfig) loses a few blocks while it reads its configuration, on the first text a target
// lays out; the leak check would take that for a leak of the input that happened to draw the first text. Leaks of
// our own code and of Qt are still reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
