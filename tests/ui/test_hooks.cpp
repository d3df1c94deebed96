#include <gtest/gtest.h>

#include "dovo/ui/hooks.hpp"
#include "recording_host.hpp"

using namespace dovo::ui;

TEST(RecordingHostTest, AnswersFromTheScriptInOrderThenWithTheFirstButton) {
    RecordingHost host;
    host.Answer(MsgAnswer::No);
    host.Answer(MsgAnswer::Cancel);
    ScopedHost scope(host);

    EXPECT_EQ(ShowMessage("first", "T", MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::No);
    EXPECT_EQ(ShowMessage("second", "T", MsgButtons::OkCancel), MsgAnswer::Cancel);
    EXPECT_EQ(ShowMessage("third", "T", MsgButtons::YesNoCancel), MsgAnswer::Yes);  // script used up

    ASSERT_EQ(host.Calls().size(), 3u);
    const MessageBoxRequest& first = host.Calls()[0].request;
    EXPECT_EQ(first.text, "first");
    EXPECT_EQ(first.title, "T");
    EXPECT_EQ(first.buttons, MsgButtons::YesNo);
    EXPECT_EQ(first.icon, MsgIcon::Question);
    EXPECT_EQ(host.MessageTexts(), (std::vector<std::string>{"first", "second", "third"}));
}

TEST(RecordingHostTest, UnscriptedBoxAnswersTheFirstButtonOfItsSet) {
    struct Case {
        MsgButtons buttons;
        MsgAnswer answer;
    } cases[] = {
        {MsgButtons::Ok, MsgAnswer::Ok},
        {MsgButtons::OkCancel, MsgAnswer::Ok},
        {MsgButtons::AbortRetryIgnore, MsgAnswer::Abort},
        {MsgButtons::YesNoCancel, MsgAnswer::Yes},
        {MsgButtons::YesNo, MsgAnswer::Yes},
        {MsgButtons::RetryCancel, MsgAnswer::Retry},
    };
    RecordingHost host;
    for (const auto& c : cases) {
        MessageBoxRequest request;
        request.buttons = c.buttons;
        EXPECT_EQ(host.MessageBox(request), c.answer) << static_cast<int>(c.buttons);
    }
}

TEST(RecordingHostTest, RecordsBeepsAndTheEndInCallOrder) {
    RecordingHost host;
    ScopedHost scope(host);
    Beep();
    ShowMessage("x");
    Beep();
    try {
        EndProgram(3);
        FAIL() << "EndProgram returned";
    } catch (const EndProgramRequested& e) {
        EXPECT_EQ(e.exit_code, 3);
    }
    EXPECT_EQ(host.BeepCount(), 2);
    ASSERT_EQ(host.Calls().size(), 4u);
    EXPECT_EQ(host.Calls()[0].kind, RecordingHost::Call::BeepCall);
    EXPECT_EQ(host.Calls()[1].kind, RecordingHost::Call::Message);
    EXPECT_EQ(host.Calls()[2].kind, RecordingHost::Call::BeepCall);
    EXPECT_EQ(host.Calls()[3].kind, RecordingHost::Call::End);
    EXPECT_EQ(host.Calls()[3].exit_code, 3);
}

TEST(ScopedHostTest, RestoresThePreviousHost) {
    Host& original = CurrentHost();
    RecordingHost outer;
    RecordingHost inner;
    {
        ScopedHost outer_scope(outer);
        EXPECT_EQ(&CurrentHost(), &outer);
        {
            ScopedHost inner_scope(inner);
            EXPECT_EQ(&CurrentHost(), &inner);
            Beep();
        }
        EXPECT_EQ(&CurrentHost(), &outer);
        Beep();
    }
    EXPECT_EQ(&CurrentHost(), &original);
    EXPECT_EQ(inner.BeepCount(), 1);
    EXPECT_EQ(outer.BeepCount(), 1);
}

TEST(ScopedHostTest, SetHostNullRestoresTheDefault) {
    Host& original = CurrentHost();
    RecordingHost host;
    SetHost(&host);
    EXPECT_EQ(&CurrentHost(), &host);
    SetHost(nullptr);
    EXPECT_EQ(&CurrentHost(), &original);
    // The default host answers without anyone there.
    EXPECT_EQ(ShowMessage("q", "t", MsgButtons::RetryCancel), MsgAnswer::Retry);
}

TEST(LogHostTest, WritesTitleAndTextToItsSink) {
    std::vector<std::string> log;
    LogHost host([&log](const std::string& line) { log.push_back(line); });
    ScopedHost scope(host);
    EXPECT_EQ(ShowMessage("Pallet file not found.", "Pallet Export", MsgButtons::YesNo), MsgAnswer::Yes);
    EXPECT_EQ(ShowMessage("no title"), MsgAnswer::Ok);
    Beep();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "Pallet Export: Pallet file not found.");
    EXPECT_EQ(log[1], "no title");
}

TEST(EndProgramDeathTest, DefaultAndLogHostsExitWithTheCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EndProgram(7), ::testing::ExitedWithCode(7), "");
    EXPECT_EXIT(LogHost([](const std::string&) {}).EndProgram(2), ::testing::ExitedWithCode(2), "");
}

TEST(RecordingHostTest, PointersInCallOrderPendingRunsCountedAndAClockThatStandsStill) {
    RecordingHost host;
    ScopedHost scope(host);
    SetPointer(kPointerHourglass);
    ShowMessage("x");
    SetPointer(kPointerDefault);
    for (int i = 0; i < 1000; ++i) {
        RunPendingMessages();
    }
    EXPECT_EQ(host.Pointers(), (std::vector<int16_t>{kPointerHourglass, kPointerDefault}));
    ASSERT_EQ(host.Calls().size(), 3u);  // pending runs are counted, not recorded
    EXPECT_EQ(host.Calls()[1].kind, RecordingHost::Call::Message);
    EXPECT_EQ(host.PendingMessageRuns(), 1000);

    EXPECT_EQ(Now(), (LocalDateTime{2024, 3, 5, 14, 30, 15, 0}));
    host.SetNow(LocalDateTime{1999, 12, 31, 23, 59, 59, 999});
    EXPECT_EQ(Now(), (LocalDateTime{1999, 12, 31, 23, 59, 59, 999}));
}

// A host written before the pointer, pending-message and clock hooks still builds and gets their defaults.
TEST(HostDefaultsTest, NewHooksDoNothingAndTheClockIsTheSystemClock) {
    struct OldHost : Host {
        MsgAnswer MessageBox(const MessageBoxRequest&) override { return MsgAnswer::Ok; }
        void Beep() override {}
        [[noreturn]] void EndProgram(int code) override { throw EndProgramRequested(code); }
    } old;
    ScopedHost scope(old);
    SetPointer(kPointerHourglass);
    RunPendingMessages();
    const LocalDateTime now = Now();
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12 && now.day >= 1 && now.day <= 31);
    EXPECT_TRUE(now.hour >= 0 && now.hour <= 23 && now.minute <= 59 && now.second <= 59 && now.millisecond <= 999);
}

namespace {

// A dialog that records whether anyone showed it.
struct ProbeDialog : ModalDialog {
    std::string DialogName() const override { return "Probe"; }
    int Exec() override {
        ++shown;
        return 42;
    }
    int shown = 0;
    std::string seen_by_handler;
};

}  // namespace

TEST(RecordingHostTest, ModalDialogsGoToTheScriptedHandlerAndAreNeverShown) {
    RecordingHost host;
    ScopedHost scope(host);
    host.AnswerModal([](ModalDialog& dialog) {
        static_cast<ProbeDialog&>(dialog).seen_by_handler = dialog.DialogName();
        return kDialogOk;
    });
    ProbeDialog dialog;
    EXPECT_EQ(RunModal(dialog), kDialogOk);
    EXPECT_EQ(dialog.seen_by_handler, "Probe");
    EXPECT_EQ(RunModal(dialog), kDialogCancel);  // script used up: cancelled
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_EQ(host.ModalNames(), (std::vector<std::string>{"Probe", "Probe"}));
}

TEST(RecordingHostTest, FileAndPrintDialogsTakeTheScriptedAnswersThenCancel) {
    RecordingHost host;
    ScopedHost scope(host);
    host.AnswerFile("/loads/CASES.L01");
    host.AnswerFile(std::nullopt);
    PrintSettings chosen;
    chosen.output_file = "/tmp/out.pdf";
    chosen.from_page = 2;
    chosen.to_page = 3;
    host.AnswerPrint(chosen);

    FileDialogRequest request;
    request.title = "Open";
    request.filters = {{"Load files", "*.L01"}};
    EXPECT_EQ(ChooseFile(request), std::optional<std::string>("/loads/CASES.L01"));
    EXPECT_EQ(ChooseFile(request), std::nullopt);
    EXPECT_EQ(ChooseFile(request), std::nullopt);

    PrintSettings settings;
    settings.max_page = 3;
    EXPECT_TRUE(ChoosePrinter(PrintDialogKind::Print, settings));
    EXPECT_EQ(settings.output_file, "/tmp/out.pdf");
    EXPECT_EQ(settings.from_page, 2);
    PrintSettings untouched;
    EXPECT_FALSE(ChoosePrinter(PrintDialogKind::Setup, untouched));
    EXPECT_TRUE(untouched.output_file.empty());

    ASSERT_EQ(host.Calls().size(), 5u);
    EXPECT_EQ(host.Calls()[0].kind, RecordingHost::Call::FileDialog);
    EXPECT_EQ(host.Calls()[0].file.title, "Open");
    EXPECT_EQ(host.Calls()[3].kind, RecordingHost::Call::PrintDialog);
    EXPECT_EQ(host.Calls()[3].print.max_page, 3);  // what the dialog was offered
    EXPECT_EQ(host.Calls()[4].print_kind, PrintDialogKind::Setup);
}

TEST(RecordingHostTest, FontAndColourDialogsRecordWhereTheyStartAndTakeTheScriptedAnswersThenCancel) {
    RecordingHost host;
    ScopedHost scope(host);
    host.AnswerFont(FontChoice{"Courier New", 10.5, true});
    host.AnswerFont(std::nullopt);
    host.AnswerColour(0x0000FFu);
    const FontChoice start{"Arial", 12, false};
    EXPECT_EQ(ChooseFont(start), (FontChoice{"Courier New", 10.5, true}));
    EXPECT_EQ(ChooseFont(start), std::nullopt);  // scripted cancel
    EXPECT_EQ(ChooseFont(start), std::nullopt);  // script used up
    EXPECT_EQ(ChooseColour(0xFAFFFFu), std::optional<uint32_t>(0x0000FFu));
    EXPECT_EQ(ChooseColour(0x123456u), std::nullopt);

    ASSERT_EQ(host.Calls().size(), 5u);
    EXPECT_EQ(host.Calls()[0].kind, RecordingHost::Call::FontDialog);
    EXPECT_EQ(host.Calls()[0].font, start);
    EXPECT_EQ(host.Calls()[3].kind, RecordingHost::Call::ColourDialog);
    EXPECT_EQ(host.Calls()[3].colour, 0xFAFFFFu);
    EXPECT_EQ(host.Calls()[4].colour, 0x123456u);
}

TEST(RecordingHostTest, DesktopOpensAreRecordedAndSucceedUnlessTold) {
    RecordingHost host;
    ScopedHost scope(host);
    EXPECT_TRUE(OpenWithDesktop("/opt/dovo/stackpad.chm"));
    host.SetDesktopOpenResult(false);
    EXPECT_FALSE(OpenWithDesktop("/x.chm"));
    EXPECT_EQ(host.DesktopOpens(), (std::vector<std::string>{"/opt/dovo/stackpad.chm", "/x.chm"}));
}

// A host written before the dialog hooks still builds; nobody answers its dialogs.
TEST(HostDefaultsTest, DialogHooksCancelAndNothingIsOpened) {
    struct OldHost : Host {
        MsgAnswer MessageBox(const MessageBoxRequest&) override { return MsgAnswer::Ok; }
        void Beep() override {}
        [[noreturn]] void EndProgram(int code) override { throw EndProgramRequested(code); }
    } old;
    ScopedHost scope(old);
    ProbeDialog dialog;
    EXPECT_EQ(RunModal(dialog), kDialogCancel);
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_EQ(ChooseFile(FileDialogRequest{}), std::nullopt);
    PrintSettings settings;
    EXPECT_FALSE(ChoosePrinter(PrintDialogKind::Print, settings));
    EXPECT_FALSE(OpenWithDesktop("/x"));
    EXPECT_EQ(ChooseFont(FontChoice{"Arial", 12, false}), std::nullopt);
    EXPECT_EQ(ChooseColour(0), std::nullopt);
}

TEST(WorkAreaTest, TheWorkAreaIsOnTheScreensPlaceOnTheDesktop) {
    RecordingHost host;
    ScopedHost scope(host);
    // An 800 x 600 screen right of a 1920 pixel wide one and 100 pixels down, with a bar of 40 at its right edge.
    ScreenInfo screen = ScreenFromGeometry({1920, 100, 2720, 700}, {1920, 100, 2680, 700}, 96, 24);
    host.SetScreen(screen);
    EXPECT_EQ(GetWorkArea(), (PixelRect{1920, 100, 1920 + 760, 700}));
    screen.taskbar_auto_hide = true;  // a bar that hides itself leaves the whole screen
    host.SetScreen(screen);
    EXPECT_EQ(GetWorkArea(), (PixelRect{1920, 100, 2720, 700}));
}

// A window with its frame within the work area. A window started as large as the work area (the load editor's, before
// it is maximised) gives the frame its room: with no frame, as without a window manager, it fills the work area.
TEST(WorkAreaTest, AWindowWithItsFrameKeepsWithinTheWorkArea) {
    const FrameMargins title_bar{1, 20, 1, 5};  // a window manager's frame: a title bar, borders and a bottom grip
    const struct {
        const char* name;
        PixelRect window;
        FrameMargins frame;
        PixelRect area;
        PixelRect fitted;
    } cases[] = {
        {"as large as the area, no frame", {0, 0, 1280, 800}, {}, {0, 0, 1280, 800}, {0, 0, 1280, 800}},
        {"as large as the area, 1280 x 800", {0, 0, 1280, 800}, title_bar, {0, 0, 1280, 800}, {1, 20, 1279, 795}},
        {"as large as the area, 1024 x 768", {0, 0, 1024, 768}, title_bar, {0, 0, 1024, 768}, {1, 20, 1023, 763}},
        // 1920 x 1200 at a scale factor of 2: the frame in the layout's pixels too.
        {"as large as the area, scale factor 2", {0, 0, 960, 600}, {1, 10, 1, 3}, {0, 0, 960, 600}, {1, 10, 959, 597}},
        {"as large as the area below a top bar", {0, 30, 1280, 800}, title_bar, {0, 30, 1280, 800}, {1, 50, 1279, 795}},
        {"as large as the area right of a left bar on a second screen",
         {1320, 0, 2560, 1024},
         title_bar,
         {1320, 0, 2560, 1024},
         {1321, 20, 2559, 1019}},
        {"off the right and bottom edges", {900, 600, 1300, 900}, title_bar, {0, 0, 1280, 800}, {879, 495, 1279, 795}},
        {"larger than the area, off the top", {-50, -30, 1500, 900}, title_bar, {0, 0, 1280, 800}, {1, 20, 1279, 795}},
        {"within the area", {100, 100, 500, 400}, title_bar, {0, 0, 1280, 800}, {100, 100, 500, 400}},
        {"an area smaller than the frame", {0, 0, 300, 200}, title_bar, {0, 0, 2, 25}, {0, 0, 300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitWithinArea(c.window, c.frame, c.area), c.fitted);
    }
}
