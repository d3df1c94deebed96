// The load editor's two pictures of a load file: any bytes that read as a load (with pallet outers from the sample
// pallets and nested loads from the sample loads, as in editor_load_file) are drawn as the layer picture and the 3D
// picture of small views, with captions and detailed drawing on. No load may cost more than a bounded time and
// memory to draw (./dev fuzz stops an input at 10 s or 2 GB).
#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dovo/editor_draw/load_drawing.hpp"
#include "dovo/editor_model/load_file.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"
#include "fuzz_support.hpp"

namespace editor = dovo::editor;

namespace {

const QColor kBackground(192, 192, 192);

// The views' client rectangles: the layer view and the 3D view of a small window.
constexpr editor::PixelRect kLayerView{0, 0, 162, 122};
constexpr editor::PixelRect k3DView{0, 0, 202, 122};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    namespace fs = std::filesystem;
    // Texts need a running application (its fonts); no display is needed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_editor_pictures";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    dovo::fuzz::InstallQuietHost();
    const std::string& scratch = dovo::fuzz::ScratchFolder();
    const fs::path samples = fs::path(DOVO_SOURCE_DIR) / "samples" / "install";
    fs::create_directories(scratch + "pallets");
    fs::create_directories(scratch + "nested");
    for (const auto& e : fs::directory_iterator(samples / "Tutor"))
        if (e.path().extension() == ".pa4")
            fs::copy_file(e.path(), scratch + "pallets/" + e.path().filename().string());
    for (const auto& e : fs::directory_iterator(samples / "Loads"))
        fs::copy_file(e.path(), scratch + "nested/" + e.path().filename().string());
    // The sample installation's colours, so boards, decks and cases take the colours a person sees.
    const std::string ini = scratch + "stackpad.ini";
    dovo::win::WriteFileAtomic(ini, dovo::fuzz::ReadWhole((samples / "dvsetup.ini").string()));
    dovo::win::WriteProfileString("Pallet", "Path", scratch + "pallets/", ini);
    dovo::win::WriteProfileString("PalletLoadOuter", "Path", scratch + "nested/", ini);
    static const editor::ScopedProfileFile profile(ini);
    static editor::CColorTable colors;
    colors.ReadProfile();
    static const editor::ScopedColorTable table(&colors);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string input =
        dovo::fuzz::WriteScratch("INPUT.L01", std::string_view(reinterpret_cast<const char*>(data), size));
    auto model = editor::ReadLoadFile(input, nullptr);
    if (!model) return 0;
    model->switches.captions = true;
    model->switches.detailed_drawing = true;
    editor::LoadDrawing::ResizeLayerPicture(*model, kLayerView, kBackground);
    editor::LoadDrawing::Resize3DPicture(*model, k3DView, kBackground);
    DOVO_FUZZ_CHECK(editor::LoadDrawing::LayerPicture(*model) != nullptr, "a read load has its layer picture");
    DOVO_FUZZ_CHECK(editor::LoadDrawing::Picture3D(*model) != nullptr, "a read load has its 3D picture");
    return 0;
}
