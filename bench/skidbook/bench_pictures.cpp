// The pictures of the sample pallets at the default size (394 x 394): BM_SamplePictures loads the browser form over
// the sample installation's pallet list, which builds, draws and saves one JPEG per pallet; BM_BlankJpeg fills and
// saves an equally large blank picture the same way. Both report pictures per second: the ratio shows what building
// and drawing cost over the encoding.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "dovo/exportkit/kit.hpp"
#include "dovo/gk/gk.hpp"
#include "dovo/pallet/module_state.hpp"
#include "dovo/skidbook/browse.hpp"
#include "dovo/skidbook/browser_form.hpp"
#include "dovo/skidbook/pictures.hpp"
#include "samples.hpp"

namespace {

namespace fs = std::filesystem;

QApplication& App() {
    static int argc = 1;
    static char name[] = "skidbook_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

struct Scratch {
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "skidbook-pictures-XXXXXX").string();
        root = mkdtemp(pattern.data());
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

void BM_SamplePictures(benchmark::State& state) {
    App();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const Scratch scratch;
    dovo::exportkit::ExportKit kit("skidbook.log");
    dovo::skidbook::Exporter exporter(kit);
    kit.ExportFile = (scratch.root / "catalogue.xml").string();
    exporter.ExchangeFile = (scratch.root / "dvext.ini").string();  // none: the default size
    auto& m = dovo::pallet::Module();
    m.PalletFolder = dovo::test_support::SampleTutor().string() + "/";
    m.ModuleScale = 1.0;
    m.KernelFile = dovo::gk::GkNewFile();
    m.KernelLoad = dovo::gk::GkFileNewLoad(m.KernelFile);
    dovo::skidbook::ScanPalletFiles(exporter);
    if (kit.ErrorFlag) {
        state.SkipWithError("no sample pallets");
        return;
    }
    for (auto _ : state) {
        dovo::skidbook::frmPalletBrowse form(exporter);
        form.Form_Load();
    }
    state.SetItemsProcessed(state.iterations() * m.PalletCount);
    dovo::gk::GkDeleteFile(m.KernelFile);
    dovo::pallet::ResetModuleState();
}
BENCHMARK(BM_SamplePictures)->Unit(benchmark::kMillisecond);

void BM_BlankJpeg(benchmark::State& state) {
    App();
    const Scratch scratch;
    const std::string path = (scratch.root / "blank.jpg").string();
    for (auto _ : state) {
        dovo::skidbook::PictureBitmap bitmap;
        bitmap.Create(394, 394, 24);
        bitmap.Fill(0xFFFFFF);
        bitmap.SaveJpeg(path, 24);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BlankJpeg)->Unit(benchmark::kMillisecond);

}  // namespace
