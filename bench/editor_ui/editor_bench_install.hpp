// What the editor's benchmarks share: a temporary installation holding the benchmark truck load (TruckBenchLoad)
// and a settings file pointing at the sample pallet folder, and one offscreen application object per process.
#pragma once

#include <unistd.h>

#include <QApplication>

#include <filesystem>
#include <string>

#include "dovo/win/paths.hpp"
#include "load_files.hpp"
#include "samples.hpp"

namespace dovo::editor::bench {

struct TruckInstallation {
    explicit TruckInstallation(const std::string& prefix) {
        folder = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        load = (folder / "TRUCK.L01").string();
        dovo::test_support::LoadFileBuilder b = dovo::test_support::TruckBenchLoad();
        b.stamp_path = load;
        dovo::win::WriteFileAtomic(load, b.Bytes());
        settings = (folder / "dvsetup.ini").string();
        dovo::win::WriteFileAtomic(settings,
                                   "[Pallet]\r\nPath=" + dovo::test_support::SampleTutor().string() + "/\r\n");
    }
    ~TruckInstallation() { std::filesystem::remove_all(folder); }
    TruckInstallation(const TruckInstallation&) = delete;
    TruckInstallation& operator=(const TruckInstallation&) = delete;

    std::filesystem::path folder;
    std::string load;
    std::string settings;
};

// The process's application object, offscreen unless the caller chose a platform.
inline QApplication& OffscreenApp() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "editor_ui_bench";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

}  // namespace dovo::editor::bench
