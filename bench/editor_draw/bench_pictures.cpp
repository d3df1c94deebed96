// The load editor's pictures of the benchmark truck load (2,720 boxes, TruckBenchLoad):
// - the 3D picture at 1280 x 800, redrawn with warm sprites (what every view update costs) and the first redraw
//   after the sprites were released, with detailed drawing off and on;
// - the direct drawing of the same load on an A4 page image at 300 dpi (what printing a page costs).
// Each prints milliseconds per drawing and the ratio to its yardstick in the same run: filling the same image with
// one colour, the least a redraw can cost. The warm 3D redraw's goal is 8 ms (counter of_8ms_goal).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <filesystem>

#include "dovo/editor_draw/load_drawing.hpp"
#include "dovo/editor_draw/paint.hpp"
#include "dovo/editor_model/load_file.hpp"
#include "dovo/win/paths.hpp"
#include "load_files.hpp"

using namespace dovo::editor;

namespace {

constexpr double kRedrawGoalMs = 8;
const QColor kBackground(240, 240, 240);

QGuiApplication& App() {
    static QGuiApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "editor_draw_bench";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

struct TruckFile {
    TruckFile() {
        folder = std::filesystem::temp_directory_path() / ("dovo_bench_draw_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "TRUCK.L01").string();
        dovo::test_support::LoadFileBuilder b = dovo::test_support::TruckBenchLoad();
        b.stamp_path = path;
        boxes = int64_t(b.boxes.size());
        dovo::win::WriteFileAtomic(path, b.Bytes());
    }
    ~TruckFile() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::string path;
    int64_t boxes = 0;
};

TruckFile& File() {
    static TruckFile file;
    return file;
}

// The yardstick: one fill of the whole image.
double BlankFillMs(QImage& image) {
    constexpr int kRuns = 50;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < kRuns; ++r) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), kBackground);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kRuns;
}

// The 3D picture at 1280 x 800 (a view's client rectangle loses 2 pixels and 20 on each side).
struct Truck {
    std::unique_ptr<CLoadModel> model;
    std::unique_ptr<LoadPicture> picture;
};
Truck TruckWith3DPicture(bool detailed) {
    App();
    Truck truck;
    truck.model = ReadLoadFile(File().path, LoadReadSettings{}).model;
    if (!truck.model) return truck;
    truck.model->switches.detailed_drawing = detailed;
    truck.picture = std::make_unique<LoadPicture>(kPicture3D, *truck.model);
    LoadDrawing::ResizePicture(*truck.model, *truck.picture, {0, 0, 1280 + 40 + 2, 800 + 2}, kBackground);
    return truck;
}

void Report(benchmark::State& state, double ms, double yardstick_ms, bool goal) {
    state.counters["ms"] = ms;
    state.counters["x_blank_fill"] = yardstick_ms > 0 ? ms / yardstick_ms : 0;
    if (goal) state.counters["of_8ms_goal"] = ms / kRedrawGoalMs;
    state.SetItemsProcessed(state.iterations() * File().boxes);
}

void BM_Build3DPictureWarm(benchmark::State& state) {
    const bool detailed = state.range(0) != 0;
    Truck truck = TruckWith3DPicture(detailed);
    if (!truck.model || LoadDrawing::Image(*truck.picture) == nullptr) {
        state.SkipWithError("no picture");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) LoadDrawing::BuildPicture(*truck.model, *truck.picture, kBackground);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      double(state.iterations());
    QImage blank(1282, 802, QImage::Format_RGB32);
    state.SetLabel(detailed ? "warm sprites, detailed" : "warm sprites");
    Report(state, ms, BlankFillMs(blank), true);
}
BENCHMARK(BM_Build3DPictureWarm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Build3DPictureAfterRelease(benchmark::State& state) {
    const bool detailed = state.range(0) != 0;
    Truck truck = TruckWith3DPicture(detailed);
    if (!truck.model || LoadDrawing::Image(*truck.picture) == nullptr) {
        state.SkipWithError("no picture");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        LoadDrawing::ReleaseSprites(*truck.picture);
        LoadDrawing::BuildPicture(*truck.model, *truck.picture, kBackground);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      double(state.iterations());
    QImage blank(1282, 802, QImage::Format_RGB32);
    state.SetLabel(detailed ? "first after a release, detailed" : "first after a release");
    Report(state, ms, BlankFillMs(blank), false);
}
BENCHMARK(BM_Build3DPictureAfterRelease)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A4 at 300 dpi: 2480 x 3508 pixels; the load drawn in the page's printable rectangle.
void BM_DrawLoadA4(benchmark::State& state) {
    App();
    auto model = ReadLoadFile(File().path, LoadReadSettings{}).model;
    if (!model) {
        state.SkipWithError("read failed");
        return;
    }
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    CProjection projection(*model);
    projection.picture_rect_3d = {0, 0, 2480, 3508};
    model->Recompute(kPicture3D, 1);
    projection.SetUpView(kPicture3D);
    const int32_t boxes = model->CountAllBoxes();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        page.fill(Qt::white);
        QPainter painter(&page);
        PrepareEditorPainter(painter);
        LoadDrawing(*model, projection, painter).DrawLoad({}, boxes);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      double(state.iterations());
    state.SetLabel("A4 page, 300 dpi");
    Report(state, ms, BlankFillMs(page), false);
}
BENCHMARK(BM_DrawLoadA4)->Unit(benchmark::kMillisecond);

}  // namespace
