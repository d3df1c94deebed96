// The pictures of the sample pallets at the default size (394 x 394): BM_SamplePictures loads the browser form over
// the sample installation's pallet list, which builds, draws and saves one JPEG per pallet; BM_BlankJpeg fills and
// saves an equally large blank picture the same way. Both report pictures per second: the ratio shows what building
// and drawing cost over the encoding. BM_EncodePicture encodes one drawn sample picture as the exporter does (libjpeg
// reading the 32-bit rows); its yardstick BM_EncodePictureQtWriter gives the same picture to Qt's JPEG writer, which
// makes the same file.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>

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

// The drawn picture of the first sample pallet (the exporter's default size).
const QImage& SamplePicture() {
    static const QImage picture = [] {
        App();
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        const Scratch scratch;
        dovo::exportkit::ExportKit kit("skidbook.log");
        dovo::skidbook::Exporter exporter(kit);
        kit.ExportFile = (scratch.root / "catalogue.xml").string();
        exporter.ExchangeFile = (scratch.root / "dvext.ini").string();
        auto& m = dovo::pallet::Module();
        m.PalletFolder = dovo::test_support::SampleTutor().string() + "/";
        m.ModuleScale = 1.0;
        m.KernelFile = dovo::gk::GkNewFile();
        m.KernelLoad = dovo::gk::GkFileNewLoad(m.KernelFile);
        dovo::skidbook::ScanPalletFiles(exporter);
        QImage image;
        if (!kit.ErrorFlag) {
            dovo::skidbook::frmPalletBrowse form(exporter);
            form.Form_Load();
            form.CurrentIndex = 0;
            form.DrawPallet();
            image = form.LeadExport.Image().copy();
        }
        dovo::gk::GkDeleteFile(m.KernelFile);
        dovo::pallet::ResetModuleState();
        return image;
    }();
    return picture;
}

void BM_EncodePicture(benchmark::State& state) {
    const QImage& picture = SamplePicture();
    if (picture.isNull()) {
        state.SkipWithError("no sample pallets");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(dovo::skidbook::JpegBytes(picture, 24));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodePicture)->Unit(benchmark::kMicrosecond);

void BM_EncodePictureQtWriter(benchmark::State& state) {
    const QImage& picture = SamplePicture();
    if (picture.isNull()) {
        state.SkipWithError("no sample pallets");
        return;
    }
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(90);
        writer.write(picture);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodePictureQtWriter)->Unit(benchmark::kMicrosecond);

}  // namespace
