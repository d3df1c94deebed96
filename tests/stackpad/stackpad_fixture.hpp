#pragma once
// The load editor end to end: the program's own application object, drawing and printing on a temporary copy of the
// bundled sample installation, driven through its command table; message boxes and dialogs are answered by the
// recording host. Written files are compared with the expected files of tests/data/stackpad/ (set
// DOVO_UPDATE_EXPECTED=1 to write them again after a deliberate change, then look at what changed).
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QListWidget>
#include <QTableWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dovo/editor_model/text_support.hpp"
#include "dovo/editor_ui/dialogs.hpp"
#include "dovo/editor_ui/ids.hpp"
#include "dovo/editor_ui/kv_app.hpp"
#include "dovo/editor_ui/kv_doc.hpp"
#include "dovo/editor_ui/kv_view.hpp"
#include "dovo/editor_ui/load_pictures.hpp"
#include "dovo/ui/framework/framework.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/text.hpp"
#include "editor_ui_support.hpp"
#include "qt_app.hpp"
#include "recording_host.hpp"
#include "samples.hpp"
#include "scratch.hpp"
#include "temp_install.hpp"

namespace dovo::editor::test {

// The folder of the expected files.
inline std::filesystem::path ExpectedFolder() { return std::filesystem::path(DOVO_TEST_DATA_DIR) / "stackpad"; }

// Compares bytes with an expected file (or writes it when DOVO_UPDATE_EXPECTED is set).
inline void ExpectMatchesFile(const std::string& bytes, const std::string& expected_name) {
    const std::filesystem::path expected = ExpectedFolder() / expected_name;
    if (std::getenv("DOVO_UPDATE_EXPECTED") != nullptr) {
        dovo::test_support::WriteAll(expected, bytes);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(expected)) << expected;
    EXPECT_TRUE(bytes == dovo::test_support::ReadAll(expected)) << "differs from " << expected;
}

// A text of a widget as the suite's bytes.
inline std::string FromQt(const QString& text) { return win::Utf8ToCp1252(text.toStdString()); }

// Pixels of exactly this colour.
inline int CountColour(const QImage& image, const QRect& area, const QColor& colour) {
    int n = 0;
    const QRect inside = area.intersected(image.rect());
    const QRgb wanted = colour.rgb();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            n += (image.pixel(x, y) | 0xFF000000u) == wanted ? 1 : 0;
        }
    }
    return n;
}

class StackpadTest : public ::testing::Test {
protected:
    StackpadTest() {
        dovo::test_support::QtApp();
        namespace fs = std::filesystem;
        fs::copy(dovo::test_support::SampleInstall(), install_.Home(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const std::string home = install_.Home().string();
        const std::string settings = dovo::test_support::ReadAll(install_.Home() / "dvsetup.ini");
        dovo::test_support::WriteAll(install_.Home() / "dvsetup.ini",
                                     dovo::test_support::ReplaceAll(settings, "@INSTALL@", home));
        fs::copy_file(DOVO_COMPILED_LANG_FILE, install_.Home() / "Tutor" / "DVLANG1.LAN",
                      fs::copy_options::overwrite_existing);
    }
    ~StackpadTest() override {
        app_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UnloadDictionary();
    }

    std::string Loads() const { return (install_.Home() / "Loads").string() + "/"; }
    std::string Settings() const { return (install_.Home() / "dvsetup.ini").string(); }
    // Field 1 the load, field 2 the path of Save as New Load, field 3 the settings file.
    std::string CommandText(const std::string& load, const std::string& new_load) const {
        return Loads() + load + "\"" + Loads() + new_load + "\"" + Settings();
    }
    // Starts the editor on a sample load (Save as New Load to NEW_<name>); whether it started.
    // A fourth field forces the units.
    bool Start(const std::string& name, const std::string& new_name = "", const std::string& units = "") {
        std::string text = CommandText(name, new_name.empty() ? "NEW_" + name : new_name);
        if (!units.empty()) {
            text += "\"" + units;
        }
        app_ = std::make_unique<CKvApp>(text, *pictures_);
        return app_->InitInstance();
    }
    CKvDoc& Doc() const { return *CKvDoc::Current(); }
    CKvView& ViewOf(ViewRole role) const { return ViewOfRole(Doc(), role); }
    // A command as the menus send it: through the main window's command routing.
    bool Run(int id) const { return app_->MainWindow()->ExecuteCommand(id); }
    // Lets the deferred deletes of a closed document and window happen; whether the editor has ended.
    bool Ended() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_->OnIdle(0);  // the message loop's idle time lets a closed document go
        return CKvDoc::Current() == nullptr && app_->MainWindow() == nullptr;
    }
    // What the person reads: the main window's title, both captions, the Check Restrictions list (each line with its
    // colour) and the Load Statistics table, row by row.
    std::string Readings() {
        std::string text = "title: " + app_->MainWindow()->Title() + "\n";
        text += "layer view: " + ViewOf(ViewRole::Layer).FrameTitle() + "\n";
        text += "3D view: " + ViewOf(ViewRole::ThreeD).FrameTitle() + "\n";
        text += "reference dimensions: " + ViewOf(ViewRole::Layer).DimensionsText() + "\n";
        text += "[Check Restrictions]\n";
        host_.AnswerModal([&text](ui::ModalDialog& dialog) {
            const QListWidget* list = dynamic_cast<CRestrictionsDlg&>(dialog).List();
            for (int i = 0; i < list->count(); ++i) {
                text += list->item(i)->foreground().color().name().toStdString() + " " + FromQt(list->item(i)->text()) +
                        "\n";
            }
            return int(ui::kDialogOk);
        });
        EXPECT_TRUE(Run(cmd::kViewRestrictions));
        text += "[Load Statistics]\n";
        host_.AnswerModal([&text](ui::ModalDialog& dialog) {
            const auto& statistics = dynamic_cast<CLoadStatisticsDlg&>(dialog);
            for (int r = 0; r < statistics.Rows(); ++r) {
                for (int c = 0; c < statistics.Columns(); ++c) {
                    text += (c > 0 ? " | " : "") + statistics.CellText(r, c);
                }
                text += "\n";
            }
            return int(ui::kDialogOk);
        });
        EXPECT_TRUE(Run(cmd::kStatistics));
        return text;
    }
    std::string Bytes(const std::string& name) const { return dovo::test_support::ReadAll(Loads() + name); }
    std::vector<std::string> Messages() const { return host_.MessageTexts(); }

    dovo::test_support::TempInstall install_;
    ui::RecordingHost host_;
    ui::ScopedHost scope_{host_};
    std::unique_ptr<LoadPictures> pictures_ = MakeLoadPictures();
    std::unique_ptr<CKvApp> app_;
};

}  // namespace dovo::editor::test
