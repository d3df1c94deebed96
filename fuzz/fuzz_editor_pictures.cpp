// The load editor's two pictures of a load file: any bytes that read as a load (with pallet outers from the sample
// pallets and nested loads from the sample loads, as in editor_load_file) are drawn as the layer picture and the 3D
// picture of small views, with captions and detailed drawing on. No load may cost more than a bounded time and
// memory to draw (./dev fuzz stops an input at 10 s or 2 GB).
#include <QImage>
#include <string>

#include "dovo/editor_draw/load_drawing.hpp"
#include "dovo/editor_model/load_file.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "fuzz_gui.hpp"
#include "fuzz_support.hpp"

namespace editor = dovo::editor;

namespace {

const QColor kBackground(192, 192, 192);

// The views' client rectangles: the layer view and the 3D view of a small window.
constexpr editor::PixelRect kLayerView{0, 0, 162, 122};
constexpr editor::PixelRect k3DView{0, 0, 202, 122};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dovo::fuzz::StartGuiApplication();
    dovo::fuzz::InstallQuietHost();
    // The sample installation's colours, so boards, decks and cases take the colours a person sees.
    static const editor::ScopedProfileFile profile(dovo::fuzz::EditorSettingsFile());
    static editor::CColorTable colors;
    colors.ReadProfile();
    static const editor::ScopedColorTable table(&colors);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string input =
        dovo::fuzz::WriteScratch("INPUT.L01", std::string_view(reinterpret_cast<const char*>(data), size));
    auto model = editor::ReadLoadFile(input, editor::LoadReadSettings::FromProfile(editor::ProfileFile())).model;
    if (!model) return 0;
    model->switches.captions = true;
    model->switches.detailed_drawing = true;
    editor::LoadPicture layer(editor::kPictureLayer, *model), three_d(editor::kPicture3D, *model);
    editor::LoadDrawing::ResizePicture(*model, layer, kLayerView, kBackground);
    editor::LoadDrawing::ResizePicture(*model, three_d, k3DView, kBackground);
    DOVO_FUZZ_CHECK(editor::LoadDrawing::Image(layer) != nullptr, "a read load has its layer picture");
    DOVO_FUZZ_CHECK(editor::LoadDrawing::Image(three_d) != nullptr, "a read load has its 3D picture");
    return 0;
}
