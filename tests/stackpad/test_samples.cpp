// Every sample load through the whole editor: opened from the command line (title, captions, both pictures drawn in
// the inner types' colours, the pallet's boards), one edit through the commands, the restriction list and the
// statistics table as the dialogs show them, a printed page (a PDF file through the print service, and the same page
// drawn into an image), and the save that ends the editor with the file it must write. A sample saved again without
// an edit keeps its bytes, however often.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPainter>
#include <QTableWidget>

#include <fstream>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/editor_ui/dialogs.hpp"
#include "dovo/editor_ui/ids.hpp"
#include "dovo/editor_ui/layer_editor_dlg.hpp"
#include "dovo/ui/framework/printing.hpp"
#include "dovo/win/text.hpp"
#include "stackpad_fixture.hpp"

namespace dovo::editor::test {
namespace {

// The edit each sample gets.
enum class Edit {
    CopyTopLayer,     // the Layer Editor's Copy button
    CentreLength,     // Layout, Centre, Length
    ColumnsToMax,     // Layout, columns to the height limit
    AlignWidthStart,  // Layout, Align, the start of the width
    Overhang,         // the Overhang dialog, 50 mm along the length
};

struct Sample {
    const char* name;
    Edit edit;
    int save;             // Save and Update, or Save as New Load (which writes field 2 only)
    const char* written;  // the file the save writes
    // Colours that must show in the layer picture and in the 3D picture (and in the printed page's plan and 3D
    // band), then in the 3D picture once detailed drawing is on.
    std::vector<QColor> layer_colours, colours_3d, detailed_colours;
};

// Colours of the sample installation's table (dvsetup.ini). Without detailed drawing every box is a brick of its
// type's colour: the colour on top, three quarters of it on the side facing x, half of it on the side facing y. The
// pallets' decks are colour 7 and their boards colour 6. Detailed drawing shows a tray in its second colour, a drum's
// ends in its second colour, a body's base in its second colour, and a nested load with the boxes of its own load.
const QColor kBlue(0, 0, 255), kCyan(0, 255, 255), kYellow(255, 255, 0), kMagenta(255, 0, 255);
const QColor kDarkCyan(0, 128, 128), kDarkRed(128, 0, 0), kDarkBlue(0, 0, 128), kDarkGreen(0, 128, 0),
    kDarkMagenta(128, 0, 128), kDeck(128, 128, 0);
const QColor kGreenSide(0, 191, 0), kRedSide(191, 0, 0), kBoardSide(191, 191, 0), kBlueFront(0, 0, 127);

const Sample kSamples[] = {
    {"CASES.L01", Edit::CopyTopLayer, cmd::kSaveAndUpdate, "CASES.L01", {kCyan}, {kCyan, kGreenSide, kBoardSide}, {}},
    {"TRUCK.L02", Edit::CentreLength, cmd::kSaveAsNewLoad, "NEW_TRUCK.L02", {kBlue, kYellow}, {kBlue, kBlueFront}, {}},
    {"DRUMS.L03",
     Edit::ColumnsToMax,
     cmd::kSaveAndUpdate,
     "DRUMS.L03",
     {kDarkCyan, kDeck},
     {kDarkCyan, kBoardSide},
     {kDarkRed}},
    {"TRAYS.L04",
     Edit::AlignWidthStart,
     cmd::kSaveAndUpdate,
     "TRAYS.L04",
     {kBlue, kYellow},
     {kBlue, kRedSide},
     {kDarkGreen, kDarkBlue}},
    {"UNITS.L05",
     Edit::Overhang,
     cmd::kSaveAndUpdate,
     "UNITS.L05",
     {kMagenta, kDarkMagenta},
     {kMagenta, kDarkMagenta},
     {kRedSide, kBlue, kDarkGreen}},
};

// Test names and failures show the sample's name.
void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name; }

// Where a test keeps what a person may look at afterwards: the printed PDF files and pictures of the views.
QString Artefact(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(DOVO_TEST_ARTIFACT_DIR) / "stackpad";
    std::filesystem::create_directories(folder);
    return QString::fromStdString((folder / name).string());
}

class SampleTest : public StackpadTest, public ::testing::WithParamInterface<Sample> {
protected:
    void Apply(Edit edit) {
        switch (edit) {
        case Edit::CopyTopLayer:
            host_.AnswerModal([](ui::ModalDialog& dialog) {
                auto& editor = dynamic_cast<CLayerEditorDlg&>(dialog);
                editor.OnButton(114);
                return int(ui::kDialogOk);
            });
            EXPECT_TRUE(Run(cmd::kLayerEditor));
            break;
        case Edit::CentreLength: EXPECT_TRUE(Run(cmd::kCentreLength)); break;
        case Edit::ColumnsToMax: EXPECT_TRUE(Run(cmd::kColumnsToMax)); break;
        case Edit::AlignWidthStart: EXPECT_TRUE(Run(cmd::kAlignWidthStart)); break;
        case Edit::Overhang:
            host_.AnswerModal([](ui::ModalDialog& dialog) {
                auto& overhang = dynamic_cast<COverhangDlg&>(dialog);
                overhang.LengthEdit()->setText(QStringLiteral("50"));
                overhang.WidthEdit()->setText(QStringLiteral("0"));
                overhang.OnOK();
                return overhang.result();
            });
            EXPECT_TRUE(Run(cmd::kOverhang));
            break;
        }
    }
};

TEST_P(SampleTest, OpensEditsChecksPrintsAndSavesWhatItMust) {
    const Sample& s = GetParam();
    const std::string original = Bytes(s.name);
    ASSERT_TRUE(Start(s.name));
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    const CLoadModel& model = Doc().Model();
    EXPECT_EQ(app_->StartupStatus(), kExitOk);

    // Both pictures as the views show them, in the inner types' colours.
    for (const ViewRole role : {ViewRole::Layer, ViewRole::ThreeD}) {
        CKvView& view = ViewOf(role);
        view.resize(700, 500);
        QCoreApplication::processEvents();
        const QImage shown = view.Render();
        shown.save(Artefact(std::string(s.name) + (role == ViewRole::Layer ? ".layer.png" : ".3d.png")));
        for (const QColor& colour : role == ViewRole::Layer ? s.layer_colours : s.colours_3d) {
            EXPECT_GT(CountColour(shown, shown.rect(), colour), 20)
                << (role == ViewRole::Layer ? "layer " : "3D ") << colour.name().toStdString();
        }
    }

    // Detailed drawing shows what each kind of box is made of; switched off again for the rest.
    EXPECT_TRUE(Run(cmd::kToggleDetailed));
    const QImage detailed = ViewOf(ViewRole::ThreeD).Render();
    detailed.save(Artefact(std::string(s.name) + ".3d-detailed.png"));
    for (const QColor& colour : s.detailed_colours) {
        EXPECT_GT(CountColour(detailed, detailed.rect(), colour), 20) << "detailed " << colour.name().toStdString();
    }
    EXPECT_TRUE(Run(cmd::kToggleDetailed));
    EXPECT_FALSE(model.switches.detailed_drawing);

    Apply(s.edit);
    EXPECT_TRUE(Doc().IsModified());
    ExpectMatchesFile(Readings(), std::string(s.name) + ".txt");

    // Printed: one page into a PDF file (kept beside the other test artefacts), chosen in the print dialog.
    const std::string pdf = Artefact(std::string(s.name) + ".pdf").toStdString();
    std::filesystem::remove(pdf);
    ui::PrintSettings chosen;
    chosen.output_file = pdf;
    host_.AnswerPrint(chosen);
    EXPECT_TRUE(Run(ui::cmd::kFilePrint));
    const std::string bytes = dovo::test_support::ReadAll(pdf);
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    EXPECT_NE(bytes.find("/Count 1"), std::string::npos);
    // The same page drawn into an image: the 3D picture in the upper band, the plan in the lower one.
    QImage page(850, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    ui::PrintInfo info;
    info.draw_rect = page.rect();
    {
        QPainter painter(&page);
        ViewOf(ViewRole::Layer).OnPrint(painter, info);
    }
    const int h = page.height();
    const QRect band_3d(0, h / 4, page.width(), 11 * h / 20 - h / 4);
    const QRect band_plan(0, 13 * h / 20, page.width(), 19 * h / 20 - 13 * h / 20);
    for (const QColor& colour : s.colours_3d) {
        EXPECT_GT(CountColour(page, band_3d, colour), 20) << "3D band " << colour.name().toStdString();
    }
    for (const QColor& colour : s.layer_colours) {
        EXPECT_GT(CountColour(page, band_plan, colour), 20) << "plan band " << colour.name().toStdString();
    }
    page.save(Artefact(std::string(s.name) + ".page.png"));

    // Saved: the editor ends, the file is what it must be and reads back with the edit.
    const int32_t boxes = model.CountLoadBoxes();
    const std::size_t messages = Messages().size();
    EXPECT_TRUE(Run(s.save));
    EXPECT_EQ(Messages().size(), messages);  // a sound load is saved without a question
    EXPECT_TRUE(Ended());
    const std::string written = Bytes(s.written);
    ExpectMatchesFile(written, s.written);
    if (s.save == cmd::kSaveAsNewLoad) {
        EXPECT_TRUE(Bytes(s.name) == original);  // field 1 is left as it was
    }
    const std::unique_ptr<CLoadModel> back =
        ReadLoadFile(Loads() + s.written, LoadReadSettings::FromProfile(ProfileFile())).model;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->CountLoadBoxes(), boxes);
    EXPECT_FALSE(written == original);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleTest, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<Sample>& info) {
                             std::string name = info.param.name;
                             name.erase(name.find('.'));
                             return name;
                         });

// Forced English units: lengths in inches (sixteenths rounded as the suite does), weights in pounds, wherever the
// person reads them.
TEST_F(StackpadTest, EnglishUnitsShowInchesAndPoundsEverywhere) {
    ASSERT_TRUE(Start("CASES.L01", "", "-E"));
    EXPECT_TRUE(Doc().Model().header.english);
    ExpectMatchesFile(Readings(), "CASES.L01.E.txt");
}

// Reading a sample and saving it back, twice, changes no byte: nothing drifts from one run to the next.
TEST_F(StackpadTest, SavingASampleAgainGivesItsBytesBack) {
    for (const Sample& s : kSamples) {
        const std::string original = Bytes(s.name);
        for (int run = 0; run < 2; ++run) {
            ASSERT_TRUE(Start(s.name)) << s.name;
            EXPECT_TRUE(Run(cmd::kSaveAndUpdate)) << s.name;
            EXPECT_TRUE(Ended()) << s.name;
            EXPECT_TRUE(Bytes(s.name) == original) << s.name << " run " << run;
            app_.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// Every sample and every load file the end-to-end tests expect reads back to the figures its header stores: the read
// puts each box where the save put it, so the weight, the sizes, the centre of gravity and the axle and zone loads
// come out as stored.
TEST_F(StackpadTest, EverySavedLoadReadsBackToTheFiguresItStores) {
    namespace fs = std::filesystem;
    ScopedProfileFile profile(Settings());  // the installation's pallets and nested loads
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(install_.Home() / "Loads")) files.push_back(entry.path());
    for (const auto& entry : fs::directory_iterator(ExpectedFolder())) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".txt" && name != "README.md") files.push_back(entry.path());
    }
    ASSERT_GE(files.size(), 13u);
    // Header and record offsets of the stored figures, with their names.
    const std::pair<int, const char*> header_figures[] = {
        {74, "efficiency"}, {104, "length"}, {108, "width"}, {112, "height"},
        {116, "weight"},    {120, "cog x"},  {124, "cog y"}, {128, "cog z"},
    };
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string bytes = dovo::test_support::ReadAll(file);
        const auto* stored = reinterpret_cast<const uint8_t*>(bytes.data());
        const std::unique_ptr<CLoadModel> m =
            ReadLoadFile(file.string(), LoadReadSettings::FromProfile(ProfileFile())).model;
        ASSERT_NE(m, nullptr);
        m->Recompute(kPictureLayer, 1);
        for (const auto& [offset, what] : header_figures) {
            EXPECT_NEAR(ReadFloat(m->image.header.data() + offset), ReadFloat(stored + offset), 0.01) << what;
        }
        ASSERT_EQ(ReadShort(stored + 6), 3);
        const std::size_t axles = bytes.size() - 54 - 138, zones = bytes.size() - 54;
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(ReadFloat(m->image.axle_record.data() + 18 + 4 * i), ReadFloat(stored + axles + 18 + 4 * i),
                        0.01)
                << "axle " << i + 1;
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(ReadFloat(m->image.zone_record.data() + 22 + 4 * i), ReadFloat(stored + zones + 22 + 4 * i),
                        0.01)
                << "zone " << i + 1;
        }
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

}  // namespace
}  // namespace dovo::editor::test
