// The yardstick of a windowless exporter's start and exit: an offscreen QApplication made and ended, nothing else.
#include <cstdlib>

#include <QApplication>

int main(int argc, char* argv[]) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QApplication app(qt_argc, qt_argv);
    (void)argc;
    return 0;
}
