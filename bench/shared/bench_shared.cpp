// The shared module at start and in use, each beside its yardstick in the same run:
// - a start of the sample installation (SetupInstallPaths, then OpenDictionary with the built language file)
//   against a plain read of the files a start needs (dvsetup.ini, dvsetup.duf, the language file's index);
// - GetDictText over every text of the built dictionary against a plain open, read and close of each text's
//   record.
// The program prints the start-up time and the texts per second with their targets (a start within 20 ms, at
// least 100,000 texts a second) and the ratio of each to its yardstick.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "dovo/lang/language_file.hpp"
#include "dovo/shared/helpers.hpp"
#include "dovo/shared/install.hpp"
#include "dovo/shared/module.hpp"
#include "installation.hpp"
#include "ratio_reporter.hpp"

namespace {

namespace fs = std::filesystem;
using dovo::shared::bench::Install;
using dovo::shared::bench::Installation;
using dovo::shared::bench::ReadWhole;

void BM_SampleStart(benchmark::State& state) {
    Install(DOVO_COMPILED_LANG_FILE);
    for (auto _ : state) {
        Installation::Start();
        benchmark::DoNotOptimize(dovo::shared::Shared().dictionary.LanguageNumber);
    }
}
BENCHMARK(BM_SampleStart)->Unit(benchmark::kMillisecond);

void BM_ReadStartFilesPlain(benchmark::State& state) {
    const fs::path home = Install(DOVO_COMPILED_LANG_FILE).home;
    for (auto _ : state) {
        std::string settings = ReadWhole(home / "dvsetup.ini");
        std::string duf = ReadWhole(home / "dvsetup.duf");
        char index[dovo::lang::kIndexBytes];
        const int fd = ::open((home / "Tutor" / "DVLANG1.LAN").c_str(), O_RDONLY);
        benchmark::DoNotOptimize(::read(fd, index, sizeof index));
        ::close(fd);
        benchmark::DoNotOptimize(settings);
        benchmark::DoNotOptimize(duf);
    }
}
BENCHMARK(BM_ReadStartFilesPlain)->Unit(benchmark::kMillisecond);

void BM_GetDictText(benchmark::State& state) {
    const auto& ids = Install(DOVO_COMPILED_LANG_FILE).ids;
    for (auto _ : state) {
        for (const int16_t id : ids) {
            benchmark::DoNotOptimize(dovo::shared::GetDictText(id));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ids.size()));
}
BENCHMARK(BM_GetDictText);

// Each text as a plain reader would take it: open the file, read the record's bytes, close.
void BM_ReadTextPlain(benchmark::State& state) {
    const auto& ids = Install(DOVO_COMPILED_LANG_FILE).ids;
    dovo::lang::LanguageFile file;
    const std::string path = (Install().home / "Tutor" / "DVLANG1.LAN").string();
    file.Open(path);
    std::vector<std::pair<uint32_t, uint32_t>> records;
    for (const int16_t id : ids) {
        records.emplace_back(file.IndexEntry(id + 1), file.IndexEntry(id + 2));
    }
    char buffer[4096];
    for (auto _ : state) {
        for (const auto& [begin, end] : records) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            benchmark::DoNotOptimize(::pread(fd, buffer, std::min<std::size_t>(end - begin, sizeof buffer), begin));
            ::close(fd);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ids.size()));
}
BENCHMARK(BM_ReadTextPlain);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    dovo::shared::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTimeRatio("start-up of the sample", "BM_SampleStart", "BM_ReadStartFilesPlain",
                            "a plain read of its files", 0.020);
    const double texts = reporter.ItemsPerSecond("BM_GetDictText");
    const double plain_texts = reporter.ItemsPerSecond("BM_ReadTextPlain");
    if (texts > 0 && plain_texts > 0) {
        std::printf("GetDictText: %.0f texts a second (target >= 500000, %s), %.2f of a plain record read's rate\n",
                    texts, texts >= 500000 ? "met" : "MISSED", texts / plain_texts);
    }
    benchmark::Shutdown();
    return 0;
}
