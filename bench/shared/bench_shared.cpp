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
#include "ratio_reporter.hpp"
#include "samples.hpp"

namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One copy of the sample installation for the whole program, with the environment pointing into it and one
// start made already (the first start writes the folders and keys it repairs; the measured ones find them).
struct Installation {
    fs::path root;
    fs::path home;
    std::vector<int16_t> ids;  // every id the built dictionary holds
    Installation() {
        std::string pattern = (fs::temp_directory_path() / "shared-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        home = root / "install";
        fs::copy(dovo::test_support::SampleInstall(), home, fs::copy_options::recursive);
        std::string settings = ReadWhole(home / "dvsetup.ini");
        for (auto at = settings.find("@INSTALL@"); at != std::string::npos; at = settings.find("@INSTALL@")) {
            settings.replace(at, 9, home.string());
        }
        std::ofstream(home / "dvsetup.ini", std::ios::binary) << settings;
        fs::copy_file(DOVO_COMPILED_LANG_FILE, home / "Tutor" / "DVLANG1.LAN");
        fs::create_directories(root / "windows");
        setenv("DOVO_HOME", home.string().c_str(), 1);
        setenv("DOVO_WINDIR", (root / "windows").string().c_str(), 1);
        setenv("DOVO_REGISTRY", (root / "windows" / "registry.ini").string().c_str(), 1);
        Start();
        dovo::lang::LanguageFile file;
        file.Open((home / "Tutor" / "DVLANG1.LAN").string());
        for (int id = 0; id < dovo::lang::kTextCount; ++id) {
            if (file.Find(id).status == dovo::lang::LookupStatus::Found) {
                ids.push_back(static_cast<int16_t>(id));
            }
        }
    }
    ~Installation() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static void Start() {
        dovo::shared::ResetSharedModule();
        dovo::shared::SetupInstallPaths();
        dovo::shared::OpenDictionary();
    }
};

Installation& Install() {
    static Installation install;
    return install;
}

void BM_SampleStart(benchmark::State& state) {
    Install();
    for (auto _ : state) {
        Installation::Start();
        benchmark::DoNotOptimize(dovo::shared::Shared().dictionary.LanguageNumber);
    }
}
BENCHMARK(BM_SampleStart)->Unit(benchmark::kMillisecond);

void BM_ReadStartFilesPlain(benchmark::State& state) {
    const fs::path home = Install().home;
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
    const auto& ids = Install().ids;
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
    const auto& ids = Install().ids;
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
        std::printf("GetDictText: %.0f texts a second (target >= 100000, %s), %.2f of a plain record read's rate\n",
                    texts, texts >= 100000 ? "met" : "MISSED", texts / plain_texts);
    }
    benchmark::Shutdown();
    return 0;
}
