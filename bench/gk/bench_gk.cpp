// Pallet outers per second from a 60-board pallet file, and pictures per second of that pallet at 640 x 480.
#include "dovo/gk/gk.hpp"
#include "dovo/pallet_file/codec.hpp"
#include "pallet_files.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace dovo::gk;
namespace pf = dovo::pallet_file;

namespace {

// 20 bottom boards, 20 blocks, 20 deck boards: three rows of 20.
std::string SixtyBoardFile() {
    static std::string path;
    if (!path.empty()) return path;
    pf::BoardTable t;
    t.rows = {{1, 20, 3}, {21, 20, 4}, {41, 20, 6}};
    t.heights = {0, 22, 122, 144};
    for (int i = 0; i < 20; ++i) t.boards.push_back({2, 0, i * 60});
    for (int i = 0; i < 20; ++i) t.boards.push_back({4, (i % 5) * 275, (i / 5) * 300});
    for (int i = 0; i < 20; ++i) t.boards.push_back({7, i * 60, 0});
    t.sizes = {{1200, 50, 22}, {100, 100, 145}, {1200, 50, 22}};
    t.closing = {1200, 1200, 800};
    const pf::EncodeResult r =
        pf::EncodePalletFile(dovo::test_support::PalletHeaderOf(2, "bench pallet", 1200, 1200, 144), t);
    path = (std::filesystem::temp_directory_path() / "gk_bench_60.pa4").string();
    std::ofstream(path, std::ios::binary) << r.bytes;
    return path;
}

void BM_BuildPalletOuter(benchmark::State& state) {
    const std::string path = SixtyBoardFile();
    const int32_t file = GkNewFile();
    const int32_t load = GkFileNewLoad(file);
    for (auto _ : state) {
        const int32_t p = GkLoadNewPalletOuter(load, path, 0);
        benchmark::DoNotOptimize(p);
        // Remove it with its parts, as the pallet library does, so the load does not grow.
        state.PauseTiming();
        const int n = GkOuterGetNumInners(p);
        std::vector<int32_t> parts;
        for (int i = 0; i < n; ++i) {
            const int32_t o = GkInnerGetOuter(GkOuterGetInnerBySequence(p, i));
            if (std::find(parts.begin(), parts.end(), o) == parts.end()) parts.push_back(o);
        }
        for (int32_t o : parts) GkLoadDeleteOuter(o);
        GkLoadDeleteOuter(p);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    GkDeleteFile(file);
}
BENCHMARK(BM_BuildPalletOuter);

void BM_DrawPallet640x480(benchmark::State& state) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The application keeps argc and argv: they live as long as it. The report benchmarks may have made it.
    static int argc = 1;
    static char name[] = "gk_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QGuiApplication(argc, argv);
    const int32_t file = GkNewFile();
    const int32_t load = GkFileNewLoad(file);
    const int32_t p = GkLoadNewPalletOuter(load, SixtyBoardFile(), 0);
    const int32_t ctx = GkLoadNewContext(load);
    GkSetShort(ctx, prop::kViewRight, 640);
    GkSetShort(ctx, prop::kViewBottom, 480);
    GkContextSetFocusOuter(ctx, p);
    QImage img(640, 480, QImage::Format_RGB32);
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainter painter(&img);
        benchmark::DoNotOptimize(GkLoadDraw(load, ctx, &painter, 0));
    }
    state.SetItemsProcessed(state.iterations());
    GkDeleteFile(file);
}
BENCHMARK(BM_DrawPallet640x480);

}  // namespace
