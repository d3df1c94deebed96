// Reading and writing a 5,000-box truck load, against a plain read of the same file's bytes.
// Items are boxes; bytes are the file's bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/win/paths.hpp"
#include "load_files.hpp"

using namespace dovo::editor;

namespace {

constexpr int kBoxes = 5000;

struct TruckFile {
    TruckFile() {
        folder = std::filesystem::temp_directory_path() / ("dovo_bench_load_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "TRUCK.L01").string();
        dovo::test_support::LoadFileBuilder b;
        b.stamp_path = path;
        b.type_code = "LSC";
        b.type_digit = '4';
        b.Outer(2, 10000, 2000, 0, 2000);
        dovo::test_support::TypeSpec t;
        t.length = t.width = t.height = 200;
        b.types = {t};
        for (int i = 49; i >= 0; --i)
            for (int j = 9; j >= 0; --j)
                for (int k = 0; k < 10; ++k) b.boxes.push_back({1, 1, i * 20000, j * 20000, k * 20000});
        b.axle_count = 2;
        b.axle_positions = {7000, 1500};
        bytes = b.Bytes();
        dovo::win::WriteFileAtomic(path, bytes);
    }
    ~TruckFile() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::string path;
    std::string bytes;
};

TruckFile& File() {
    static TruckFile file;
    return file;
}

void BM_PlainRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(dovo::win::ReadFileBytes(File().path));
    state.SetItemsProcessed(state.iterations() * kBoxes);
    state.SetBytesProcessed(state.iterations() * int64_t(File().bytes.size()));
}
BENCHMARK(BM_PlainRead);

void BM_ReadLoadFile(benchmark::State& state) {
    for (auto _ : state) {
        LoadFileStatus status;
        auto model = ReadLoadFile(File().path, &status);
        if (!model) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(model);
    }
    state.SetItemsProcessed(state.iterations() * kBoxes);
    state.SetBytesProcessed(state.iterations() * int64_t(File().bytes.size()));
}
BENCHMARK(BM_ReadLoadFile);

void BM_SaveLoadFile(benchmark::State& state) {
    LoadFileStatus status;
    auto model = ReadLoadFile(File().path, &status);
    const std::string target = (File().folder / "COPY.L01").string();
    for (auto _ : state)
        if (!model || !SaveLoadFile(*model, target)) state.SkipWithError("save failed");
    state.SetItemsProcessed(state.iterations() * kBoxes);
    state.SetBytesProcessed(state.iterations() * int64_t(File().bytes.size()));
}
BENCHMARK(BM_SaveLoadFile);

}  // namespace
