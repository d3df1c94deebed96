// The frame both exporters share: command tokens, the start and end of a run in the exchange file and the log, and
// the failure handler.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "dovo/exportkit/exporter_run.hpp"
#include "dovo/gk/guards.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/file_lock.hpp"
#include "dovo/win/profile.hpp"
#include "temp_install.hpp"

namespace {

using namespace dovo::exportkit;
using dovo::test_support::ReadAll;
using dovo::test_support::WriteAll;
namespace fs = std::filesystem;

struct TokenCase {
    std::string text;
    std::vector<std::string> tokens;  // tokens 1..n; the rest must be empty
};

void PrintTo(const TokenCase& c, std::ostream* os) { *os << dovo::test_support::SafeLabel(c.text); }

class CommandTokenCases : public ::testing::TestWithParam<TokenCase> {};

TEST_P(CommandTokenCases, SplitAtDoubleQuotes) {
    const CommandTokens tokens(GetParam().text);
    for (int k = 1; k <= 10; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        const std::string expected = i < GetParam().tokens.size() ? GetParam().tokens[i] : "";
        EXPECT_EQ(tokens[k], expected) << "token " << k << " of [" << GetParam().text << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandTokenCases,
    ::testing::Values(
        TokenCase{"", {}}, TokenCase{"   ", {}},
        TokenCase{"  /EXPORTFILE=/tmp/a b.xml  ", {"/EXPORTFILE=/tmp/a b.xml"}},  // no quote: trimmed rest
        TokenCase{"abc\"/EXPORTFILE=x\"", {"abc", "/EXPORTFILE=x"}},              // closing quote, nothing after
        TokenCase{"abc \" /EXPORTFILE=x \"", {"abc ", " /EXPORTFILE=x "}},        // ended tokens keep blanks
        TokenCase{"abc \" /EXPORTFILE=x ", {"abc ", "/EXPORTFILE=x"}},            // the rest is trimmed
        TokenCase{"\"\"x", {"", "", "x"}},                                        // empty tokens
        TokenCase{"1\"2\"3\"4\"5\"6\"7\"8\"9\"10\"", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}}));

TEST(CommandTokens, AnEleventhTokenIsSubscriptOutOfRange) {
    for (const std::string text : {"1\"2\"3\"4\"5\"6\"7\"8\"9\"10\"11", "1\"2\"3\"4\"5\"6\"7\"8\"9\"10\"11\""}) {
        try {
            CommandTokens tokens(text);
            FAIL() << text;
        } catch (const dovo::win::SuiteError& e) {
            EXPECT_EQ(e.number, dovo::win::kSubscriptOutOfRange);
        }
    }
}

const ExporterNames kNames{"Sample", "Sample.log", "SampleUtilityReturns"};

class ExporterRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteAll(install.Home() / "dvsetup.ini", "[Paths]\r\nTutor=" + install.Home().string() + "/Tutor/\r\n");
        WriteAll(Exchange(), "[general]\r\nActiveConnection=1\r\n[SampleUtilityReturns]\r\nsuccess=1\r\nold=x\r\n");
    }
    fs::path Exchange() const { return install.WinDir() / "dvExt.ini"; }
    std::string Log() const { return ReadAll(install.Home() / "Sample.log"); }
    bool LogExists() const { return fs::exists(install.Home() / "Sample.log"); }

    dovo::test_support::TempInstall install;
    dovo::gk::ScopedLog kernel_log_;  // the run points the kernel's logger at its log; undone after each test
};

TEST_F(ExporterRunTest, SuccessWritesTheReturnsSectionAndLeavesNoLog) {
    std::string tutor_seen;
    const int code = RunExporter(kNames, [&](ExportKit& kit, const ExporterStart& start) {
        tutor_seen = start.TutorPath;
        EXPECT_EQ(start.AppFolder, install.Home().string() + "/");
        EXPECT_EQ(start.ExchangeFile, install.WinDir().string() + "/dvext.ini");
        // While the steps run, the log holds the line that survives a crash.
        EXPECT_EQ(ReadAll(kit.LogPath), "Sample utility crashed unexpectedly.\r\n");
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(tutor_seen, install.Home().string() + "/Tutor/");
    EXPECT_FALSE(LogExists());
    const std::string log_path = install.Home().string() + "/Sample.log";
    EXPECT_EQ(ReadAll(Exchange()), "[general]\r\nActiveConnection=1\r\n[SampleUtilityReturns]\r\nlogfile=" + log_path +
                                       "\r\nsuccess=1\r\n[SkidbookUtility]\r\nActiveCon=0\r\n");
}

TEST_F(ExporterRunTest, RecordedFailureGoesToTheLogWithoutSuccess) {
    const int code = RunExporter(kNames, [](ExportKit& kit, const ExporterStart&) { kit.RecordError("bad"); });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(Log(), "bad\r\n");
    const std::string exchange = Exchange().string();
    EXPECT_EQ(dovo::win::GetProfileString("SampleUtilityReturns", "success", "none", exchange), "none");
    EXPECT_EQ(dovo::win::GetProfileString("SkidbookUtility", "ActiveCon", "none", exchange), "0");
}

TEST_F(ExporterRunTest, FailureWithoutMessageLeavesNoLog) {
    // A writer that could not save sets the flag without a message: the log is deleted and not written again.
    const int code = RunExporter(kNames, [](ExportKit& kit, const ExporterStart&) { kit.ErrorFlag = true; });
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(LogExists());
    const std::string exchange = Exchange().string();
    EXPECT_EQ(dovo::win::GetProfileString("SampleUtilityReturns", "success", "none", exchange), "none");
    EXPECT_EQ(dovo::win::GetProfileString("SkidbookUtility", "ActiveCon", "none", exchange), "0");
}

TEST_F(ExporterRunTest, FailureHandlerLogsOneLineAndSkipsTheEnd) {
    const int code = RunExporter(kNames, [](ExportKit& kit, const ExporterStart&) {
        kit.RecordError("recorded before");
        throw dovo::win::SuiteError(dovo::win::kOverflow, "Overflow");
    });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(Log(), "Error Code=6 Overflow\r\n");
    const std::string exchange = Exchange().string();
    EXPECT_EQ(dovo::win::GetProfileString("SampleUtilityReturns", "success", "none", exchange), "none");
    EXPECT_EQ(dovo::win::GetProfileString("SkidbookUtility", "ActiveCon", "none", exchange), "none");
}

TEST_F(ExporterRunTest, NoExchangeFileAndNoSetupLogBothEntryZeroFirst) {
    fs::remove(Exchange());
    fs::remove(install.Home() / "dvsetup.ini");
    bool steps_ran_with_error = false;
    const int code = RunExporter(kNames, [&](ExportKit& kit, const ExporterStart& start) {
        steps_ran_with_error = kit.ErrorFlag && start.TutorPath.empty();
    });
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(steps_ran_with_error);
    EXPECT_EQ(Log(),
              "Sample utility requires dovo pack to work. If you have dovo pack installed, open and close dovo pack "
              "to establish a link.\r\nSample utility is in an invalid location\r\n");
    // The exchange file is created in the user's suite folder with ActiveCon only.
    EXPECT_EQ(ReadAll(install.UserConfig() / "dovo pack" / "dvext.ini"), "[SkidbookUtility]\r\nActiveCon=0\r\n");
}

TEST_F(ExporterRunTest, EmptyTutorPath) {
    WriteAll(install.Home() / "dvsetup.ini", "[Paths]\r\nTutor=\r\n");
    EXPECT_EQ(RunExporter(kNames, [](ExportKit&, const ExporterStart&) {}), 1);
    EXPECT_EQ(Log(), "Invalid Tutor Path. Run 'MENDO32.exe' to fix problem.\r\n");
}

// Another process holds the exchange file's lock (as any user who may read the lock file can) past the bound: the
// run fails at once, before its steps, with the busy file in its log, and the exchange file stays as it was.
TEST_F(ExporterRunTest, ABusyExchangeFileFailsTheRun) {
    const std::string before = ReadAll(Exchange());
    const int holder = open((Exchange().string() + ".lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    const dovo::win::ScopedLockWait short_wait(std::chrono::milliseconds(200));
    bool steps_ran = false;
    const int code = RunExporter(kNames, [&](ExportKit&, const ExporterStart&) { steps_ran = true; });
    close(holder);
    EXPECT_EQ(code, 2);
    EXPECT_FALSE(steps_ran);
    EXPECT_EQ(Log(), "Error Code=75 Path/File access error: " + install.WinDir().string() +
                         "/dvext.ini (busy: another process holds its lock)\r\n");
    EXPECT_EQ(ReadAll(Exchange()), before);
}

}  // namespace
