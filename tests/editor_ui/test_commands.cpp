// The document's commands: which are enabled and checked per load type and switch, what each changes and which hint
// it sends, saving and the load number, and the pattern-layer commands on loads with too few layers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/editor_ui/dialogs.hpp"
#include "dovo/editor_ui/ids.hpp"
#include "editor_ui_support.hpp"

namespace dovo::editor::test {
namespace {

// A view that only writes down the hints it receives.
class HintRecorder : public ui::View {
    Q_OBJECT
public:
    void OnDraw(QPainter&) override {}
    void OnUpdate(ui::View*, long hint, void*) override { hints.push_back(hint); }
    std::vector<long> hints;
};

class CommandsTest : public EditorTest {
protected:
    // Runs a command of the document and gives the hints it sent.
    std::vector<long> Run(CKvDoc& doc, int id) {
        HintRecorder recorder;
        recorder.SetDocument(&doc);
        EXPECT_TRUE(doc.Commands().Execute(id)) << id;
        recorder.SetDocument(nullptr);
        return recorder.hints;
    }
    ui::CommandState State(CKvDoc& doc, int id) {
        ui::CommandState state;
        EXPECT_TRUE(doc.Commands().Update(id, state)) << id;
        return state;
    }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST(LoadNumberFromPath, TheLeadingDigitsOfTheLastTwoCharacters) {
    const struct {
        const char* path;
        int number;
    } cases[] = {{"L07", 7}, {"A1", 0}, {"/x/LOAD.L12", 12}, {"5", 5}, {"", 0}, {"9x", 9}, {"ab", 0}, {"L00", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(LoadNumberFromPath(c.path), c.number) << c.path;
    }
}

TEST_F(CommandsTest, EnabledAndCheckedFollowTheLoadTypeAndTheSwitches) {
    const struct {
        int load_type;
        int id;
        bool enabled;
        bool checked;
    } cases[] = {
        {1, cmd::kColumnsToMax, true, false},
        {2, cmd::kColumnsToMax, false, false},
        {1, cmd::kColumnsToMin, true, false},
        {4, cmd::kColumnsToMin, false, false},
        {2, cmd::kAutoUpdate, true, true},
        {4, cmd::kViewLoadMarks, true, false},
        {2, cmd::kViewLoadMarks, false, false},
        {4, cmd::kViewAxles, false, false},
        {4, cmd::kViewZones, false, false},
        {2, cmd::kStatistics, true, false},
        {2, cmd::kSaveAndUpdate, true, false},
        {2, 4000, true, true},
        {2, 4001, true, false},
        {2, 4010, true, true},
        {2, 4011, true, false},
        {2, 4012, false, false},
        {2, 4013, false, false},
        {2, cmd::kOverhang, true, false},
    };
    for (const auto& c : cases) {
        app_.reset();
        CKvDoc& doc = StartOn(c.load_type);
        const ui::CommandState state = State(doc, c.id);
        EXPECT_EQ(state.enabled, c.enabled) << c.load_type << " " << c.id;
        EXPECT_EQ(state.checked, c.checked) << c.load_type << " " << c.id;
    }
}

TEST_F(CommandsTest, EachCommandChangesItsSwitchAndSendsItsHint) {
    CKvDoc& doc = StartOn(2);
    CLoadModel& m = doc.Model();
    const struct {
        int id;
        std::vector<long> hints;
    } cases[] = {
        {cmd::kCentreBoth, {6}},     {cmd::kCentreLength, {6}},   {cmd::kCentreWidth, {6}},
        {cmd::kAlignLengthEnd, {9}}, {cmd::kTurnLayer, {9}},      {cmd::kViewAngle1 + 2, {1}},
        {cmd::kToggleWhite, {2}},    {cmd::kToggleCaptions, {3}}, {cmd::kToggleMarkedFaces, {4}},
        {cmd::kToggleDetailed, {5}}, {cmd::kRedraw, {7}},         {cmd::kAutoUpdate, {}},
        {cmd::kAutoUpdate, {7}},     {cmd::kViewTopFrame, {12}},  {cmd::kViewCornerPosts, {11}},
        {cmd::kViewAxles, {14}},     {cmd::kColumnsToMax, {}},    {4010, {9}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(doc, c.id), c.hints) << c.id;
    }
    EXPECT_EQ(m.view.view_kind_3d, 1);
    EXPECT_EQ(m.view.corner_3d, 3);
    EXPECT_TRUE(m.switches.white_drawing);
    EXPECT_TRUE(doc.auto_update);
    const struct {
        int id;
        int kind, corner;
    } directions[] = {{2000, 1, 1}, {2003, 1, 4}, {2004, 4, 1}, {2005, 2, 1}, {2006, 4, 3}, {2007, 2, 3}, {2016, 3, 1}};
    for (const auto& d : directions) {
        Run(doc, d.id);
        EXPECT_EQ(m.view.view_kind_3d, d.kind) << d.id;
        EXPECT_EQ(m.view.corner_3d, d.corner) << d.id;
    }
    // The wait pointer comes and goes.
    const std::vector<int16_t> pointers = host_.Pointers();
    ASSERT_GE(pointers.size(), 2u);
    EXPECT_EQ(pointers.back(), ui::kPointerDefault);
}

TEST_F(CommandsTest, NextAndPreviousLayerStopAtTheEndsWithABeep) {
    CKvDoc& doc = StartOn(2);
    CLoadModel& m = doc.Model();
    m.layers.push_back(std::make_unique<CLoadLayer>());  // layers 0, 1, 2
    m.current_layer = 1;
    EXPECT_EQ(Run(doc, cmd::kNextLayer), std::vector<long>{8});
    EXPECT_EQ(m.current_layer, 2);
    const int beeps = host_.BeepCount();
    EXPECT_EQ(Run(doc, cmd::kNextLayer), std::vector<long>{});
    EXPECT_EQ(m.current_layer, 2);
    EXPECT_EQ(host_.BeepCount(), beeps + 1);
    EXPECT_EQ(Run(doc, cmd::kPrevLayer), std::vector<long>{8});
    EXPECT_EQ(Run(doc, cmd::kPrevLayer), std::vector<long>{});
    EXPECT_EQ(m.current_layer, 1);
}

TEST_F(CommandsTest, SelectBoxPressedTwiceKeepsTheOneDialog) {
    CKvDoc& doc = StartOn(2);
    Run(doc, cmd::kSelectBox);
    QPointer<QDialog> first = doc.select_box_dialog;
    ASSERT_FALSE(first.isNull());
    Run(doc, cmd::kSelectBox);
    EXPECT_EQ(doc.select_box_dialog.data(), first.data());
}

TEST_F(CommandsTest, TheModalDialogsAreShownAndOverhangSendsItsHintWhateverTheAnswer) {
    CKvDoc& doc = StartOn(2);
    Run(doc, cmd::kStatistics);
    Run(doc, cmd::kViewRestrictions);
    EXPECT_EQ(Run(doc, cmd::kOverhang), std::vector<long>{2});
    EXPECT_EQ(host_.ModalNames(), (std::vector<std::string>{"LoadStatistics", "Restrictions", "Overhang"}));
}

TEST_F(CommandsTest, PatternCommandsOnALoadWithTooFewLayersChangeNothing) {
    CKvDoc& doc = StartOn(2);
    CLoadModel& m = doc.Model();
    ASSERT_EQ(m.layers.size(), 2u);  // layer 0 and one load layer
    const LayerEditing before = m.layer_edit;
    const int beeps = host_.BeepCount();

    EXPECT_EQ(Run(doc, 4000), std::vector<long>{});  // no layer 3
    EXPECT_EQ(host_.BeepCount(), beeps + 1);
    EXPECT_EQ(m.layer_edit.pattern_p, before.pattern_p);
    EXPECT_EQ(m.current_layer, 1);

    host_.Answer(ui::MsgAnswer::Yes);  // copy layer 3 into 4
    host_.Answer(ui::MsgAnswer::Yes);  // add a fourth layer: only a second one comes
    EXPECT_EQ(Run(doc, 4006), std::vector<long>{});
    EXPECT_EQ(host_.BeepCount(), beeps + 2);
    EXPECT_EQ(m.layer_edit.pattern_a, before.pattern_a);
    EXPECT_EQ(m.current_layer, 1);

    // 4001 clears P before it refuses.
    const std::size_t messages = Messages().size();
    EXPECT_EQ(Run(doc, 4001), std::vector<long>{});
    EXPECT_FALSE(m.layer_edit.pattern_p);
    EXPECT_EQ(Messages().size(), messages + 1);

    // 4009 needs four load layers.
    EXPECT_EQ(Run(doc, 4009), std::vector<long>{});
    EXPECT_EQ(Messages().size(), messages + 2);

    // A question answered No stops.
    host_.Answer(ui::MsgAnswer::No);
    EXPECT_EQ(Run(doc, 4007), std::vector<long>{});
}

TEST_F(CommandsTest, PatternCopiesOnFourLoadLayers) {
    CKvDoc& doc = StartOn(2);
    CLoadModel& m = doc.Model();
    while (m.layers.size() < 5) {
        m.layers.push_back(std::make_unique<CLoadLayer>());
    }
    host_.Answer(ui::MsgAnswer::Yes);
    EXPECT_EQ(Run(doc, 4007), std::vector<long>{9});  // layer 1 into layer 4
    EXPECT_EQ(m.current_layer, 4);
    EXPECT_EQ(m.layers[4]->blocks.size(), m.layers[1]->blocks.size());
    EXPECT_FALSE(m.layer_edit.pattern_p || m.layer_edit.pattern_a || m.layer_edit.pattern_b);
}

// Saving: the question on a violation, the message on an empty load, the load number from the path, a failed write.
class SaveTest : public CommandsTest {
protected:
    CKvDoc& StartWith(dovo::test_support::LoadFileBuilder b, const std::string& new_load = "") {
        const std::string load = WriteLoad("LOAD.L01", b);
        std::string text = CommandText(load);
        if (!new_load.empty()) {
            text = load + "\"" + new_load + "\"" + settings_;
        }
        EXPECT_TRUE(Start(text));
        return *CKvDoc::Current();
    }
    static dovo::test_support::LoadFileBuilder Heavy() {
        dovo::test_support::LoadFileBuilder b = SmallLoad(2);
        b.types[0].weight = 5000;  // far beyond the maximum gross weight
        return b;
    }
    std::string NewLoad() const { return scratch_ / "NEW.L01"; }
};

TEST_F(SaveTest, AViolationAnsweredNoSavesNothingAndTheEditorStays) {
    CKvDoc& doc = StartWith(Heavy());
    const std::string before = ReadBytes(app_->LoadPath());
    host_.Answer(ui::MsgAnswer::No);
    Run(doc, cmd::kSaveAndUpdate);
    EXPECT_TRUE(doc.Model().stats.violation);
    EXPECT_EQ(ReadBytes(app_->LoadPath()), before);
    EXPECT_NE(app_->MainWindow(), nullptr);
}

TEST_F(SaveTest, AViolationAnsweredYesWritesTheNewLoadWithItsNumberAndEnds) {
    CKvDoc& doc = StartWith(Heavy());
    host_.Answer(ui::MsgAnswer::Yes);
    Run(doc, cmd::kSaveAsNewLoad);
    const std::unique_ptr<CLoadModel> saved =
        ReadLoadFile(NewLoad(), LoadReadSettings::FromProfile(ProfileFile())).model;
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->header.load_number, 1);
}

TEST_F(SaveTest, AnEmptyLoadIsNotSaved) {
    dovo::test_support::LoadFileBuilder b = SmallLoad(2);
    b.boxes.clear();
    for (const bool update : {true, false}) {
        app_.reset();
        CKvDoc& doc = StartWith(b);
        const std::size_t before = Messages().size();
        Run(doc, update ? cmd::kSaveAndUpdate : cmd::kSaveAsNewLoad);
        ASSERT_EQ(Messages().size(), before + 1);
        const std::string text = Messages().back();
        EXPECT_NE(text.find(DictText(text::kSaveEmpty)), std::string::npos);
        EXPECT_EQ(text.find(DictText(text::kSaveKeepsStored)) != std::string::npos, update);
        EXPECT_FALSE(std::filesystem::exists(NewLoad()));
    }
}

TEST_F(SaveTest, AFailedWriteSaysWhyAndKeepsTheEditorOpen) {
    const std::string new_load = std::string(scratch_ / "missing") + "/NEW.L01";
    CKvDoc& doc = StartWith(Heavy(), new_load);
    host_.Answer(ui::MsgAnswer::Yes);
    const std::size_t before = Messages().size();
    Run(doc, cmd::kSaveAsNewLoad);
    EXPECT_GT(Messages().size(), before + 1);
    // The reason, told while the wait pointer of the write is up.
    const std::vector<std::string> calls = MessagesAndPointers();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{"pointer 11", "Failed to save document.\nPath/File access error: " + new_load,
                                        "pointer 0"}));
    EXPECT_NE(app_->MainWindow(), nullptr);
    EXPECT_EQ(CKvDoc::Current(), &doc);
}

}  // namespace
}  // namespace dovo::editor::test

#include "test_commands.moc"
