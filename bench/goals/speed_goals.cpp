// The speed goals of the exporters and the load file, each measure beside its yardstick in this one run, then a
// table of the ratios with their goals:
// - the pallet catalogue of 2,000 pallet files (the whole skidbook process) against cat of the same files;
// - one picture (build, draw, encode, write) against encoding and writing a blank JPEG of the same size;
// - CPU per picture of a whole picture run into a fresh output folder of 500, 2,000 and 8,000 pictures (flat is the
//   goal: the cost of one picture must not grow with the folder);
// - reading a 5,000-box load file against a plain read of its bytes, and reading and saving it against a plain read
//   and an atomic write of the same bytes (the write protection is the same on both sides);
// - skidbook on an empty tutor folder against an offscreen QApplication made and ended (CPU: the start and exit).
// Processes are timed with wait4, so their CPU includes every thread of the child.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <benchmark/benchmark.h>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/exportkit/kit.hpp"
#include "dovo/gk/gk.hpp"
#include "dovo/pallet/module_state.hpp"
#include "dovo/skidbook/browse.hpp"
#include "dovo/skidbook/browser_form.hpp"
#include "dovo/win/paths.hpp"
#include "load_files.hpp"
#include "pallet_files.hpp"
#include "samples.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kCatalogueFiles = 2000;
constexpr int kPictureRuns[] = {500, 2000, 8000};
constexpr int kLoadBoxes = 5000;

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string GeneratedPallet(int i) {
    const bool inch = i % 3 == 0;
    return dovo::test_support::PalletFileBytes(
        static_cast<int16_t>(i % 5 == 0 ? 5 : 2), "Generated pallet " + std::to_string(i), inch ? 1 : 0,
        inch ? 40 + i % 9 : 1000 + i % 300, inch ? 48 : 800 + i % 200, inch ? 5.5 : 144, 20 + i % 10);
}

// One scratch tree for the whole program: an installation with 2,000 pallet files, one with an empty tutor folder,
// a tutor of 8,000 pallet files for the picture runs, and a 5,000-box load file.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "dovo-speed-goals-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        for (const char* install : {"full", "empty"}) {
            const fs::path home = root_ / install;
            WriteFile(home / "dvsetup.ini", "[Paths]\r\nTutor=" + (home / "Tutor").string() + "/\r\n");
            fs::create_directories(home / "Tutor");
        }
        for (int i = 0; i < kCatalogueFiles; ++i) {
            const fs::path file = root_ / "full" / "Tutor" / ("P" + std::to_string(10000 + i) + ".pa4");
            WriteFile(file, GeneratedPallet(i));
            catalogue_files_.push_back(file.string());
        }
        for (int i = 0; i < kPictureRuns[2]; ++i) {
            WriteFile(root_ / "pictures" / ("Q" + std::to_string(10000 + i) + ".pa4"), GeneratedPallet(i));
        }
        fs::create_directories(root_ / "windows");
        fs::create_directories(root_ / "out");
        fs::create_directories(root_ / "runtime");
        fs::permissions(root_ / "runtime", fs::perms::owner_all);
        MakeLoadFile();
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& Root() const { return root_; }
    const std::vector<std::string>& CatalogueFiles() const { return catalogue_files_; }
    const std::string& LoadPath() const { return load_path_; }
    std::size_t LoadBytes() const { return load_bytes_; }

private:
    void MakeLoadFile() {
        load_path_ = (root_ / "load" / "TRUCK.L01").string();
        fs::create_directories(root_ / "load");
        dovo::test_support::LoadFileBuilder b;
        b.stamp_path = load_path_;
        b.type_code = "LSC";
        b.type_digit = '4';
        b.Outer(2, 10000, 2000, 0, 2000);
        dovo::test_support::TypeSpec t;
        t.length = t.width = t.height = 200;
        b.types = {t};
        for (int i = 49; i >= 0; --i) {
            for (int j = 9; j >= 0; --j) {
                for (int k = 0; k < 10; ++k) {
                    b.boxes.push_back({1, 1, i * 20000, j * 20000, k * 20000});
                }
            }
        }
        b.axle_count = 2;
        b.axle_positions = {7000, 1500};
        const std::string bytes = b.Bytes();
        load_bytes_ = bytes.size();
        WriteFile(load_path_, bytes);
    }

    fs::path root_;
    std::vector<std::string> catalogue_files_;
    std::string load_path_;
    std::size_t load_bytes_ = 0;
};

Scratch& Tree() {
    static Scratch scratch;
    return scratch;
}

QApplication& App() {
    static int argc = 1;
    static char name[] = "speed_goals";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// ---- Processes ----------------------------------------------------------------------------------------------------

struct ProcessTimes {
    double wall = 0;  // seconds
    double cpu = 0;   // user + system seconds of the child
    int status = -1;
};

ProcessTimes RunProcess(const std::vector<std::string>& args, const std::string& home) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        setenv("DOVO_HOME", home.c_str(), 1);
        setenv("DOVO_WINDIR", (Tree().Root() / "windows").c_str(), 1);
        setenv("DOVO_REGISTRY", (Tree().Root() / "windows" / "registry.ini").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_RUNTIME_DIR", (Tree().Root() / "runtime").c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ProcessTimes t;
    struct rusage usage {};
    int status = 0;
    wait4(pid, &status, 0, &usage);
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    t.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return t;
}

void ExchangeFile() { WriteFile(Tree().Root() / "windows" / "dvExt.ini", "[general]\r\nActiveConnection=1\r\n"); }

void TimeProcess(benchmark::State& state, const std::vector<std::string>& args, const std::string& home,
                 const std::function<bool(int)>& ok) {
    double cpu = 0;
    for (auto _ : state) {
        const ProcessTimes t = RunProcess(args, home);
        if (!ok(t.status)) {
            state.SkipWithError(("the process ended with " + std::to_string(t.status)).c_str());
            break;
        }
        state.SetIterationTime(t.wall);
        cpu += t.cpu;
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void BM_CatalogueSkidbook(benchmark::State& state) {
    ExchangeFile();
    const std::string out = (Tree().Root() / "out" / "catalogue.xml").string();
    TimeProcess(state, {DOVO_SKIDBOOK, "", "/EXPORTFILE=" + out}, (Tree().Root() / "full").string(),
                [](int status) { return status == 0; });
}
BENCHMARK(BM_CatalogueSkidbook)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CatalogueCat(benchmark::State& state) {
    std::vector<std::string> args{"/bin/cat"};
    args.insert(args.end(), Tree().CatalogueFiles().begin(), Tree().CatalogueFiles().end());
    TimeProcess(state, args, (Tree().Root() / "full").string(), [](int status) { return status == 0; });
}
BENCHMARK(BM_CatalogueCat)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EmptyTutorSkidbook(benchmark::State& state) {
    ExchangeFile();
    const std::string out = (Tree().Root() / "out" / "empty.xml").string();
    // The run ends with "No .pa4 files found": a failed export (status 1), which is what an empty tutor gives.
    TimeProcess(state, {DOVO_SKIDBOOK, "", "/EXPORTFILE=" + out}, (Tree().Root() / "empty").string(),
                [](int status) { return status == 1; });
}
BENCHMARK(BM_EmptyTutorSkidbook)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareQApplication(benchmark::State& state) {
    TimeProcess(state, {DOVO_BARE_QAPPLICATION}, (Tree().Root() / "empty").string(),
                [](int status) { return status == 0; });
}
BENCHMARK(BM_BareQApplication)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Pictures (in this process) -----------------------------------------------------------------------------------

// The exporter's state for a picture run over the first `count` pallet files of a folder, writing into `out`.
class PictureRun {
public:
    PictureRun(const std::string& tutor, int count, const fs::path& out) : exporter_(kit_) {
        App();
        kit_.ExportFile = (out / "catalogue.xml").string();
        exporter_.ExchangeFile = (Tree().Root() / "no-exchange.ini").string();  // none: the default size
        auto& m = dovo::pallet::Module();
        m.PalletFolder = tutor;
        m.ModuleScale = 1.0;
        m.KernelFile = dovo::gk::GkNewFile();
        m.KernelLoad = dovo::gk::GkFileNewLoad(m.KernelFile);
        dovo::skidbook::ScanPalletFiles(exporter_);
        if (count > 0 && count < m.PalletCount) {
            m.PalletList.resize(static_cast<std::size_t>(count));
            m.PalletCount = static_cast<int16_t>(count);
        }
    }
    ~PictureRun() {
        dovo::gk::GkDeleteFile(dovo::pallet::Module().KernelFile);
        dovo::pallet::ResetModuleState();
    }
    bool Ok() const { return !kit_.ErrorFlag; }
    int Count() const { return dovo::pallet::Module().PalletCount; }
    // The pictures as a run makes them: one sync batch, closed by the catalogue.
    void Draw() {
        const dovo::win::ScopedSyncBatch one_sync;
        dovo::skidbook::frmPalletBrowse form(exporter_);
        form.Form_Load();
        dovo::skidbook::ExportPalletsXMLWithJPEG(exporter_, kit_.ExportFile);
    }

private:
    dovo::exportkit::ExportKit kit_{"skidbook.log"};
    dovo::skidbook::Exporter exporter_;
};

void BM_OnePicture(benchmark::State& state) {
    const fs::path out = Tree().Root() / "out" / "sample";
    PictureRun run(dovo::test_support::SampleTutor().string() + "/", 0, out);
    if (!run.Ok()) {
        state.SkipWithError("no sample pallets");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(out);
        fs::create_directories(out);
        state.ResumeTiming();
        run.Draw();
    }
    state.SetItemsProcessed(state.iterations() * run.Count());
    state.counters["pictures"] = run.Count();
}
BENCHMARK(BM_OnePicture)->Unit(benchmark::kMillisecond);

// The yardstick: a white picture of the default size (394 x 394) in the format the JPEG writer takes, encoded with
// the pictures' quality and written as a new file with a plain write.
void BM_BlankJpeg(benchmark::State& state) {
    App();
    const std::string path = (Tree().Root() / "out" / "blank.jpg").string();
    for (auto _ : state) {
        QImage image(394, 394, QImage::Format_RGB888);
        image.fill(Qt::white);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(90);
        writer.write(image);
        ::unlink(path.c_str());
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), f);
        std::fclose(f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BlankJpeg)->Unit(benchmark::kMillisecond);

void BM_PicturesFreshFolder(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const fs::path out = Tree().Root() / "out" / ("fresh" + std::to_string(count));
    PictureRun run((Tree().Root() / "pictures").string() + "/", count, out);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(out);
        fs::create_directories(out);
        state.ResumeTiming();
        run.Draw();
    }
    state.SetItemsProcessed(state.iterations() * run.Count());
}
BENCHMARK(BM_PicturesFreshFolder)
    ->Arg(kPictureRuns[0])
    ->Arg(kPictureRuns[1])
    ->Arg(kPictureRuns[2])
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- Load file ----------------------------------------------------------------------------------------------------

void BM_LoadPlainRead(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(dovo::win::ReadFileBytes(Tree().LoadPath()));
    }
}
BENCHMARK(BM_LoadPlainRead)->Unit(benchmark::kMicrosecond);

void BM_LoadRead(benchmark::State& state) {
    for (auto _ : state) {
        dovo::editor::LoadFileStatus status;
        auto model = dovo::editor::ReadLoadFile(Tree().LoadPath(), &status);
        if (!model) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(model);
    }
}
BENCHMARK(BM_LoadRead)->Unit(benchmark::kMicrosecond);

void BM_LoadPlainReadWrite(benchmark::State& state) {
    const std::string copy = (Tree().Root() / "load" / "PLAIN.L01").string();
    for (auto _ : state) {
        const auto bytes = dovo::win::ReadFileBytes(Tree().LoadPath());
        if (!bytes || !dovo::win::WriteFileAtomic(copy, *bytes)) {
            state.SkipWithError("plain copy failed");
            break;
        }
    }
}
BENCHMARK(BM_LoadPlainReadWrite)->Unit(benchmark::kMicrosecond);

void BM_LoadReadSave(benchmark::State& state) {
    const std::string copy = (Tree().Root() / "load" / "COPY.L01").string();
    for (auto _ : state) {
        dovo::editor::LoadFileStatus status;
        auto model = dovo::editor::ReadLoadFile(Tree().LoadPath(), &status);
        if (!model || !dovo::editor::SaveLoadFile(*model, copy)) {
            state.SkipWithError("read and save failed");
            break;
        }
    }
}
BENCHMARK(BM_LoadReadSave)->Unit(benchmark::kMicrosecond);

// ---- The table ----------------------------------------------------------------------------------------------------

// Seconds per iteration (real and CPU) and counters of each benchmark, the median when repetitions are asked for.
struct Measure {
    double real = 0;
    double cpu = 0;
    std::map<std::string, double> counters;
};

class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) {
                continue;
            }
            const std::string name = run.run_name.str();
            if (!median && medians_.count(name)) {
                continue;
            }
            const double scale = benchmark::GetTimeUnitMultiplier(run.time_unit);
            Measure m;
            m.real = run.GetAdjustedRealTime() / scale;
            m.cpu = run.GetAdjustedCPUTime() / scale;
            for (const auto& [key, counter] : run.counters) {
                m.counters[key] = counter.value;
            }
            measures_[name] = m;
            if (median) {
                medians_[name] = true;
            }
        }
    }
    // A benchmark timed by hand carries "/manual_time" after its name.
    const Measure* Find(const std::string& name) const {
        auto it = measures_.find(name);
        if (it == measures_.end()) {
            it = measures_.find(name + "/manual_time");
        }
        return it == measures_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Measure> measures_;
    std::map<std::string, bool> medians_;
};

std::string Fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

void PrintTable(const Collector& c) {
    struct Row {
        std::string measure;
        std::string now;
        std::string goal;
        bool met;
    };
    std::vector<Row> rows;
    auto ratio_row = [&](const std::string& label, const char* a, const char* b, double goal, bool cpu_counter) {
        const Measure* x = c.Find(a);
        const Measure* y = c.Find(b);
        if (!x || !y) {
            rows.push_back({label, "not measured", "<= " + Fixed(goal, 2), false});
            return;
        }
        const double wall = x->real / y->real;
        std::string now = Fixed(wall, 2);
        bool met = wall <= goal;
        if (cpu_counter) {
            const double cpu = x->counters.at("cpu_s") / y->counters.at("cpu_s");
            now += " (CPU " + Fixed(cpu, 2) + ")";
        }
        rows.push_back({label, now, "<= " + Fixed(goal, 2), met});
    };
    ratio_row("skidbook catalogue of 2,000 pallet files vs cat of the same files (wall)", "BM_CatalogueSkidbook",
              "BM_CatalogueCat", 1.5, true);

    // One picture: the sample run's time divided by its pictures, against one blank JPEG.
    if (const Measure* x = c.Find("BM_OnePicture"); x && c.Find("BM_BlankJpeg")) {
        const double per_picture = x->real / x->counters.at("pictures");
        const double ratio = per_picture / c.Find("BM_BlankJpeg")->real;
        const double cpu = x->cpu / x->counters.at("pictures") / c.Find("BM_BlankJpeg")->cpu;
        rows.push_back({"one picture (build, draw, encode, write) vs a blank JPEG encoded and written",
                        Fixed(ratio, 2) + " (CPU " + Fixed(cpu, 2) + "; " + Fixed(per_picture * 1e3, 2) + " ms)",
                        "<= 1.50", ratio <= 1.5});
    }

    {
        std::string now;
        double first = 0;
        double last = 0;
        bool all = true;
        for (int n : kPictureRuns) {
            const Measure* m = c.Find("BM_PicturesFreshFolder/" + std::to_string(n) + "/iterations:1");
            if (!m) {
                all = false;
                continue;
            }
            const double per = m->cpu / n * 1e3;
            now += (now.empty() ? "" : " / ") + Fixed(per, 2);
            if (first == 0) {
                first = per;
            }
            last = per;
        }
        const double growth = first > 0 ? last / first : 0;
        rows.push_back({"CPU per picture into a fresh folder at 500 / 2,000 / 8,000 pictures (ms)",
                        now + " (8,000 vs 500: " + Fixed(growth, 2) + ")", "flat (<= 1.15)", all && growth <= 1.15});
    }
    ratio_row("load file read vs a plain read of its bytes (5,000 boxes)", "BM_LoadRead", "BM_LoadPlainRead", 2.0,
              false);
    ratio_row("load file read + save vs plain read + atomic write", "BM_LoadReadSave", "BM_LoadPlainReadWrite", 2.0,
              false);
    {
        const Measure* x = c.Find("BM_EmptyTutorSkidbook");
        const Measure* y = c.Find("BM_BareQApplication");
        if (x && y) {
            const double cpu = x->counters.at("cpu_s") / y->counters.at("cpu_s");
            rows.push_back({"skidbook on an empty tutor folder vs a bare offscreen QApplication (CPU)",
                            Fixed(cpu, 2) + " (wall " + Fixed(x->real / y->real, 2) + ")", "<= 1.10", cpu <= 1.1});
        }
    }

    std::printf("\n%-88s %-36s %-16s %s\n", "measure", "now", "goal", "met");
    for (const Row& r : rows) {
        std::printf("%-88s %-36s %-16s %s\n", r.measure.c_str(), r.now.c_str(), r.goal.c_str(), r.met ? "yes" : "NO");
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    Tree();
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        setenv("XDG_RUNTIME_DIR", (Tree().Root() / "runtime").c_str(), 1);
    }
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    PrintTable(collector);
    benchmark::Shutdown();
    return 0;
}
