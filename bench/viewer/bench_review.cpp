// The review window's logic on the 50-page sample REPORT50.DLF, painted into a 762 x 484 canvas as the window does.
// Each benchmark times its work and a yardstick in the same run and prints the ratio:
// - BM_NextPageShown: ">" through the controller until the page is painted (budget 10 ms a page, pictures kept),
//   against the kernel's preview of the same page alone (x_preview).
// - BM_DragStepsAtZoom0: annotation drag steps (the kernel erases, repaints the area and draws the annotation), steps
//   per second, against a whole-page paint (x_page).
// - BM_AnnotationSaveAtZoom0: a right click on an annotation and OK in the editor (its logic driven as a person would
//   press the buttons): the item deleted, drawn again and its area redrawn (budget 5 ms), against a whole-page paint
//   (x_page).
#include <benchmark/benchmark.h>

#include <chrono>

#include "dovo/gk/gk.hpp"
#include "dovo/viewer/anno_editor.hpp"
#include "dovo/viewer/review.hpp"
#include "dovo/viewer/state.hpp"
#include "review_fixture.hpp"

using namespace dovo::gk;
using namespace dovo::viewer;

namespace {

using Clock = std::chrono::steady_clock;
using dovo::viewer::bench::Review;

void App() { dovo::viewer::bench::ReviewApp(); }

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_NextPageShown(benchmark::State& state) {
    App();
    Review r;
    if (r.pages < 3) {
        state.SkipWithError("REPORT50.DLF does not load");
        return;
    }
    double total = 0, preview = 0;
    int64_t shown = 0;
    for (auto _ : state) {
        if (Folio().CurrentPage >= r.pages - 1) {
            state.PauseTiming();
            while (Folio().CurrentPage > 1) r.controller.PreviousPage();
            state.ResumeTiming();
        }
        const auto start = Clock::now();
        r.controller.NextPage();
        total += Ms(Clock::now() - start);
        const auto yard = Clock::now();
        GkRptOnPreview(Folio().CurrentReport, &r.host.painter, Folio().CurrentPage);
        preview += Ms(Clock::now() - yard);
        ++shown;
    }
    state.counters["ms"] = total / double(shown);
    state.counters["budget_ms"] = 10;
    state.counters["x_preview"] = total / preview;
}

// A Shift-drag from (100, 100) to (260, 160) places the pending text as a yellow annotation and selects it.
bool PlaceAnnotation(Review& r, const char* text) {
    Folio().anno_style = AnnoStyle{text, 0, 0x00FFFF, 0, "Arial", 16, 0};
    r.controller.MouseDown(kLeftButton, true, 100, 100);
    r.controller.MouseMove(kLeftButton, true, 260, 160);
    r.controller.MouseUp(kLeftButton, true, 260, 160);
    return r.controller.Selection() != 0;
}

void BM_DragStepsAtZoom0(benchmark::State& state) {
    App();
    Review r;
    if (!PlaceAnnotation(r, "Drag me")) {
        state.SkipWithError("no annotation placed");
        return;
    }
    r.controller.MouseDown(kLeftButton, false, 180, 130);
    int x = 180, step = 1;
    int64_t steps = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        if (x > 400 || x < 180) step = -step;
        x += step;
        r.controller.MouseMove(kLeftButton, false, x, 130);
        ++steps;
    }
    const double ms = Ms(Clock::now() - start) / double(steps);
    r.controller.MouseUp(kLeftButton, false, x, 130);
    const auto page_start = Clock::now();
    for (int i = 0; i < 10; ++i) r.controller.Paint(r.host.painter);
    const double page_ms = Ms(Clock::now() - page_start) / 10;
    state.counters["steps_per_s"] = 1000.0 / ms;
    state.counters["x_page"] = ms / page_ms;
}

// The editor's form: nothing to show.
struct NoForm : AnnoFormHost {
    void ShowBox(const TextBoxStyle&) override {}
    void ShowCounter(int16_t) override {}
    void EnablePlaceOldPos(bool) override {}
    void EnablePoolButtons(bool) override {}
    void FocusText() override {}
    void HideForm() override {}
};

void BM_AnnotationSaveAtZoom0(benchmark::State& state) {
    App();
    Review r;
    if (!PlaceAnnotation(r, "Save me")) {
        state.SkipWithError("no annotation placed");
        return;
    }
    NoForm form;
    AnnoController editor(form);
    editor.Load();
    int64_t saves = 0;
    r.host.editor = [&] {
        editor.Showing();
        editor.SetBoxText(saves % 2 == 0 ? "Saved once" : "Saved again");
        editor.CmdOK();
    };
    const auto start = Clock::now();
    for (auto _ : state) {
        r.controller.MouseDown(kRightButton, false, 180, 130);
        r.controller.MouseUp(kRightButton, false, 180, 130);
        ++saves;
    }
    const double ms = Ms(Clock::now() - start) / double(saves);
    int16_t part = 0;
    if (GkRptPageGetAnnotation(GkRptGetPage(Folio().CurrentReport, 1), 180, 130, part) == 0) {
        state.SkipWithError("the annotation was not saved");
        return;
    }
    const auto page_start = Clock::now();
    for (int i = 0; i < 10; ++i) r.controller.Paint(r.host.painter);
    const double page_ms = Ms(Clock::now() - page_start) / 10;
    state.counters["ms"] = ms;
    state.counters["budget_ms"] = 5;
    state.counters["x_page"] = ms / page_ms;
}

}  // namespace

BENCHMARK(BM_NextPageShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepsAtZoom0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnnotationSaveAtZoom0)->Unit(benchmark::kMillisecond);
