// ParseSuiteCommandLine with "/DIF" on a temporary installation whose folders exist (the interchange file, the
// user table, the settings file), beside its yardstick in the same run: plain reads of the same three files.
// The program prints the time with its target (at most 10 ms) and the ratio to the yardstick.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "dovo/shared/command_line.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/ui/hooks.hpp"
#include "ratio_reporter.hpp"
#include "recording_host.hpp"

namespace {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Install {
    fs::path root;
    std::string home;
    std::string command;
    std::vector<std::string> files;
    Install() {
        std::string pattern = (fs::temp_directory_path() / "command-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        home = root.string() + "/";
        dovo::shared::SuiteFolders& f = dovo::shared::Shared().folders;
        f.ProgramFolder = home;
        f.TutorFolder = home + "Tutor/";
        f.MasterDbFolder = home + "MasterDB/";
        f.TempFolder = home + "temp/";
        f.ImagesFolder = home + "Images/";
        f.DisplayPalletFolders.shared = home + "MasterDB/DisplayPallet/shared/";
        files = {home + "Tutor/dvadmin.dul", home + "data/i.dif", home + "Tutor/dvodov.ini"};
        Write(files[0], "[NetworkAdmin]\r\nNumofUsers=1\r\n[User1]\r\nID=dov\r\nName=Dora\r\n");
        Write(files[1], "[General]\r\nField #1=6\r\nField #27=1\r\nField #18=Title\r\n[Export Size]\r\nField #7=1\r\n");
        Write(files[2], "[Other]\r\nCleanUp=0\r\n");
        command = "7\"dov\"/DIF\"" + files[1];
        // The first parse makes the folders and names the pack databases; with the databases there, the runs find
        // everything in place, as in a working installation.
        dovo::shared::ParseSuiteCommandLine(command);
        for (const std::string& database : dovo::shared::Shared().PackDatabases.paths) {
            Write(database, "database");
        }
        dovo::shared::ParseSuiteCommandLine(command);
    }
    ~Install() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Install& TheInstall() {
    static Install install;
    return install;
}

void BM_ParseSuiteCommandLineDif(benchmark::State& state) {
    const std::string command = TheInstall().command;
    for (auto _ : state) {
        dovo::shared::ParseSuiteCommandLine(command);
    }
}
BENCHMARK(BM_ParseSuiteCommandLineDif)->Unit(benchmark::kMillisecond);

void BM_ReadInputsPlain(benchmark::State& state) {
    const std::vector<std::string>& files = TheInstall().files;
    std::vector<char> buffer(4096);
    for (auto _ : state) {
        for (const std::string& path : files) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
            ::close(fd);
        }
    }
}
BENCHMARK(BM_ReadInputsPlain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    dovo::ui::RecordingHost host;
    dovo::ui::ScopedHost scope(host);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    dovo::shared::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTimeRatio("ParseSuiteCommandLine with /DIF", "BM_ParseSuiteCommandLineDif", "BM_ReadInputsPlain",
                            "plain reads", 0.010);
    benchmark::Shutdown();
    return 0;
}
