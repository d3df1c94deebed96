// The session files of the tutor folder, each beside its yardstick in the same run:
// - FindOpenFile of the last of 1,000 entries of cwpp.dul against a plain open, read and close of the whole file;
// - LoginUser, then EndSession (a new conwpp.dul, connect.dul and the user's settings file written) against plain
//   writes of the same number of bytes into three files.
// The program prints each time with its target (at most 5 ms and 2 ms) and the ratio to its yardstick.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "dovo/shared/module.hpp"
#include "dovo/shared/users.hpp"
#include "dovo/ui/hooks.hpp"
#include "ratio_reporter.hpp"
#include "recording_host.hpp"

namespace {

namespace fs = std::filesystem;

struct Tutor {
    fs::path root;
    std::string folder;
    std::string last_path;
    Tutor() {
        std::string pattern = (fs::temp_directory_path() / "sessions-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        folder = root.string() + "/";
        dovo::shared::SharedModule& m = dovo::shared::Shared();
        m.folders.TutorFolder = folder;
        m.folders.TempFolder = folder;
        m.user.UserCode = "abc";
        m.user.UserName = "Bench";
        m.user.UserSettingsFile = folder + "dvoabc.ini";
        for (int i = 0; i < 1000; ++i) {
            last_path = "/loads/load number " + std::to_string(i) + ".dlf";
            dovo::shared::AddOpenFile(last_path);
        }
    }
    ~Tutor() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Tutor& TheTutor() {
    static Tutor tutor;
    return tutor;
}

void BM_FindOpenFile1000(benchmark::State& state) {
    const Tutor& tutor = TheTutor();
    std::string who;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dovo::shared::FindOpenFile(tutor.last_path, who));
    }
}
BENCHMARK(BM_FindOpenFile1000)->Unit(benchmark::kMillisecond);

void BM_ReadOpenFilesPlain(benchmark::State& state) {
    const std::string path = TheTutor().folder + "cwpp.dul";
    std::vector<char> buffer(1001 * dovo::shared::kOpenFileRecordLength);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
        ::close(fd);
    }
}
BENCHMARK(BM_ReadOpenFilesPlain)->Unit(benchmark::kMillisecond);

void BM_LoginThenEndSession(benchmark::State& state) {
    const std::string folder = TheTutor().folder;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(folder + "conwpp.dul");
        fs::remove(folder + "connect.dul");
        state.ResumeTiming();
        benchmark::DoNotOptimize(dovo::shared::LoginUser());
        dovo::shared::EndSession();
    }
}
BENCHMARK(BM_LoginThenEndSession)->Unit(benchmark::kMillisecond);

// The same bytes written plainly: 100 records of 91, 101 records of 91, and a small settings file.
void BM_WriteSessionBytesPlain(benchmark::State& state) {
    const std::string folder = TheTutor().folder;
    const std::string first(100 * dovo::shared::kConnectedUserRecordLength, ' ');
    const std::string second(101 * dovo::shared::kConnectedUserRecordLength, ' ');
    const std::string settings = "[Other]\r\ncleanup=0\r\n";
    for (auto _ : state) {
        for (const auto& [name, bytes] :
             {std::pair{"plain1", &first}, std::pair{"plain2", &second}, std::pair{"plain3", &settings}}) {
            const int fd = ::open((folder + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            benchmark::DoNotOptimize(::write(fd, bytes->data(), bytes->size()));
            ::close(fd);
        }
    }
}
BENCHMARK(BM_WriteSessionBytesPlain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    dovo::ui::RecordingHost host;  // the login question is never asked: each login starts with no conwpp.dul
    dovo::ui::ScopedHost scope(host);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    dovo::shared::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTimeRatio("FindOpenFile among 1,000 entries", "BM_FindOpenFile1000", "BM_ReadOpenFilesPlain",
                            "a plain read of the file", 0.005);
    reporter.PrintTimeRatio("LoginUser then EndSession", "BM_LoginThenEndSession", "BM_WriteSessionBytesPlain",
                            "plain writes of the same bytes", 0.002);
    benchmark::Shutdown();
    return 0;
}
