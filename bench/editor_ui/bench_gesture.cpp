// One editing gesture in the layer view of the benchmark truck load (2,720 boxes, TruckBenchLoad), through the
// layer view's controller with the editor's own pictures: a press on a box, 50 moves that push it back and forth
// across the load (against its neighbours), and the release, whose update rebuilds both pictures. The yardstick in
// the same run is that rebuild alone (the update a release sends, with nothing edited): the counter x_rebuild is the
// gesture's cost over the least a committed edit costs. Also milliseconds per move. Offscreen; a recording host
// answers for the person.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <filesystem>

#include "dovo/editor_ui/kv_app.hpp"
#include "dovo/editor_ui/kv_doc.hpp"
#include "dovo/editor_ui/kv_view.hpp"
#include "dovo/editor_ui/load_pictures.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/paths.hpp"
#include "editor_bench_install.hpp"
#include "recording_host.hpp"

using namespace dovo::editor;

namespace {

constexpr int kMoves = 50;

double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void BM_LayerGesture(benchmark::State& state) {
    bench::OffscreenApp();
    bench::TruckInstallation files("dovo_bench_gesture_");
    dovo::ui::RecordingHost host;
    dovo::ui::ScopedHost scope(host);
    const std::unique_ptr<LoadPictures> pictures = MakeLoadPictures();
    CKvApp app(files.load + "\"" + files.load + ".NEW\"" + files.settings, *pictures);
    if (!app.InitInstance() || CKvDoc::Current() == nullptr) {
        state.SkipWithError("the editor did not start");
        return;
    }
    CKvDoc& doc = *CKvDoc::Current();
    app.MainWindow()->resize(1600, 1000);
    app.TileForLoadType();
    QCoreApplication::processEvents();
    CKvView* layer = nullptr;
    for (dovo::ui::View* view : doc.Views()) {
        auto* kv = dynamic_cast<CKvView*>(view);
        if (kv != nullptr && kv->IsLayerView()) layer = kv;
    }
    LayerViewController& controller = *layer->Controller();
    CLoadModel& model = doc.Model();
    model.Recompute(kPictureLayer, 1);
    // A box in the middle of the load.
    const CLoadLayer& current = *model.GetCurrentLayer();
    const QPoint press = layer->ModelToClient(model.space.space_length / 2, current.blocks.empty() ? 0 : 120000, 0);

    double gesture_ms = 0, move_ms = 0, rebuild_ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        controller.OnLeftButtonDown(press.x(), press.y(), {});
        const auto moves = std::chrono::steady_clock::now();
        QPoint p = press;
        for (int i = 0; i < kMoves; ++i) {
            p.ry() += (i % 2 == 0) ? 6 : -6;  // across the load, back and forth
            controller.OnMouseMove(p.x(), p.y(), {});
        }
        move_ms += Ms(moves);
        controller.OnLeftButtonUp(p.x(), p.y(), {});
        gesture_ms += Ms(start);

        const auto rebuild = std::chrono::steady_clock::now();
        doc.UpdateAllViews(nullptr, hint::kBlockEdited);
        rebuild_ms += Ms(rebuild);
    }
    const double n = double(state.iterations());
    state.counters["gesture_ms"] = gesture_ms / n;
    state.counters["move_ms"] = move_ms / n / kMoves;
    state.counters["rebuild_ms"] = rebuild_ms / n;
    state.counters["x_rebuild"] = rebuild_ms > 0 ? gesture_ms / rebuild_ms : 0;
    state.counters["selected"] = controller.Selected() != nullptr ? 1 : 0;
    state.counters["picture_width"] = model.view.picture_rect_layer.right - model.view.picture_rect_layer.left;
    app.CloseDocument(doc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_LayerGesture)->Unit(benchmark::kMillisecond);

}  // namespace
