// The editor model on the benchmark truck load (2,720 boxes, TruckBenchLoad):
// - reading and writing the load file, against a plain read of the same file's bytes (items are boxes, bytes the
//   file's bytes);
// - a forced Recompute of the layer picture and of the 3D picture, which runs before every redraw: the counters give
//   milliseconds per recompute and its share of the 8 ms a redraw may take, and the ratio to one plain pass over the
//   same blocks in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/win/paths.hpp"
#include "load_files.hpp"
#include "plain_pass.hpp"

using namespace dovo::editor;

namespace {

constexpr double kRedrawGoalMs = 8;

struct TruckFile {
    TruckFile() {
        folder = std::filesystem::temp_directory_path() / ("dovo_bench_load_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "TRUCK.L01").string();
        dovo::test_support::LoadFileBuilder b = dovo::test_support::TruckBenchLoad();
        b.stamp_path = path;
        boxes = int64_t(b.boxes.size());
        bytes = b.Bytes();
        dovo::win::WriteFileAtomic(path, bytes);
    }
    ~TruckFile() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::string path;
    std::string bytes;
    int64_t boxes = 0;
};

TruckFile& File() {
    static TruckFile file;
    return file;
}

std::unique_ptr<CLoadModel> ReadTruck() { return ReadLoadFile(File().path, LoadReadSettings{}).model; }

void BM_PlainRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(dovo::win::ReadFileBytes(File().path));
    state.SetItemsProcessed(state.iterations() * File().boxes);
    state.SetBytesProcessed(state.iterations() * int64_t(File().bytes.size()));
}
BENCHMARK(BM_PlainRead);

void BM_ReadLoadFile(benchmark::State& state) {
    for (auto _ : state) {
        auto model = ReadLoadFile(File().path, LoadReadSettings{}).model;
        if (!model) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(model);
    }
    state.SetItemsProcessed(state.iterations() * File().boxes);
    state.SetBytesProcessed(state.iterations() * int64_t(File().bytes.size()));
}
BENCHMARK(BM_ReadLoadFile);

void BM_SaveLoadFile(benchmark::State& state) {
    auto model = ReadTruck();
    const std::string target = (File().folder / "COPY.L01").string();
    for (auto _ : state)
        if (!model || !SaveLoadFile(*model, target)) state.SkipWithError("save failed");
    state.SetItemsProcessed(state.iterations() * File().boxes);
    state.SetBytesProcessed(state.iterations() * int64_t(File().bytes.size()));
}
BENCHMARK(BM_SaveLoadFile);

void BM_Recompute(benchmark::State& state) {
    const int picture = int(state.range(0));
    auto model = ReadTruck();
    if (!model) {
        state.SkipWithError("read failed");
        return;
    }
    std::size_t blocks = 0;
    for (std::size_t i = 1; i < model->layers.size(); ++i) blocks += model->layers[i]->blocks.size();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) model->Recompute(picture, 1);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      double(state.iterations());
    state.SetLabel(picture == kPictureLayer ? "layer picture" : "3D picture");
    state.counters["blocks"] = double(blocks);
    state.counters["ms"] = ms;
    state.counters["of_8ms_redraw"] = ms / kRedrawGoalMs;
    state.counters["x_plain_pass"] = ms / bench::PlainPassMs(*model, 200);
    state.SetItemsProcessed(state.iterations() * File().boxes);
}
BENCHMARK(BM_Recompute)->Arg(kPictureLayer)->Arg(kPicture3D)->Unit(benchmark::kMillisecond);

}  // namespace
