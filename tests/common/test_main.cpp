#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Tests never need a display: Qt pieces run on the offscreen platform unless a developer asks otherwise.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
