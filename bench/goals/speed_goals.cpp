// The speed goals, each measure beside its yardstick in this one run, then a table of the ratios with their goals:
// - the pallet catalogue of 2,000 pallet files (the whole skidbook process) against a plain read loop over the same
//   files (read_loop: open, read, close, nothing else);
// - one picture (build, draw, encode, write) against encoding and writing a blank JPEG of the same size;
// - CPU per picture of a whole picture run into a fresh output folder of 500, 2,000 and 8,000 pictures (flat is the
//   goal: the cost of one picture must not grow with the folder);
// - reading a 5,000-box load file against a plain read of its bytes, and reading and saving it against a plain read
//   and an atomic write of the same bytes (the write protection is the same on both sides);
// - reading and saving the largest load a load file holds (32,767 boxes), against its time goal;
// - skidbook on an empty tutor folder against an offscreen QApplication made and ended (CPU: the start and exit);
// - GetDictText over every text of the built dictionary, against its rate goal and a plain read of each record;
// - the report viewer's first visit of each page of REPORT50.DLF (its pictures drawn for the first time), against
//   its time goal and a page visited again.
// Every measure runs several times, the runs of all measures interleaved, and the table gives the median with the
// spread (the largest (max - min) / median of the two measures of a row). Processes are timed with wait4, so their
// CPU includes every thread of the child; the programs started are those of the build this program lies in.
// Instruction counts, where the machine is too busy for wall times: valgrind --tool=callgrind with
// --toggle-collect on the function a benchmark calls per item (see PictureRun::Draw and BlankJpeg).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <benchmark/benchmark.h>

#include "../shared/installation.hpp"
#include "../viewer/review_fixture.hpp"
#include "dovo/editor_model/load_file.hpp"
#include "dovo/exportkit/kit.hpp"
#include "dovo/gk/gk.hpp"
#include "dovo/pallet/module_state.hpp"
#include "dovo/shared/helpers.hpp"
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
// Runs of each measure: the table takes their median.
constexpr int kRepetitions = 7;
// The goals of the table.
constexpr double kCatalogueGoal = 3.0;  // CPU, against the plain read loop
constexpr double kPictureGoal = 1.8;    // wall, against the blank JPEG
constexpr double kLoadReadGoal = 20.0;  // against a plain read of the bytes
constexpr double kLoadSaveGoal = 2.0;   // against a plain read and an atomic write
constexpr double kLargestGoal = 0.25;   // seconds for the 32,767-box load read and saved
constexpr double kStartGoal = 1.10;     // CPU, against a bare QApplication
constexpr double kTextsGoal = 500000;   // texts a second
constexpr double kFirstVisitGoal = 10;  // ms a page

// The folder of the build this program lies in (bench/goals/speed_goals below it): the programs it starts and the
// files it reads are that build's, so a copy of a build measures itself.
fs::path BuildFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(DOVO_BUILD_FOLDER) : self.parent_path().parent_path().parent_path();
}

// A file of the build (given as its path when this program was built), in the build this program lies in.
std::string InBuild(const std::string& built_path) {
    const std::string built_folder = DOVO_BUILD_FOLDER;
    if (built_path.compare(0, built_folder.size(), built_folder) != 0) {
        return built_path;
    }
    return BuildFolder().string() + built_path.substr(built_folder.size());
}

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

// Several runs of a measure, with their median, least and greatest figures for the table.
void Repeated(benchmark::internal::Benchmark* b) {
    b->Repetitions(kRepetitions)
        ->DisplayAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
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
    TimeProcess(state, {InBuild(DOVO_SKIDBOOK), "", "/EXPORTFILE=" + out}, (Tree().Root() / "full").string(),
                [](int status) { return status == 0; });
}
BENCHMARK(BM_CatalogueSkidbook)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond)->Apply(Repeated);

// The yardstick: a plain read loop over the same files (cat maps a fresh buffer for every file on some machines,
// which is no floor).
void BM_CatalogueReadLoop(benchmark::State& state) {
    std::vector<std::string> args{InBuild(DOVO_READ_LOOP)};
    args.insert(args.end(), Tree().CatalogueFiles().begin(), Tree().CatalogueFiles().end());
    TimeProcess(state, args, (Tree().Root() / "full").string(), [](int status) { return status == 0; });
}
BENCHMARK(BM_CatalogueReadLoop)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond)->Apply(Repeated);

void BM_EmptyTutorSkidbook(benchmark::State& state) {
    ExchangeFile();
    const std::string out = (Tree().Root() / "out" / "empty.xml").string();
    // The run ends with "No .pa4 files found": a failed export (status 1), which is what an empty tutor gives.
    TimeProcess(state, {InBuild(DOVO_SKIDBOOK), "", "/EXPORTFILE=" + out}, (Tree().Root() / "empty").string(),
                [](int status) { return status == 1; });
}
BENCHMARK(BM_EmptyTutorSkidbook)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond)->Apply(Repeated);

void BM_BareQApplication(benchmark::State& state) {
    TimeProcess(state, {InBuild(DOVO_BARE_QAPPLICATION)}, (Tree().Root() / "empty").string(),
                [](int status) { return status == 0; });
}
BENCHMARK(BM_BareQApplication)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond)->Apply(Repeated);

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
    [[gnu::noinline]] void Draw() {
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
BENCHMARK(BM_OnePicture)->Unit(benchmark::kMillisecond)->Apply(Repeated);

// The yardstick: a white picture of the default size (394 x 394) in the format the JPEG writer takes, encoded with
// the pictures' quality and written as a new file with a plain write.
[[gnu::noinline]] void BlankJpeg(const std::string& path) {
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

void BM_BlankJpeg(benchmark::State& state) {
    App();
    const std::string path = (Tree().Root() / "out" / "blank.jpg").string();
    for (auto _ : state) {
        BlankJpeg(path);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BlankJpeg)->Unit(benchmark::kMillisecond)->Apply(Repeated);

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
BENCHMARK(BM_LoadPlainRead)->Unit(benchmark::kMicrosecond)->Apply(Repeated);

void BM_LoadRead(benchmark::State& state) {
    for (auto _ : state) {
        auto model = dovo::editor::ReadLoadFile(Tree().LoadPath(), dovo::editor::LoadReadSettings{}).model;
        if (!model) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(model);
    }
}
BENCHMARK(BM_LoadRead)->Unit(benchmark::kMicrosecond)->Apply(Repeated);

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
BENCHMARK(BM_LoadPlainReadWrite)->Unit(benchmark::kMicrosecond)->Apply(Repeated);

void BM_LoadReadSave(benchmark::State& state) {
    const std::string copy = (Tree().Root() / "load" / "COPY.L01").string();
    for (auto _ : state) {
        auto model = dovo::editor::ReadLoadFile(Tree().LoadPath(), dovo::editor::LoadReadSettings{}).model;
        if (!model || !dovo::editor::SaveLoadFile(*model, copy)) {
            state.SkipWithError("read and save failed");
            break;
        }
    }
}
BENCHMARK(BM_LoadReadSave)->Unit(benchmark::kMicrosecond)->Apply(Repeated);

// The largest load a load file holds: 32,767 boxes in one layer, none of which forms a block with another.
void BM_LargestLoadReadSave(benchmark::State& state) {
    const std::string copy = (Tree().Root() / "load" / "LARGEST.L01").string();
    for (auto _ : state) {
        auto model = dovo::editor::ReadLoadFile(DOVO_LARGEST_LOAD, dovo::editor::LoadReadSettings{}).model;
        if (!model || !dovo::editor::SaveLoadFile(*model, copy)) {
            state.SkipWithError("the largest load does not read and save");
            break;
        }
    }
}
BENCHMARK(BM_LargestLoadReadSave)->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(Repeated);

// ---- Dictionary texts ---------------------------------------------------------------------------------------------

dovo::shared::bench::Installation& Dictionary() { return dovo::shared::bench::Install(InBuild(DOVO_LANG_FILE)); }

void BM_GetDictText(benchmark::State& state) {
    const auto& ids = Dictionary().ids;
    dovo::shared::bench::Installation::Start();
    for (auto _ : state) {
        for (const int16_t id : ids) {
            benchmark::DoNotOptimize(dovo::shared::GetDictText(id));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ids.size()));
}
BENCHMARK(BM_GetDictText)->Apply(Repeated);

// ---- The report viewer --------------------------------------------------------------------------------------------

// Every page of REPORT50.DLF shown for the first time, one after the other from the first, into a report loaded
// afresh for each pass; then (the yardstick) every page shown once more. Pages 3, 6, ... 48 of the report hold a
// load's picture (drawn in 3D the first time), pages 4, 7, ... 49 a layer plan; every page shows the logo file.
void BM_FirstVisit(benchmark::State& state) {
    App();
    dovo::viewer::bench::ReviewApp();
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); };
    double first = 0;
    double pictures = 0;
    double again = 0;
    double slowest = 0;
    int64_t visits = 0;
    int64_t picture_visits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto review = std::make_unique<dovo::viewer::bench::Review>(false);
        state.ResumeTiming();
        if (review->pages < 3) {
            state.SkipWithError("REPORT50.DLF does not load");
            break;
        }
        for (int page = 2; page < review->pages; ++page) {
            const auto start = Clock::now();
            review->controller.NextPage();
            const double took = seconds(start);
            first += took;
            slowest = std::max(slowest, took);
            if (page % 3 == 0) {
                pictures += took;
                ++picture_visits;
            }
        }
        visits += review->pages - 2;
        state.PauseTiming();
        review->controller.FirstPage();
        const auto again_start = Clock::now();
        for (int page = 2; page < review->pages; ++page) {
            review->controller.NextPage();
        }
        again += seconds(again_start);
        review.reset();
        state.ResumeTiming();
    }
    if (picture_visits > 0) {
        state.counters["first_ms"] = first / double(visits) * 1e3;
        state.counters["picture_ms"] = pictures / double(picture_visits) * 1e3;
        state.counters["again_ms"] = again / double(visits) * 1e3;
        state.counters["slowest_ms"] = slowest * 1e3;
    }
}
BENCHMARK(BM_FirstVisit)->Iterations(3)->Unit(benchmark::kMillisecond)->Apply(Repeated);

// ---- The table ----------------------------------------------------------------------------------------------------

// One figure of a measure over its runs: per iteration (seconds for times), the median with the least and greatest.
struct Figure {
    double median = 0;
    double min = 0;
    double max = 0;
    // (max - min) / median: how far the runs lay apart.
    double Spread() const { return median > 0 ? (max - min) / median : 0; }
};

// A measure's real and CPU time and counters.
struct Measure {
    Figure real;
    Figure cpu;
    std::map<std::string, Figure> counters;
};

class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            // A measure of one run only has no aggregates: its figures are that run's.
            const std::string statistic = run.run_type == Run::RT_Aggregate ? run.aggregate_name : "";
            if (run.run_type == Run::RT_Aggregate && statistic != "median" && statistic != "min" &&
                statistic != "max") {
                continue;
            }
            // The name without the iterations, repetitions and timing that the runs' full names carry.
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            const double scale = benchmark::GetTimeUnitMultiplier(run.time_unit);
            Measure& m = measures_[name];
            Set(m.real, statistic, run.GetAdjustedRealTime() / scale);
            Set(m.cpu, statistic, run.GetAdjustedCPUTime() / scale);
            for (const auto& [key, counter] : run.counters) {
                Set(m.counters[key], statistic, counter.value);
            }
        }
    }
    const Measure* Find(const std::string& name) const {
        const auto it = measures_.find(name);
        return it == measures_.end() ? nullptr : &it->second;
    }

private:
    static void Set(Figure& f, const std::string& statistic, double value) {
        if (statistic.empty() || statistic == "median") {
            f.median = value;
        }
        if (statistic.empty() || statistic == "min") {
            f.min = value;
        }
        if (statistic.empty() || statistic == "max") {
            f.max = value;
        }
    }

    std::map<std::string, Measure> measures_;
};

std::string Fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

std::string Percent(double spread) { return Fixed(spread * 100, 0) + " %"; }

struct Row {
    std::string measure;
    std::string now;
    std::string spread;
    std::string goal;
    bool met;
};

std::vector<Row> TableRows(const Collector& c) {
    std::vector<Row> rows;
    auto missing = [&](const std::string& label, const std::string& goal) {
        rows.push_back({label, "not measured", "", goal, false});
    };
    // x against its yardstick y: the ratio of their medians, by wall time or by CPU (a process's CPU counter).
    auto ratio_row = [&](const std::string& label, const char* a, const char* b, double goal, bool by_cpu) {
        const Measure* x = c.Find(a);
        const Measure* y = c.Find(b);
        const std::string goal_text = "<= " + Fixed(goal, 2);
        if (!x || !y || (by_cpu && (!x->counters.count("cpu_s") || !y->counters.count("cpu_s")))) {
            missing(label, goal_text);
            return;
        }
        const double wall = x->real.median / y->real.median;
        const Figure& xc = by_cpu ? x->counters.at("cpu_s") : x->cpu;
        const Figure& yc = by_cpu ? y->counters.at("cpu_s") : y->cpu;
        const double cpu = xc.median / yc.median;
        const double ratio = by_cpu ? cpu : wall;
        const std::string other = by_cpu ? "wall " + Fixed(wall, 2) : "CPU " + Fixed(cpu, 2);
        const double spread =
            by_cpu ? std::max(xc.Spread(), yc.Spread()) : std::max(x->real.Spread(), y->real.Spread());
        rows.push_back({label, Fixed(ratio, 2) + " (" + other + ")", Percent(spread), goal_text, ratio <= goal});
    };

    ratio_row("catalogue of 2,000 pallet files (skidbook) vs a plain read loop over the same files (CPU)",
              "BM_CatalogueSkidbook", "BM_CatalogueReadLoop", kCatalogueGoal, true);

    // One picture: the sample run's time divided by its pictures, against one blank JPEG.
    if (const Measure* x = c.Find("BM_OnePicture"); x && x->counters.count("pictures") && c.Find("BM_BlankJpeg")) {
        const Measure& y = *c.Find("BM_BlankJpeg");
        const double pictures = x->counters.at("pictures").median;
        const double ratio = x->real.median / pictures / y.real.median;
        const double cpu = x->cpu.median / pictures / y.cpu.median;
        rows.push_back(
            {"one picture (build, draw, encode, write) vs a blank JPEG encoded and written (wall)",
             Fixed(ratio, 2) + " (CPU " + Fixed(cpu, 2) + "; " + Fixed(x->real.median / pictures * 1e3, 2) + " ms)",
             Percent(std::max(x->real.Spread(), y.real.Spread())), "<= " + Fixed(kPictureGoal, 2),
             ratio <= kPictureGoal});
    } else {
        missing("one picture (build, draw, encode, write) vs a blank JPEG encoded and written (wall)",
                "<= " + Fixed(kPictureGoal, 2));
    }

    {
        std::string now;
        double first = 0;
        double last = 0;
        bool all = true;
        for (int n : kPictureRuns) {
            const Measure* m = c.Find("BM_PicturesFreshFolder/" + std::to_string(n));
            if (!m) {
                all = false;
                continue;
            }
            const double per = m->cpu.median / n * 1e3;
            now += (now.empty() ? "" : " / ") + Fixed(per, 2);
            if (first == 0) {
                first = per;
            }
            last = per;
        }
        const double growth = first > 0 ? last / first : 0;
        rows.push_back({"CPU per picture into a fresh folder at 500 / 2,000 / 8,000 pictures (ms; one run each)",
                        now + " (8,000 vs 500: " + Fixed(growth, 2) + ")", "", "flat (<= 1.15)",
                        all && growth <= 1.15});
    }
    ratio_row("load file read vs a plain read of its bytes (5,000 boxes)", "BM_LoadRead", "BM_LoadPlainRead",
              kLoadReadGoal, false);
    ratio_row("load file read + save vs plain read + atomic write (5,000 boxes)", "BM_LoadReadSave",
              "BM_LoadPlainReadWrite", kLoadSaveGoal, false);
    if (const Measure* m = c.Find("BM_LargestLoadReadSave")) {
        rows.push_back({"32,767-box load read + save (s)", Fixed(m->real.median, 3), Percent(m->real.Spread()),
                        "<= " + Fixed(kLargestGoal, 2), m->real.median <= kLargestGoal});
    } else {
        missing("32,767-box load read + save (s)", "<= " + Fixed(kLargestGoal, 2));
    }
    ratio_row("skidbook on an empty tutor folder vs a bare offscreen QApplication (CPU)", "BM_EmptyTutorSkidbook",
              "BM_BareQApplication", kStartGoal, true);
    if (const Measure* m = c.Find("BM_GetDictText"); m && m->counters.count("items_per_second")) {
        const Figure& rate = m->counters.at("items_per_second");
        rows.push_back({"GetDictText (texts a second)", Fixed(rate.median, 0), Percent(rate.Spread()),
                        ">= " + Fixed(kTextsGoal, 0), rate.median >= kTextsGoal});
    } else {
        missing("GetDictText (texts a second)", ">= " + Fixed(kTextsGoal, 0));
    }
    const std::string visit_label = "folioview first visit of a page with a load's picture, REPORT50.DLF (ms)";
    if (const Measure* m = c.Find("BM_FirstVisit"); m && m->counters.count("picture_ms")) {
        const Figure& picture = m->counters.at("picture_ms");
        rows.push_back({visit_label,
                        Fixed(picture.median, 2) + " (any page " + Fixed(m->counters.at("first_ms").median, 2) +
                            "; again " + Fixed(m->counters.at("again_ms").median, 2) + ")",
                        Percent(picture.Spread()), "<= " + Fixed(kFirstVisitGoal, 0),
                        picture.median <= kFirstVisitGoal});
    } else {
        missing(visit_label, "<= " + Fixed(kFirstVisitGoal, 0));
    }
    return rows;
}

void PrintTable(const Collector& c) {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) < 0) {
        load[0] = load[1] = load[2] = 0;
    }
    std::printf("\nmedian of %d runs each; spread = (max - min) / median; load average %.2f %.2f %.2f\n", kRepetitions,
                load[0], load[1], load[2]);
    std::printf("%-92s %-40s %-7s %-12s %s\n", "measure", "now", "spread", "goal", "met");
    for (const Row& r : TableRows(c)) {
        std::printf("%-92s %-40s %-7s %-12s %s\n", r.measure.c_str(), r.now.c_str(), r.spread.c_str(), r.goal.c_str(),
                    r.met ? "yes" : "NO");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The runs of all measures are interleaved, so a machine whose speed drifts weighs on every measure alike.
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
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
