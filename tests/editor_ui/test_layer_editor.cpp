// The Layer Editor: the list top layer first, leaving an uneven layer refused, the buttons and their refusals, the
// pad check and the thickness text.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

#include <cmath>

#include "dovo/editor_ui/layer_editor_dlg.hpp"
#include "editor_ui_support.hpp"

namespace dovo::editor::test {
namespace {

class LayerEditorTest : public EditorTest {
protected:
    // A layered load with load layers 1 to 3, each one even box; the current layer is 2.
    CLoadModel& ThreeLayers() {
        CLoadModel& m = StartOn(2).Model();
        while (m.layers.size() < 4) {
            auto layer = std::make_unique<CLoadLayer>();
            auto block = std::make_unique<CBoxBlock>(*m.layers[1]->blocks.front());
            layer->blocks.push_back(std::move(block));
            m.layers.push_back(std::move(layer));
        }
        m.current_layer = 2;
        return m;
    }
    // Makes layer i uneven: its first block lifted off the floor.
    static void MakeUneven(CLoadModel& m, int i) {
        CBoxBlock& b = *m.layers[std::size_t(i)]->blocks.front();
        b.z0 += 5000;
        b.z1 += 5000;
    }
    std::vector<std::string> Entries(const CLayerEditorDlg& dlg) const {
        std::vector<std::string> entries;
        for (int i = 0; i < dlg.List()->count(); ++i) {
            entries.push_back(dlg.List()->item(i)->text().toStdString());
        }
        return entries;
    }
};

TEST_F(LayerEditorTest, ThreeLayersAreListedTopFirstWithTheCurrentOneSelected) {
    CLoadModel& m = ThreeLayers();
    CLayerEditorDlg dlg(*CKvDoc::Current());
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Layer Editor");
    EXPECT_EQ(Entries(dlg), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(dlg.List()->currentRow(), 1);
    EXPECT_TRUE(dlg.ThicknessEdit()->isHidden());
    dlg.OnSelectionChange(0);
    EXPECT_EQ(m.current_layer, 3);
}

TEST_F(LayerEditorTest, AnUnevenMiddleLayerCannotBeLeftButTheTopLayerCan) {
    CLoadModel& m = ThreeLayers();
    MakeUneven(m, 2);
    CLayerEditorDlg dlg(*CKvDoc::Current());
    dlg.OnInitDialog();
    const int beeps = host_.BeepCount();
    dlg.OnSelectionChange(0);
    EXPECT_EQ(m.current_layer, 2);
    EXPECT_EQ(dlg.List()->currentRow(), 1);
    EXPECT_EQ(host_.BeepCount(), beeps + 1);

    // Copy, up and down refuse an uneven layer; nothing changes.
    const std::size_t layers = m.layers.size();
    for (const int button : {CLayerEditorDlg::kCopy, CLayerEditorDlg::kUp, CLayerEditorDlg::kDown}) {
        dlg.OnButton(button);
        EXPECT_EQ(m.layers.size(), layers) << button;
        EXPECT_EQ(m.current_layer, 2) << button;
    }
    EXPECT_EQ(host_.BeepCount(), beeps + 4);

    MakeUneven(m, 3);
    m.current_layer = 3;  // the top layer may be left while uneven
    dlg.RefreshLayerList();
    dlg.OnSelectionChange(2);
    EXPECT_EQ(m.current_layer, 1);
}

TEST_F(LayerEditorTest, ThePadCheckFollowsTheCurrentLayerAndSetsItsPad) {
    CLoadModel& m = ThreeLayers();
    m.layers[3]->pad = 1;
    CLayerEditorDlg dlg(*CKvDoc::Current());
    dlg.OnInitDialog();
    EXPECT_FALSE(dlg.PadCheck()->isChecked());
    dlg.OnSelectionChange(0);
    EXPECT_TRUE(dlg.PadCheck()->isChecked());
    dlg.PadCheck()->setChecked(false);
    dlg.OnButton(CLayerEditorDlg::kPad);
    EXPECT_EQ(m.layers[3]->pad, 0);
}

TEST_F(LayerEditorTest, NewAndDeleteChangeTheList) {
    CLoadModel& m = ThreeLayers();
    CLayerEditorDlg dlg(*CKvDoc::Current());
    dlg.OnInitDialog();
    dlg.OnButton(CLayerEditorDlg::kNew);
    EXPECT_EQ(m.layers.size(), 5u);
    EXPECT_EQ(Entries(dlg).front(), "4");
    dlg.OnButton(CLayerEditorDlg::kDelete);
    EXPECT_EQ(m.layers.size(), 4u);
    EXPECT_EQ(Entries(dlg).size(), 3u);
}

// The model only says how a refusal is told; the document tells it: a beep, the status text and a beep, or the
// message box of its two texts.
TEST_F(LayerEditorTest, TheDocumentTellsWhatTheModelRefused) {
    struct Texts : StatusBar {
        std::vector<std::string> texts;
        void SetText(const std::string& text, bool) override { texts.push_back(text); }
    };
    CLoadModel& m = ThreeLayers();
    Texts status;
    const ScopedStatusBar installed(&status);
    // A full list: New is refused with its status text and a beep, and the list stays.
    while (m.layers.size() < 256) {
        m.layers.push_back(std::make_unique<CLoadLayer>());
    }
    CLayerEditorDlg dlg(*CKvDoc::Current());
    dlg.OnInitDialog();
    dlg.OnButton(CLayerEditorDlg::kNew);
    EXPECT_EQ(m.layers.size(), 256u);
    EXPECT_EQ(status.texts, std::vector<std::string>{DictText(2037)});
    EXPECT_EQ(host_.BeepCount(), 1);
    const struct {
        Outcome outcome;
        int beeps;
        std::vector<std::string> texts;
        std::vector<std::string> messages;
    } cases[] = {
        {{}, 0, {}, {}},
        {Outcome::Refused(Outcome::Status::Beep), 1, {}, {}},
        {Outcome::Refused(Outcome::Status::StatusText, 2036), 1, {DictText(2036)}, {}},
        {Outcome::Refused(Outcome::Status::Message, 2326, 2324), 0, {}, {DictText(2326) + "\n" + DictText(2324)}},
    };
    for (const auto& c : cases) {
        ui::RecordingHost host;
        const ui::ScopedHost scope(host);
        status.texts.clear();
        TellOutcome(c.outcome);
        EXPECT_EQ(host.BeepCount(), c.beeps) << int(c.outcome.status);
        EXPECT_EQ(status.texts, c.texts) << int(c.outcome.status);
        EXPECT_EQ(host.MessageTexts(), c.messages) << int(c.outcome.status);
    }
}

TEST(ThicknessFromText, LeadingNumberZeroWithoutOneAndNothingWhenNotFinite) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {{"12.5", 12.5}, {"3mm", 3.0},          {"abc", 0.0},          {"", 0.0},
                 {"-2", -2.0},   {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e999", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(ThicknessFromText(c.text), c.value) << c.text;
    }
}

TEST_F(LayerEditorTest, TheThicknessIsWrittenBackWithTwoDecimalsAndAnInfiniteTextKeepsTheOld) {
    CLoadModel& m = ThreeLayers();
    CLayerEditorDlg dlg(*CKvDoc::Current());
    dlg.OnInitDialog();
    dlg.ThicknessEdit()->setText("7.126");
    dlg.OnThicknessKillFocus();
    EXPECT_EQ(m.layer_edit.pad_thickness, 7.126);
    EXPECT_EQ(dlg.ThicknessEdit()->text().toStdString(), "7.13");
    dlg.ThicknessEdit()->setText("inf");
    dlg.OnThicknessKillFocus();
    EXPECT_EQ(m.layer_edit.pad_thickness, 7.126);
    EXPECT_EQ(dlg.ThicknessEdit()->text().toStdString(), "7.13");
}

}  // namespace
}  // namespace dovo::editor::test
