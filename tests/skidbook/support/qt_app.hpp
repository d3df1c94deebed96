#pragma once
// One application object for the tests that need Qt's image plugins or widgets (offscreen platform).
#include <QApplication>

namespace dovo::skidbook::test {

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "skidbook_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

}  // namespace dovo::skidbook::test
