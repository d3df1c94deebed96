// What the editor tells the person: the dictionary's message boxes and questions, the status texts, and the words and
// boxes of what the model gives back.
#include <gtest/gtest.h>

#include <map>

#include "dovo/editor_model/text_support.hpp"
#include "dovo/editor_ui/messages.hpp"
#include "dovo/lang/language_file.hpp"
#include "dovo/win/error.hpp"
#include "recording_host.hpp"
#include "scratch.hpp"

namespace dovo::editor {
namespace {

using test_support::ScratchFolder;
using ui::MsgAnswer;
using ui::MsgButtons;
using ui::RecordingHost;
using ui::ScopedHost;

struct RecordingStatusBar : StatusBar {
    void SetText(const std::string& text, bool repaint) override {
        texts.push_back(text);
        repaints.push_back(repaint);
    }
    std::vector<std::string> texts;
    std::vector<bool> repaints;
};

// A dictionary of a caption and three lines for one test, removed afterwards.
class WithDictionary : public ::testing::Test {
protected:
    void SetUp() override {
        const std::map<int, std::string> texts = {
            {2070, "Caption"}, {2054, "Second line."}, {2055, "First line."}, {2056, "Third line."}};
        ASSERT_EQ(LoadDictionaryIndex(dir_.Write("kvus.lan", lang::BuildLanguageFile(texts))), 1);
    }
    void TearDown() override { UnloadDictionary(); }
    ScratchFolder dir_;
    RecordingHost host_;
    ScopedHost scope_{host_};
};

TEST_F(WithDictionary, DictionaryMessagesJoinTheirLinesUnderTheCaption) {
    ShowDictMessage(2055, 0);
    ShowDictMessage(2055, 2054);
    ShowDictMessage(2055, 65536, 2056);  // 65536 is 0 as an unsigned 16-bit number
    ASSERT_EQ(host_.Calls().size(), 3u);
    EXPECT_EQ(host_.Calls()[0].request.text, "First line.");
    EXPECT_EQ(host_.Calls()[1].request.text, "First line.\nSecond line.");
    EXPECT_EQ(host_.Calls()[2].request.text, "First line.\nThird line.");
    EXPECT_EQ(host_.Calls()[0].request.title, "Caption");
    EXPECT_EQ(host_.Calls()[0].request.buttons, MsgButtons::Ok);
}

TEST_F(WithDictionary, QuestionsAnswerYesOrNo) {
    host_.Answer(MsgAnswer::Yes);
    host_.Answer(MsgAnswer::No);
    EXPECT_EQ(AskDictQuestion(2055, 2054, 2056), 6);
    EXPECT_EQ(AskDictQuestion(2055), 7);
    EXPECT_EQ(host_.Calls()[0].request.text, "First line.\nSecond line.\nThird line.");
    EXPECT_EQ(host_.Calls()[0].request.buttons, MsgButtons::YesNo);
}

TEST_F(WithDictionary, StatusTextsNeedAStatusBar) {
    ShowStatusText(2055, true);  // no status bar: nothing, not even the beep
    SetStatusText("ignored");
    EXPECT_EQ(host_.BeepCount(), 0);
    RecordingStatusBar bar;
    ScopedStatusBar status_bar(&bar);
    ShowStatusText(2055, true);
    ShowStatusText(2054, false);
    SetStatusText("direct");
    EXPECT_EQ(bar.texts, (std::vector<std::string>{"First line.", "Second line.", "direct"}));
    EXPECT_EQ(bar.repaints, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(host_.BeepCount(), 1);
}

// Every message the model gives back, in the words the person reads.
TEST(ModelMessages, EachHasItsWords) {
    using Id = ModelMessage::Id;
    const struct {
        ModelMessage message;
        std::string text;
    } cases[] = {
        {{Id::kDictionaryNotOpened, {}, "No dictionary"}, "No dictionary"},
        {{Id::kErrorNumber, {2800, 0}, {}}, "Error: 2800"},
        {{Id::kFileError, {2, 13}, {}}, "Archive Error:: 2 13"},
        {{Id::kArchiveError, {3, 0}, {}}, "Archive Error:: 3"},
        {{Id::kInnerTypeNotFound, {9, 0}, {}}, "InnerType 9 Not Found."},
        {{Id::kTooManyInnerTypes, {101, 100}, {}}, "The load has 101 box types; a load file holds at most 100."},
        {{Id::kTooManyLayers, {247, 246}, {}}, "The load has 247 layers; a load file holds at most 246."},
        {{Id::kTooManyBoxes, {40000, 32767}, {}}, "The load has 40000 boxes; a load file holds at most 32767."},
        {{Id::kSaveFailed, {win::kPermissionDenied, 0}, "/loads/X.L01"},
         "Failed to save document.\nPermission denied: /loads/X.L01"},
        {{Id::kSaveFailed, {win::kPathFileAccess, 0}, "/none/X.L01"},
         "Failed to save document.\nPath/File access error: /none/X.L01"},
        {{Id::kBlockNotInList, {}, {}}, "posHit is NULL."},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageText(c.message), c.text) << int(c.message.id);
}

// The messages go into the application's OK box under its title, one box each, in the order given; the fixed boxes
// of the editor look the same.
TEST(ModelMessages, EachIsAnOkBoxInOrder) {
    RecordingHost host;
    ScopedHost scope(host);
    const ScopedAppTitle title("stackpad");
    Tell({{ModelMessage::Id::kInnerTypeNotFound, {7, 0}, {}}, {ModelMessage::Id::kArchiveError, {3, 0}, {}}});
    ShowErrorNumber(2700);
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::string>{"InnerType 7 Not Found.", "Archive Error:: 3", "Error: 2700"}));
    for (const auto& call : host.Calls()) {
        EXPECT_EQ(call.request.title, "stackpad");
        EXPECT_EQ(call.request.buttons, MsgButtons::Ok);
    }
    Tell({});
    EXPECT_EQ(host.Calls().size(), 3u);
}

}  // namespace
}  // namespace dovo::editor
