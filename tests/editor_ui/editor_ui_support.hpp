#pragma once
// Support of the load editor's window tests: a small installation (settings file with the compiled dictionary and
// a colour table, load files built in the test), pictures of one colour each that record what the views ask of
// them, and a fixture that starts the editor in process with a recording host.
#include <QApplication>
#include <QColor>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "blank_pictures.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/editor_ui/kv_app.hpp"
#include "dovo/editor_ui/kv_doc.hpp"
#include "dovo/editor_ui/kv_view.hpp"
#include "dovo/editor_ui/load_pictures.hpp"
#include "dovo/editor_ui/main_frame.hpp"
#include "dovo/editor_ui/messages.hpp"
#include "dovo/ui/hooks.hpp"
#include "load_files.hpp"
#include "qt_app.hpp"
#include "recording_host.hpp"
#include "scratch.hpp"

namespace dovo::editor::test {

// The document's layer view or 3D view.
inline CKvView& ViewOfRole(const CKvDoc& doc, ViewRole role) {
    for (ui::View* view : doc.Views()) {
        auto* kv = dynamic_cast<CKvView*>(view);
        if (kv != nullptr && kv->Role() == role) {
            return *kv;
        }
    }
    throw std::runtime_error("no such view");
}

// The settings file of the tests' installation: the dictionary the build compiles and a colour table of two colours.
inline std::string SettingsText() {
    const std::filesystem::path lang(DOVO_COMPILED_LANG_FILE);
    return "[Dictionary]\r\nDictPath=" + lang.parent_path().string() + "/\r\nLangFile=" + lang.filename().string() +
           "\r\n[Colors]\r\nNumColors=2\r\nColor1=10 20 30\r\nColor2=40 50 60\r\nPalletDeckIndex=1\r\n"
           "PalletBoardIndex=2\r\n";
}

// A load of the given type: a 1200 x 800 outer box, one case type, two boxes.
inline dovo::test_support::LoadFileBuilder SmallLoad(int load_type) {
    dovo::test_support::LoadFileBuilder b;
    b.LoadType(load_type);
    b.outer_kind = load_type == kLoadTypeVehicle ? 2 : 1;
    dovo::test_support::TypeSpec t;
    b.types = {t};
    b.boxes = {{1, 1, 0, 0, 0}, {1, 1, 40000, 0, 0}};
    return b;
}

// Pictures of one colour each (layer: green, 3D: blue) that record what was asked of them.
class RecordingPictures : public BlankPictures {
public:
    static QColor Colour(int picture) { return picture == kPictureLayer ? QColor(0, 160, 0) : QColor(0, 0, 200); }
    static std::string Name(int picture) { return picture == kPictureLayer ? "layer" : "3D"; }

    void Build(CLoadModel& model, LoadPicture& picture) override {
        calls.push_back("build " + Name(picture.which));
        BlankPictures::Build(model, picture);
        if (QImage* image = Image(picture)) {
            image->fill(Colour(picture.which));
        }
    }
    void ReleaseSprites(LoadPicture& picture) override {
        calls.push_back("release " + Name(picture.which));
        BlankPictures::ReleaseSprites(picture);
    }
    // Records the active picture, its rectangle and the boxes to show; the progress goes 0, 100. The drawing
    // numbered fail_draw (from 1) throws instead.
    void DrawLoad(CLoadModel& model, CProjection& projection, QPainter& painter, int32_t boxes_shown,
                  const std::function<void(int)>& progress) override {
        calls.push_back("draw " + Name(model.view.active_picture));
        drawn_rects.push_back(projection.picture_rect);
        drawn_boxes.push_back(boxes_shown);
        if (int(drawn_rects.size()) == fail_draw) {
            throw std::runtime_error("the drawing failed");
        }
        BlankPictures::DrawLoad(model, projection, painter, boxes_shown, progress);
    }
    int fail_draw = 0;
    std::vector<std::string> calls;
    std::vector<PixelRect> drawn_rects;
    std::vector<int32_t> drawn_boxes;
};

// The editor started in process on an installation of the test's own.
class EditorTest : public ::testing::Test {
protected:
    EditorTest() {
        dovo::test_support::QtApp();
        settings_ = scratch_.Write("dvsetup.ini", SettingsText());
    }
    ~EditorTest() override {
        app_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UnloadDictionary();
    }

    // Writes a load file and gives its path.
    std::string WriteLoad(const std::string& name, dovo::test_support::LoadFileBuilder builder) {
        const std::string path = scratch_ / name;
        builder.stamp_path = path;
        dovo::test_support::WriteAll(path, builder.Bytes());
        return path;
    }
    // The command text: load, new load and settings file, with units when given.
    std::string CommandText(const std::string& load, const std::string& units = "") const {
        std::string text = load + "\"" + (scratch_ / "NEW.L01") + "\"" + settings_;
        return units.empty() ? text : text + "\"" + units;
    }
    // Makes the application and runs its start-up; whether it succeeded.
    bool Start(const std::string& command_text) {
        app_ = std::make_unique<CKvApp>(command_text, pictures_);
        const bool started = app_->InitInstance();
        SettleWindow();
        return started;
    }
    // The maximised size reaches the main window after the start (from the platform, as from a window manager);
    // a test acts once it has, as a person would.
    static void SettleWindow() { QCoreApplication::processEvents(); }
    // Starts on a load of the type; the document.
    CKvDoc& StartOn(int load_type, const std::string& units = "") {
        const bool started = Start(CommandText(WriteLoad("LOAD.L01", SmallLoad(load_type)), units));
        EXPECT_TRUE(started);
        EXPECT_NE(CKvDoc::Current(), nullptr);
        return *CKvDoc::Current();
    }
    CKvView& ViewOf(ViewRole role) const { return ViewOfRole(*CKvDoc::Current(), role); }
    CLayerView& LayerView() const { return dynamic_cast<CLayerView&>(ViewOf(ViewRole::Layer)); }
    std::vector<std::string> Messages() const { return host_.MessageTexts(); }
    // The message texts and the pointer's changes ("pointer <code>") in the order they came.
    std::vector<std::string> MessagesAndPointers() const {
        std::vector<std::string> calls;
        for (const ui::RecordingHost::Call& call : host_.Calls()) {
            if (call.kind == ui::RecordingHost::Call::Message) {
                calls.push_back(call.request.text);
            } else if (call.kind == ui::RecordingHost::Call::Pointer) {
                calls.push_back("pointer " + std::to_string(call.pointer));
            }
        }
        return calls;
    }

    dovo::test_support::ScratchFolder scratch_;
    std::string settings_;
    ui::RecordingHost host_;
    ui::ScopedHost scope_{host_};
    RecordingPictures pictures_;
    std::unique_ptr<CKvApp> app_;
};

}  // namespace dovo::editor::test
