// The benchmark truck load (2,720 boxes, TruckBenchLoad) in the editor, offscreen, a recording host answering for
// the person:
// - opened into the editor's document and both views, each view drawn once (the program's pictures), against
//   reading the same load file alone in the same run: milliseconds per open and the ratio to the read;
// - one whole editing cycle through the application object: start on the load (both views drawn), move one box
//   through the layer view's controller (a click, then Alt+Up: both pictures rebuilt), Check Restrictions, Save as
//   New Load (the check, the write, the end of the editor), against reading and saving the same load alone in the
//   same run: milliseconds per cycle and the ratio to the read and save.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <filesystem>

#include "dovo/editor_ui/ids.hpp"
#include "dovo/editor_ui/kv_app.hpp"
#include "dovo/editor_ui/kv_doc.hpp"
#include "dovo/editor_ui/kv_view.hpp"
#include "dovo/editor_ui/layer_controller.hpp"
#include "dovo/editor_ui/load_pictures.hpp"
#include "dovo/ui/framework/framework.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/paths.hpp"
#include "editor_bench_install.hpp"
#include "recording_host.hpp"

using namespace dovo::editor;

namespace {

bench::TruckInstallation& Files() {
    static bench::TruckInstallation files("dovo_bench_editor_ui_");
    return files;
}

double ReadMs() {
    constexpr int kRuns = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRuns; ++i) {
        benchmark::DoNotOptimize(ReadLoadFile(Files().load, LoadReadSettings::FromProfile(ProfileFile())).model);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kRuns;
}

void BM_ReadLoadFile(benchmark::State& state) {
    for (auto _ : state) {
        auto model = ReadLoadFile(Files().load, LoadReadSettings::FromProfile(ProfileFile())).model;
        if (!model) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(model);
    }
}
BENCHMARK(BM_ReadLoadFile)->Unit(benchmark::kMillisecond);

void BM_OpenIntoDocumentAndViews(benchmark::State& state) {
    bench::OffscreenApp();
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

double ReadAndSaveMs() {
    constexpr int kRuns = 20;
    const std::string copy = Files().load + ".COPY";
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRuns; ++i) {
        auto model = ReadLoadFile(Files().load, LoadReadSettings::FromProfile(ProfileFile())).model;
        if (model) SaveLoadFile(*model, copy);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kRuns;
}

// The block of the current layer reaching furthest across: the truck's places leave 50 mm free there.
CBoxBlock* OuterBlock(CLoadModel& model) {
    CLoadLayer* layer = model.GetCurrentLayer();
    CBoxBlock* found = nullptr;
    if (layer == nullptr) return found;
    for (auto& block : layer->blocks) {
        if (found == nullptr || block->y1 > found->y1) found = block.get();
    }
    return found;
}

void BM_WholeCycle(benchmark::State& state) {
    bench::OffscreenApp();
    dovo::ui::RecordingHost host;  // unscripted: the dialogs close at once, a question takes its first button
    dovo::ui::ScopedHost scope(host);
    const std::unique_ptr<LoadPictures> pictures = MakeLoadPictures();
    const std::string new_load = Files().load + ".NEW";
    double cycle_ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            CKvApp app(Files().load + "\"" + new_load + "\"" + Files().settings, *pictures);
            if (!app.InitInstance() || CKvDoc::Current() == nullptr) {
                state.SkipWithError("the editor did not start");
                break;
            }
            CKvDoc& doc = *CKvDoc::Current();
            for (dovo::ui::View* view : doc.Views()) benchmark::DoNotOptimize(view->Render());
            CLayerView* layer_view = nullptr;
            for (dovo::ui::View* view : doc.Views()) {
                if (auto* layer = dynamic_cast<CLayerView*>(view)) layer_view = layer;
            }
            CLoadModel& model = doc.Model();
            model.Recompute(kPictureLayer, 0);
            const CBoxBlock* block = layer_view != nullptr ? OuterBlock(model) : nullptr;
            if (block == nullptr) {
                state.SkipWithError("no block to move");
                break;
            }
            // A click on the block's box in the far corner, then Alt+Up: the box goes to the edge, 50 mm on.
            const int32_t before = block->y1;
            const QPoint at = layer_view->ModelToClient(block->x0 + (block->x1 - block->x0) / block->nx / 2,
                                                        block->y1 - (block->y1 - block->y0) / block->ny / 2, 0);
            LayerViewController& controller = *layer_view->Controller();
            controller.OnLeftButtonDown(at.x(), at.y(), {});
            controller.OnLeftButtonUp(at.x(), at.y(), {});
            controller.OnSysKeyDown(EditKey::Up);
            if (controller.Selected() == nullptr || controller.Selected()->y1 <= before) {
                state.SkipWithError("the box did not move");
                break;
            }
            app.MainWindow()->ExecuteCommand(cmd::kViewRestrictions);
            app.MainWindow()->ExecuteCommand(cmd::kSaveAsNewLoad);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            app.OnIdle(0);
            if (CKvDoc::Current() != nullptr) {
                state.SkipWithError("the editor did not end with the save");
                break;
            }
            app.ExitInstance();
        }
        cycle_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double ms = cycle_ms / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["cycle_ms"] = ms;
    state.counters["x_read_save"] = ms / ReadAndSaveMs();
}
BENCHMARK(BM_WholeCycle)->Unit(benchmark::kMillisecond);

}  // namespace
