// The catalogue export against the cost of reading its input: 2,000 generated pallet files in a scratch tutor
// folder. BM_ExportCatalogue scans them (header of each file) and writes the catalogue; BM_ReadPalletFiles only reads
// every file whole. Both report files per second, so their ratio shows how close the export is to the cost of
// reading its input.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "dovo/exportkit/kit.hpp"
#include "dovo/pallet/module_state.hpp"
#include "dovo/skidbook/browse.hpp"
#include "dovo/win/paths.hpp"
#include "pallet_files.hpp"

namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 2000;

class Tutor {
public:
    Tutor() {
        std::string pattern = (fs::temp_directory_path() / "skidbook-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        fs::create_directories(root_ / "Tutor");
        for (int i = 0; i < kFiles; ++i) {
            const bool inch = i % 3 == 0;
            const std::string bytes = dovo::test_support::PalletFileBytes(
                static_cast<int16_t>(i % 5 == 0 ? 5 : 2), "Generated pallet " + std::to_string(i), inch ? 1 : 0,
                inch ? 40 + i % 9 : 1000 + i % 300, inch ? 48 : 800 + i % 200, inch ? 5.5 : 144, 20 + i % 10);
            std::FILE* f = std::fopen((root_ / "Tutor" / ("P" + std::to_string(10000 + i) + ".pa4")).c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    ~Tutor() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string Folder() const { return (root_ / "Tutor").string() + "/"; }
    std::string Export() const { return (root_ / "catalogue.xml").string(); }

private:
    fs::path root_;
};

const Tutor& Files() {
    static const Tutor tutor;
    return tutor;
}

void BM_ExportCatalogue(benchmark::State& state) {
    const Tutor& tutor = Files();
    for (auto _ : state) {
        dovo::exportkit::ExportKit kit("skidbook.log");
        dovo::skidbook::Exporter exporter(kit);
        dovo::pallet::Module().PalletFolder = tutor.Folder();
        dovo::skidbook::ScanPalletFiles(exporter);
        if (kit.ErrorFlag || !dovo::skidbook::ExportPalletsXML(exporter, tutor.Export())) {
            state.SkipWithError("export failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ExportCatalogue)->Unit(benchmark::kMillisecond);

void BM_ReadPalletFiles(benchmark::State& state) {
    const Tutor& tutor = Files();
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const std::string& name : dovo::win::ListFiles(tutor.Folder(), "pa4")) {
            bytes += dovo::win::ReadFileBytes(tutor.Folder() + name).value_or(std::string()).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ReadPalletFiles)->Unit(benchmark::kMillisecond);

}  // namespace
