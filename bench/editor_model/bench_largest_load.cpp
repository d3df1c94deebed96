// The largest load a load file holds (fuzz/corpus/editor_load_file/LARGEST.L01: 32,767 boxes in one layer, none of
// which forms a block with another), read and then read and saved, each against a plain read (and write) of the same
// bytes in the same iteration. The counters give seconds per read ("seconds", goal: under one second in the dev
// preset) and the ratio to the plain read and write ("x_plain").
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/win/paths.hpp"

using namespace dovo::editor;

namespace {

constexpr double kGoalSeconds = 1;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Scratch {
    Scratch() {
        folder = std::filesystem::temp_directory_path() / ("dovo_bench_largest_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~Scratch() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

Scratch& Folder() {
    static Scratch scratch;
    return scratch;
}

void Report(benchmark::State& state, double seconds, double plain_seconds) {
    const double n = double(state.iterations());
    state.counters["seconds"] = seconds / n;
    state.counters["goal_seconds"] = kGoalSeconds;
    state.counters["x_plain"] = plain_seconds > 0 ? seconds / plain_seconds : 0;
    state.counters["boxes"] = kMaxBoxes;
}

void BM_ReadLargestLoad(benchmark::State& state) {
    double seconds = 0, plain_seconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(dovo::win::ReadFileBytes(DOVO_LARGEST_LOAD));
        plain_seconds += SecondsSince(start);
        start = Clock::now();
        auto model = ReadLoadFile(DOVO_LARGEST_LOAD, LoadReadSettings{}).model;
        const double read = SecondsSince(start);
        seconds += read;
        state.SetIterationTime(read);
        if (!model) state.SkipWithError("the largest load does not read");
    }
    Report(state, seconds, plain_seconds);
}
BENCHMARK(BM_ReadLargestLoad)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_ReadAndSaveLargestLoad(benchmark::State& state) {
    const std::string copy = (Folder().folder / "COPY.L01").string();
    double seconds = 0, plain_seconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const auto bytes = dovo::win::ReadFileBytes(DOVO_LARGEST_LOAD);
        if (!bytes || !dovo::win::WriteFileAtomic(copy, *bytes)) state.SkipWithError("plain copy failed");
        plain_seconds += SecondsSince(start);
        start = Clock::now();
        auto model = ReadLoadFile(DOVO_LARGEST_LOAD, LoadReadSettings{}).model;
        if (!model || !SaveLoadFile(*model, copy)) state.SkipWithError("the largest load does not read and save");
        const double read_and_save = SecondsSince(start);
        seconds += read_and_save;
        state.SetIterationTime(read_and_save);
    }
    Report(state, seconds, plain_seconds);
}
BENCHMARK(BM_ReadAndSaveLargestLoad)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
