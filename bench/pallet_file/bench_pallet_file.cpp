// Reading pallet files: headers and whole board tables of 2,000 generated files in a scratch pallet folder.
// Reports files per second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dovo/pallet_file/pallet_file.hpp"
#include "pallet_files.hpp"

namespace fs = std::filesystem;
using namespace dovo::pallet_file;

namespace {

constexpr int kFiles = 2000;

// A block pallet of varying size: 4 rows, 3 + 9 + 3 + (5 to 9) boards.
std::string MakeFile(int i) {
    const int32_t length = 800 + (i % 9) * 50, width = 600 + (i % 7) * 50;
    BoardTableBuilder b;
    b.Row(kRowFlat, 22);
    for (int32_t y : {0, (width - 100) / 2, width - 100}) b.Board({length, 100, 22}, false, 0, y);
    b.Row(kRowFlat, 78);
    for (int32_t x : {0, (length - 145) / 2, length - 145})
        for (int32_t y : {0, (width - 100) / 2, width - 100}) b.Board({145, 100, 78}, false, x, y);
    b.Row(kRowFlat, 22);
    for (int32_t x : {0, (length - 145) / 2, length - 145}) b.Board({width, 145, 22}, true, x, 0);
    b.Row(kRowFlat, 22);
    const int deck = 5 + i % 5;
    for (int k = 0; k < deck; ++k) b.Board({length, 100, 22}, false, 0, k * (width - 100) / (deck - 1));
    PalletHeader h = dovo::test_support::PalletHeaderOf(
        i % 10 == 0 ? -kKindBase : kKindBase, "Generated pallet " + std::to_string(i), length, width, 144, 20 + i % 15);
    h.colour = 8894686;
    return EncodePalletFile(h, b.Build(length, width)).bytes;
}

struct Folder {
    Folder() {
        path = fs::temp_directory_path() / ("pallet_file_bench_" + std::to_string(::getpid()));
        fs::create_directories(path);
        for (int i = 0; i < kFiles; ++i) {
            names.push_back("P" + std::to_string(i) + ".pa4");
            WritePalletFileBytes((path / names.back()).string(), MakeFile(i));
        }
        folder = path.string() + "/";
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
    std::string folder;
    std::vector<std::string> names;
};

Folder& Files() {
    static Folder f;
    return f;
}

void BM_ReadHeaders(benchmark::State& state) {
    Folder& f = Files();
    for (auto _ : state) {
        for (const std::string& name : f.names) {
            PalletEntry e;
            e.Name = name;
            ReadPA4Header(e, f.folder);
            benchmark::DoNotOptimize(e.Length);
        }
    }
    state.counters["files_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFiles, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadHeaders)->Unit(benchmark::kMillisecond);

void BM_ReadBoardTables(benchmark::State& state) {
    Folder& f = Files();
    for (auto _ : state) {
        for (const std::string& name : f.names) {
            DecodeResult r = LoadPalletFile(f.folder + name);
            if (!r.ok()) state.SkipWithError(r.message.c_str());
            benchmark::DoNotOptimize(r.file.placed.data());
        }
    }
    state.counters["files_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFiles, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadBoardTables)->Unit(benchmark::kMillisecond);

void BM_DecodeInMemory(benchmark::State& state) {
    std::vector<std::string> files;
    for (int i = 0; i < kFiles; ++i) files.push_back(MakeFile(i));
    for (auto _ : state) {
        for (const std::string& bytes : files) {
            DecodeResult r = DecodePalletFile(bytes);
            benchmark::DoNotOptimize(r.file.placed.data());
        }
    }
    state.counters["files_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFiles, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeInMemory)->Unit(benchmark::kMillisecond);

}  // namespace
