#pragma once
// One widget application for a test program (offscreen platform), made on first use and destroyed when the last
// test has run: before the program's exit handlers, which tear down what Qt made while the tests ran (input devices,
// fonts) and would otherwise run first.
#include <QApplication>

#include <gtest/gtest.h>

namespace dovo::test_support {

inline QApplication& QtApp() {
    static QApplication* app = [] {
        static int argc = 1;
        static char name[] = "dovo_tests";
        static char* argv[] = {name, nullptr};
        auto* made = new QApplication(argc, argv);
        struct EndApplication : ::testing::Environment {
            void TearDown() override { delete QCoreApplication::instance(); }
        };
        ::testing::AddGlobalTestEnvironment(new EndApplication);
        return made;
    }();
    return *app;
}

}  // namespace dovo::test_support
