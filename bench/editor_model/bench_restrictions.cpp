// The restriction check without a line sink, as the save commands run it before every save, on the truck benchmark
// load (2,720 boxes in 34 blocks; goal: at most 0.5 ms a check) and on the bundled sample CASES.L01 (300 cases on a
// Euro pallet): milliseconds per check, and the ratio to one plain pass over the same blocks in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/win/paths.hpp"
#include "load_files.hpp"
#include "plain_pass.hpp"
#include "samples.hpp"

using namespace dovo::editor;

namespace {

constexpr double kGoalMs = 0.5;

// Reads a load file written to a scratch folder (the truck) or the sample installation's CASES.L01 with its pallet.
std::unique_ptr<CLoadModel> ReadLoad(bool truck) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dovo_bench_checks_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string ini = (folder / "setup.ini").string();
    dovo::win::WriteFileAtomic(ini, "[Pallet]\r\nPath=" + dovo::test_support::SampleTutor().string() + "/\r\n");
    std::string path = (dovo::test_support::SampleInstall() / "Loads/CASES.L01").string();
    if (truck) {
        path = (folder / "TRUCK.L01").string();
        dovo::win::WriteFileAtomic(path, dovo::test_support::TruckBenchLoad().Bytes());
    }
    std::unique_ptr<CLoadModel> model;
    {
        ScopedProfileFile profile(ini);
        model = ReadLoadFile(path, LoadReadSettings::FromProfile(ProfileFile())).model;
    }
    std::filesystem::remove_all(folder);
    if (model) model->Recompute(kPictureLayer, 1);
    return model;
}

void BM_CheckRestrictions(benchmark::State& state) {
    const bool truck = state.range(0) == 1;
    auto model = ReadLoad(truck);
    if (!model) {
        state.SkipWithError("read failed");
        return;
    }
    std::size_t blocks = 0;
    for (std::size_t i = 1; i < model->layers.size(); ++i) blocks += model->layers[i]->blocks.size();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) model->CheckRestrictions(nullptr);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      double(state.iterations());
    state.SetLabel(truck ? "truck, 2720 boxes" : "CASES.L01, 300 boxes");
    state.counters["blocks"] = double(blocks);
    state.counters["ms"] = ms;
    state.counters["of_goal"] = ms / kGoalMs;
    state.counters["x_plain_pass"] = ms / bench::PlainPassMs(*model, 2000);
}
BENCHMARK(BM_CheckRestrictions)->Arg(1)->Arg(0);

}  // namespace
