// Start-up and the open loop: the command text, the file dialog, the kernel file opened and deleted, the reports
// shown one after another, the "no reports" box and the exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "dovo/gk/gk.hpp"
#include "dovo/gk/properties.hpp"
#include "dovo/gk/trace.hpp"
#include "dovo/lang/language_file.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/ui/qt_host.hpp"
#include "dovo/win/error.hpp"
#include "recording_host.hpp"
#include "viewer_test_support.hpp"

namespace dovo::viewer::test {
namespace {

using dovo::ui::EndProgramRequested;
using dovo::ui::ModalDialog;
using dovo::ui::RecordingHost;

TEST(PendingPathFromCommand, QuotesBlanksAndRelativePaths) {
    const struct {
        std::string command;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"\"", ""},                                                // one quote: empty, the dialog opens
        {"\"\"", ""},                                              //
        {"\"/data/my loads/a b.DLF\"", "/data/my loads/a b.DLF"},  // one quoted path with blanks
        {"  /data/x.DLF  ", "/data/x.DLF"},                        // blanks trimmed
        {"\"/data/x.DLF", "/data/x.DLF"},                          // only the first quote
        {"x.DLF\"", "/start/x.DLF"},                               // only the last quote; relative to the start folder
        {"Reports/x.DLF", "/start/Reports/x.DLF"},                 //
        {"/a\"b\".DLF", "/a\"b\".DLF"},                            // inner quotes stay
        {"C:\\loads\\x.DLF", "C:\\loads\\x.DLF"},                  // a drive path counts as absolute
        {"-x.DLF", "/start/-x.DLF"},                               // no switch is recognised
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PendingPathFromCommand(c.command, "/start"), c.expected) << c.command;
    }
}

TEST(LoadFileFilter, TheDialogShowsOnePatternList) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Load Files (*.DLF)", "Load Files (*.DLF)"},
        {"Ladedateien  (*.dlf)", "Ladedateien (*.DLF)"},  // the pattern is the load files' whatever the text says
        {"Load Files", "Load Files (*.DLF)"},
        {"(*.DLF)", "(*.DLF) (*.DLF)"},  // nothing but the list: the text stays whole
    };
    for (const auto& c : cases) {
        dovo::ui::FileDialogRequest request;
        request.filters = {LoadFileFilter(c.text)};
        EXPECT_EQ(dovo::ui::FileDialogFilter(request), c.shown) << c.text;
    }
}

TEST(FolderOfChoice, TextBeforeTheLastSeparator) {
    EXPECT_EQ(FolderOfChoice("/data/loads/a.DLF"), "/data/loads");
    EXPECT_EQ(FolderOfChoice("C:a.DLF"), "C");
    EXPECT_EQ(FolderOfChoice("C:\\x\\a.DLF"), "C:\\x");
    EXPECT_EQ(FolderOfChoice("a.DLF"), "");
}

// The review window as the loop sees it: a modal dialog; the recording host's scripted handlers act for a person.
class FakeReview : public ModalDialog {
public:
    std::string DialogName() const override { return "Report Review"; }
    int Exec() override { return 0; }
};

class OpenLoopTest : public ViewerTest {
protected:
    void SetUp() override {
        auto& folders = dovo::shared::Shared().folders;
        folders.ProgramFolder = Home();
        folders.TutorFolder = Home() + "Tutor/";
        std::map<int, std::string> texts;
        for (int id : kViewerTextIds) {
            texts[id] = "T" + std::to_string(id);
        }
        Put("Tutor/kvus.lan", dovo::lang::BuildLanguageFile(texts));
        Put("dvsetup.ini", "[Paths]\r\nProgram=" + Home() + "\r\n[Dictionary]\r\nDictPath=" + Home() +
                               "Tutor/\r\nLangFile=kvus.lan\r\n");
    }

    // A load file of the kernel with `reports` reports and, unless marker is empty, a marker outer of that name.
    std::string MakeLoadFile(const std::string& name, int reports, const std::string& marker) {
        const int32_t file = dovo::gk::GkNewFile();
        const int32_t load = dovo::gk::GkFileNewLoad(file);
        if (!marker.empty()) {
            dovo::gk::GkSetString(dovo::gk::GkLoadNewBoxOuter(load), dovo::gk::prop::kOuterName, marker);
        }
        for (int i = 0; i < reports; ++i) {
            dovo::gk::GkRptNewPage(dovo::gk::GkLoadNewReport(load, 794, 1123));
        }
        const std::string path = HomePath("Reports/" + name);
        std::filesystem::create_directories(HomePath("Reports"));
        EXPECT_EQ(dovo::gk::GkFileSave(file, path), 0);
        dovo::gk::GkDeleteFile(file);
        return path;
    }

    // Runs the loop until it ends; its exit status.
    int Run() {
        try {
            RunOpenLoop([] { return std::make_unique<FakeReview>(); });
        } catch (const EndProgramRequested& end) {
            return end.exit_code;
        }
        return -1;
    }

    // Each review shown records the report and the annotation background it was shown with.
    void RecordReviews(int count) {
        for (int i = 0; i < count; ++i) {
            host_.AnswerModal([this](ModalDialog& dialog) {
                EXPECT_EQ(dialog.DialogName(), "Report Review");
                shown_.push_back(Folio().CurrentReport);
                backgrounds_.push_back(Folio().anno_style.back_colour);
                Folio().anno_style.back_colour = 0x123456;  // reset before the next report
                return 0;
            });
        }
    }

    std::vector<const RecordingHost::Call*> FileDialogs() const {
        std::vector<const RecordingHost::Call*> calls;
        for (const auto& call : host_.Calls()) {
            if (call.kind == RecordingHost::Call::FileDialog) {
                calls.push_back(&call);
            }
        }
        return calls;
    }

    std::vector<int32_t> shown_;
    std::vector<uint32_t> backgrounds_;
};

TEST_F(OpenLoopTest, CommandPathShowsEveryReportThenTheDialogInTheProgramFolder) {
    Folio().PendingFilePath = MakeLoadFile("THREE.DLF", 3, "dvViewerData");
    RecordReviews(3);
    host_.AnswerFile(std::nullopt);  // Cancel
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(shown_.size(), 3u);
    EXPECT_TRUE(shown_[0] != 0 && shown_[1] != 0 && shown_[2] != 0 && shown_[0] != shown_[1] && shown_[1] != shown_[2]);
    EXPECT_EQ(backgrounds_, (std::vector<uint32_t>{0x00FFFF, 0x00FFFF, 0x00FFFF}));
    EXPECT_EQ(Folio().CurrentReport, 0);
    EXPECT_EQ(Folio().anno_style.font_name, "Arial");
    EXPECT_EQ(Folio().print_settings.copies, 1);
    const auto dialogs = FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->file.folder, Home());
    ASSERT_EQ(dialogs[0]->file.filters.size(), 1u);
    EXPECT_EQ(dialogs[0]->file.filters[0].description, "T3738");
    EXPECT_EQ(dialogs[0]->file.filters[0].patterns, "*.DLF");
    EXPECT_TRUE(host_.MessageTexts().empty());
}

TEST_F(OpenLoopTest, ChosenFilesOpenOneAfterTheOtherAndTheDialogFollowsTheLastChoice) {
    host_.AnswerFile(SampleReport("DPONLY.DLF"));  // only the "dvViewerDP" marker: its reports are shown
    host_.AnswerFile(SampleReport("PALLET.DLF"));
    host_.AnswerFile(std::nullopt);
    RecordReviews(2);
    dovo::gk::ScopedTrace trace;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(shown_.size(), 2u);
    const auto dialogs = FileDialogs();
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0]->file.folder, Home());
    EXPECT_EQ(dialogs[1]->file.folder, (dovo::test_support::SampleInstall() / "Reports").string());
    const auto calls = trace.Stop();
    const auto count = [&](const std::string& name) {
        return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(name, 0) == 0; });
    };
    EXPECT_EQ(count("GkNewFile("), 2);
    EXPECT_EQ(count("GkDeleteFile("), 1);  // the first file goes when the second opens; the last one stays
    EXPECT_EQ(count("GkFileLoad("), 2);
    EXPECT_NE(Folio().LoadFileHandle, 0);
}

TEST_F(OpenLoopTest, LoadsWithoutMarkerOrReportsAndUnreadableFilesSayNoReportsAndAskAgain) {
    const std::string damaged = Put("Reports/BROKEN.DLF", "<dovoload><report");
    const std::string marker_only = MakeLoadFile("MARKER.DLF", 0, "dvViewerData");
    // An empty load saved by the kernel: a marker-less file without reports.
    const int32_t file = dovo::gk::GkNewFile();
    dovo::gk::GkFileNewLoad(file);
    const std::string empty = HomePath("Reports/EMPTY.DLF");
    ASSERT_EQ(dovo::gk::GkFileSave(file, empty), 0);
    dovo::gk::GkDeleteFile(file);
    const std::string barrel =
        Put("Reports/BARREL.DLF", "<dovoLoadFile version=\"1\">\n<load>\n<outer ref=\"1\" kind=\"barrel\"/>\n"
                                  "</load>\n</dovoLoadFile>\n");
    const std::string missing = HomePath("Reports/MISSING.DLF");
    const std::string folder = Home() + "Reports";
    for (const std::string& path : {SampleReport("NOMARK.DLF"), marker_only, damaged, barrel, empty, missing, folder}) {
        host_.AnswerFile(path);
    }
    host_.AnswerFile(std::nullopt);
    EXPECT_EQ(Run(), 0);
    // The text, the file, and for a file that did not load the kernel's line on why.
    EXPECT_EQ(host_.MessageTexts(),
              (std::vector<std::string>{
                  "T3765\n" + SampleReport("NOMARK.DLF"), "T3765\n" + marker_only,
                  "T3765\n" + damaged + "\nThe file is not a load file: Error parsing start element tag on line 1.",
                  "T3765\n" + barrel + "\nThe file is damaged: the element <outer> on line 3 is not valid.",
                  "T3765\n" + empty, "T3765\n" + missing + "\nThe file cannot be read: No such file or directory.",
                  "T3765\n" + folder + "\nThe file cannot be read: Is a directory."}));
    EXPECT_EQ(host_.BeepCount(), 7);
    EXPECT_EQ(FileDialogs().size(), 8u);
    for (const auto& call : host_.Calls()) {
        if (call.kind == RecordingHost::Call::Message) {
            EXPECT_EQ(call.request.title, "T48");
            EXPECT_EQ(call.request.icon, dovo::ui::MsgIcon::Critical);
        }
    }
}

// Rings of outers (outers placing each other) are damaged files: no reports, said so, and the dialog again. A tree of
// outers 8 levels deep of 8 shows its report.
TEST_F(OpenLoopTest, RingsOfOutersSayNoReportsATreeOfOutersShowsItsReport) {
    const std::string data = std::string(DOVO_TEST_DATA_DIR) + "/gk/";
    for (const char* name : {"ring_of_two.dlf", "ring_of_three.dlf", "tree_8_of_8.dlf"}) host_.AnswerFile(data + name);
    host_.AnswerFile(std::nullopt);
    RecordReviews(1);
    EXPECT_EQ(Run(), 0);
    const std::string ring =
        "\nThe file is damaged: the element <load> on line 3 holds outers that place each other in a ring.";
    EXPECT_EQ(host_.MessageTexts(), (std::vector<std::string>{"T3765\n" + data + "ring_of_two.dlf" + ring,
                                                              "T3765\n" + data + "ring_of_three.dlf" + ring}));
    EXPECT_EQ(shown_.size(), 1u);
    EXPECT_EQ(FileDialogs().size(), 4u);
}

TEST_F(OpenLoopTest, AnnotationsAreNotEditableForAnyFile) {
    Folio().PendingFilePath = MakeLoadFile("TWO.DLF", 2, "dvViewerDP");
    Folio().AnnotationsEditable = kTrue;
    std::vector<int16_t> editable;
    for (int i = 0; i < 2; ++i) {
        host_.AnswerModal([&](ModalDialog&) {
            editable.push_back(Folio().AnnotationsEditable);
            return 0;
        });
    }
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(editable, (std::vector<int16_t>{kFalse, kFalse}));
}

TEST_F(OpenLoopTest, AnyOtherFailureEndsWithStatusOneAndNoMessage) {
    Folio().PendingFilePath = SampleReport("PALLET.DLF");
    host_.AnswerModal([](ModalDialog&) -> int { throw dovo::win::SuiteError(5, "bad call"); });
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_NE(err.find("bad call"), std::string::npos);
    EXPECT_TRUE(host_.MessageTexts().empty());
}

}  // namespace
}  // namespace dovo::viewer::test
