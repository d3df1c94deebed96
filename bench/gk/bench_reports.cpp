// Report layout on the 50-page sample REPORT50.DLF. Each benchmark times its work and a yardstick in the same run and
// prints the ratio:
// - BM_LoadReport50: GkFileLoad of the file (budget 50 ms) against a plain read of its bytes (x_read).
// - BM_PaintPagesAtZoom/z: every page previewed into a 762 x 484 canvas at zoom z once its pictures are kept
//   (budget 10 ms a page at zoom 0), against clearing the canvas (x_clear); pages per second, the mean time of the
//   slowest page, and the first painting of the first 3-D page, which draws its picture.
// - BM_PrintPagesToPdf: every page printed to a PDF writer against a PDF of as many empty pages (x_blank).
#include "dovo/gk/gk.hpp"
#include "dovo/win/paths.hpp"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include "samples.hpp"
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using namespace dovo::gk;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kFile = dovo::test_support::SampleInstall().string() + "/Reports/REPORT50.DLF";

void App() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "gk_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QGuiApplication(argc, argv);  // lives for the whole run
    IwSet3DIDir(dovo::test_support::SampleInstall().string() + "/Images/");
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The mean milliseconds of f over n runs.
template <typename F>
double MeanMs(int n, F f) {
    const auto start = Clock::now();
    for (int i = 0; i < n; ++i) f();
    return Ms(Clock::now() - start) / n;
}

struct Loaded {
    int32_t file = GkNewFile();
    int32_t report = 0;
    int32_t pages = 0;
    Loaded() {
        if (GkFileLoad(file, kFile) == kGkOk) report = GkLoadGetReport(GkFileGetLoad(file, 0), 0);
        pages = GkRptGetNumPages(report);
    }
    ~Loaded() { GkDeleteFile(file); }
};

void BM_LoadReport50(benchmark::State& state) {
    App();
    const double read = MeanMs(50, [] { benchmark::DoNotOptimize(dovo::win::ReadFileBytes(kFile)); });
    double total = 0;
    for (auto _ : state) {
        const int32_t file = GkNewFile();
        const auto start = Clock::now();
        if (GkFileLoad(file, kFile) != kGkOk) state.SkipWithError("REPORT50.DLF does not load");
        total += Ms(Clock::now() - start);
        state.PauseTiming();
        GkDeleteFile(file);
        state.ResumeTiming();
    }
    const double mean = total / double(state.iterations());
    state.counters["ms"] = mean;
    state.counters["budget_ms"] = 50;
    state.counters["x_read"] = mean / read;
}
BENCHMARK(BM_LoadReport50)->Unit(benchmark::kMillisecond);

void BM_PaintPagesAtZoom(benchmark::State& state) {
    App();
    const Loaded l;
    if (l.pages < 2) {
        state.SkipWithError("REPORT50.DLF does not load");
        return;
    }
    QImage canvas(762, 484, QImage::Format_RGB32);
    auto paint = [&](int32_t n) {
        canvas.fill(qRgb(255, 255, 250));
        QPainter p(&canvas);
        GkRptOnPreview(l.report, &p, n);
    };
    GkRptSetDisplayRect(l.report, 0, 0, 600, 600);
    GkRptSetZoom(l.report, static_cast<int32_t>(state.range(0)));
    const auto first = Clock::now();
    paint(3);  // the first 3-D page: its picture is drawn now and kept
    const double first_3d = Ms(Clock::now() - first);
    for (int32_t n = 1; n < l.pages; ++n) paint(n);
    const double clear = MeanMs(50, [&] {
        canvas.fill(qRgb(255, 255, 250));
        QPainter p(&canvas);
    });
    std::vector<double> page_ms(size_t(l.pages), 0.0);
    for (auto _ : state) {
        for (int32_t n = 1; n < l.pages; ++n) {
            const auto start = Clock::now();
            paint(n);
            page_ms[size_t(n)] += Ms(Clock::now() - start);
        }
    }
    double total = 0, slowest = 0;
    for (double ms : page_ms) {
        total += ms;
        slowest = std::max(slowest, ms / double(state.iterations()));
    }
    const double per_page = total / double(state.iterations() * (l.pages - 1));
    state.counters["pages_per_second"] =
        benchmark::Counter(double(state.iterations()) * (l.pages - 1), benchmark::Counter::kIsRate);
    state.counters["page_ms"] = per_page;
    state.counters["slowest_page_ms"] = slowest;
    state.counters["first_3d_page_ms"] = first_3d;
    state.counters["x_clear"] = per_page / clear;
}
BENCHMARK(BM_PaintPagesAtZoom)->Arg(0)->Arg(-20)->Arg(-40)->Arg(-60)->Arg(-65)->Unit(benchmark::kMillisecond);

// A PDF writer on a buffer, so the disk does not count.
template <typename F>
void Pdf(int pages, F page) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(300);
    QPainter p(&pdf);
    for (int n = 1; n <= pages; ++n) {
        page(p, n);
        if (n < pages) pdf.newPage();
    }
}

void BM_PrintPagesToPdf(benchmark::State& state) {
    App();
    const Loaded l;
    if (l.pages < 2) {
        state.SkipWithError("REPORT50.DLF does not load");
        return;
    }
    const int pages = l.pages - 1;
    const double blank = MeanMs(3, [&] { Pdf(pages, [](QPainter&, int) {}); });
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        Pdf(pages, [&](QPainter& p, int n) { GkRptOnPrint(l.report, &p, n, kGkPrintFull); });
        total += Ms(Clock::now() - start);
    }
    const double mean = total / double(state.iterations());
    state.counters["pages_per_second"] =
        benchmark::Counter(double(state.iterations()) * pages, benchmark::Counter::kIsRate);
    state.counters["x_blank"] = mean / blank;
}
BENCHMARK(BM_PrintPagesToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
