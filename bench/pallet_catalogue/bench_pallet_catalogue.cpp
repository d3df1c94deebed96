// Building the pallet list from a folder of 2,000 pallet files (header read, quarantine test, size test per file).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "dovo/pallet/catalogue.hpp"
#include "dovo/pallet/module_state.hpp"

namespace {

constexpr int kFiles = 2000;

std::string HeaderFile(int kind, double length) {
    char text[160];
    std::snprintf(text, sizeof text, " %5d\r\n %-25s\r\n %5d%10.4f%10.4f%10.4f%10.4f\r\n", kind, "bench pallet", 0,
                  length, 800.0, 144.0, 25.0);
    return text;
}

void BM_GetPalletsOnly(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("dovo_catalogue_bench_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "P%05d.pa4", i);
        // Every tenth file is a truck, so both keep rules are exercised.
        std::ofstream(folder / name, std::ios::binary) << HeaderFile(i % 10 == 0 ? 6 : 2, 800 + i % 3000);
    }
    dovo::pallet::ResetModuleState();
    dovo::pallet::Module().PalletFolder = folder.string() + "/";
    for (auto _ : state) {
        dovo::pallet::BuildLists(dovo::pallet::Builder::GetPalletsOnly);
        benchmark::DoNotOptimize(dovo::pallet::Module().PalletList.data());
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.counters["files_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFiles, benchmark::Counter::kIsRate);
    dovo::pallet::ResetModuleState();
    fs::remove_all(folder);
}
BENCHMARK(BM_GetPalletsOnly)->Unit(benchmark::kMillisecond);

}  // namespace
