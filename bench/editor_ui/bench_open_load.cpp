// The benchmark truck load (2,720 boxes, TruckBenchLoad) opened into the editor's document and both views, each
// view drawn once (the program's pictures), against reading the same load file alone in the same run: milliseconds
// per open and the ratio to the read. Offscreen; a recording host answers for the person.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>

#include <chrono>
#include <filesystem>

#include "dovo/editor_ui/kv_app.hpp"
#include "dovo/editor_ui/kv_doc.hpp"
#include "dovo/editor_ui/kv_view.hpp"
#include "dovo/editor_ui/load_pictures.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/paths.hpp"
#include "load_files.hpp"
#include "samples.hpp"

using namespace dovo::editor;

namespace {

struct Installation {
    Installation() {
        folder = std::filesystem::temp_directory_path() / ("dovo_bench_editor_ui_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        load = (folder / "TRUCK.L01").string();
        dovo::test_support::LoadFileBuilder b = dovo::test_support::TruckBenchLoad();
        b.stamp_path = load;
        dovo::win::WriteFileAtomic(load, b.Bytes());
        settings = (folder / "dvsetup.ini").string();
        dovo::win::WriteFileAtomic(settings,
                                   "[Pallet]\r\nPath=" + dovo::test_support::SampleTutor().string() + "/\r\n");
    }
    ~Installation() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::string load;
    std::string settings;
};

Installation& Files() {
    static Installation files;
    return files;
}

QApplication& App() {
    static int argc = 1;
    static char name[] = "editor_ui_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

double ReadMs() {
    constexpr int kRuns = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRuns; ++i) {
        LoadFileStatus status;
        benchmark::DoNotOptimize(ReadLoadFile(Files().load, &status));
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kRuns;
}

void BM_ReadLoadFile(benchmark::State& state) {
    for (auto _ : state) {
        LoadFileStatus status;
        auto model = ReadLoadFile(Files().load, &status);
        if (!model) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(model);
    }
}
BENCHMARK(BM_ReadLoadFile)->Unit(benchmark::kMillisecond);

void BM_OpenIntoDocumentAndViews(benchmark::State& state) {
    App();
    dovo::ui::RecordingHost host;
    dovo::ui::ScopedHost scope(host);
    const std::unique_ptr<LoadPictures> pictures = MakeLoadPictures();
    CKvApp app(Files().load + "\"" + Files().load + ".NEW\"" + Files().settings, *pictures);
    if (!app.InitInstance() || CKvDoc::Current() == nullptr) {
        state.SkipWithError("the editor did not start");
        return;
    }
    app.CloseDocument(*CKvDoc::Current());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    double open_ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CKvDoc* doc = app.OpenDocumentFile(Files().load);
        if (doc == nullptr) {
            state.SkipWithError("open failed");
            break;
        }
        app.TileForLoadType();
        for (dovo::ui::View* view : doc->Views()) {
            benchmark::DoNotOptimize(view->Render());
        }
        open_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        app.CloseDocument(*doc);
        app.OnIdle(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const double ms = open_ms / double(state.iterations());
    state.counters["open_ms"] = ms;
    state.counters["x_read"] = ms / ReadMs();
}
BENCHMARK(BM_OpenIntoDocumentAndViews)->Unit(benchmark::kMillisecond);

}  // namespace
