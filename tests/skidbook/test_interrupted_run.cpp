// A picture run killed at any moment leaves every file whole: each picture and the catalogue is either the one of
// the run before or the complete new one, never a part of either; what the killed run leaves besides is only our
// temporary files, which the next run sweeps. The pictures and the catalogue share one sync, so the kill test is the
// proof that doing without a sync per file gave nothing of that away.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dovo/win/paths.hpp"
#include "skidbook_install.hpp"

namespace {

namespace fs = std::filesystem;
using dovo::skidbook::test::Installation;
using dovo::test_support::PalletFileBytes;
using dovo::test_support::ReadAll;

constexpr int kPallets = 120;
// Every pallet (no standard switch), the catalogue, the pictures.
const std::vector<std::string> kArgs = {"", "/EXPORTFILE=@ROOT@/out/catalogue.xml", "/ENABLETHUMBNAIL"};

std::vector<std::string> Args(const Installation& in) {
    std::vector<std::string> args;
    for (const std::string& a : kArgs) {
        args.push_back(in.Expand(a));
    }
    return args;
}

// The pallet files of one generation: the second changes every size, so every picture changes.
void PutPallets(const Installation& in, int generation) {
    for (int i = 0; i < kPallets; ++i) {
        in.AddFile("P" + std::to_string(1000 + i) + ".pa4",
                   PalletFileBytes(2, "Pallet " + std::to_string(i), 0, 1000 + 5 * i + 100 * generation, 800 + 3 * i,
                                   144, 25));
    }
}

// Every file of the output folder by name, with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = ReadAll(entry.path());
    }
    return files;
}

// Starts the program with the installation's environment; the caller ends it.
pid_t Start(const Installation& in) {
    std::vector<std::string> env_text = {"DOVO_HOME=" + in.Home().string(),
                                         "DOVO_WINDIR=" + in.WinDir().string(),
                                         "DOVO_REGISTRY=" + in.Registry().string(),
                                         "HOME=" + in.UserHome().string(),
                                         "XDG_CONFIG_HOME=" + in.UserConfig().string(),
                                         "QT_QPA_PLATFORM=offscreen",
                                         "XDG_RUNTIME_DIR=" + (in.Root() / "runtime").string(),
                                         "LC_ALL=C"};
    for (const char* pass : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(pass)) {
            env_text.push_back(std::string(pass) + "=" + value);
        }
    }
    std::vector<std::string> argv_text = {SKIDBOOK_EXE};
    for (const std::string& a : Args(in)) {
        argv_text.push_back(a);
    }
    std::vector<char*> argv;
    std::vector<char*> envp;
    for (auto& a : argv_text) {
        argv.push_back(a.data());
    }
    for (auto& e : env_text) {
        envp.push_back(e.data());
    }
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(in.Root().c_str()) != 0) {
            _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

TEST(InterruptedRun, AKilledPictureRunLeavesEveryFileWhole) {
    Installation in;
    in.WriteSetup();
    in.WriteExchange();

    // The new generation's complete files, from a whole run.
    PutPallets(in, 1);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(in.Run(Args(in)), 0);
    const auto whole_run = std::chrono::steady_clock::now() - started;
    const std::map<std::string, std::string> fresh = Files(in.Out());
    ASSERT_EQ(fresh.size(), std::size_t(kPallets) + 1);

    for (int k = 1; k <= 7; ++k) {
        // The old generation in place, as a run before left it.
        fs::remove_all(in.Out());
        fs::create_directories(in.Out());
        PutPallets(in, 0);
        in.WriteExchange();
        ASSERT_EQ(in.Run(Args(in)), 0);
        const std::map<std::string, std::string> old = Files(in.Out());

        // The new generation, killed an eighth, two eighths, ... of a whole run in.
        PutPallets(in, 1);
        in.WriteExchange();
        const pid_t pid = Start(in);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(whole_run * k / 8);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        int complete_new = 0;
        const std::map<std::string, std::string> left = Files(in.Out());
        for (const auto& [name, bytes] : left) {
            if (dovo::win::IsTemporaryFileName(name)) {
                continue;  // ours, swept by the next run
            }
            const auto was = old.find(name);
            const auto will = fresh.find(name);
            const bool is_old = was != old.end() && was->second == bytes;
            const bool is_new = will != fresh.end() && will->second == bytes;
            // The export-file write test at the start empties the old catalogue, writes a test line and deletes it
            // (callers rely on a failed run leaving no catalogue): a kill just then leaves its probe.
            const bool probe = name == "catalogue.xml" && (bytes.empty() || bytes == "test\r\n");
            EXPECT_TRUE(is_old || is_new || probe) << name << " after " << k << "/8 of a run";
            complete_new += is_new && !is_old;
        }
        // The catalogue is there only when whole: old or new. Every picture it names is there, and new.
        const auto catalogue = left.find("catalogue.xml");
        if (catalogue != left.end() && catalogue->second == fresh.at("catalogue.xml")) {
            EXPECT_EQ(complete_new, kPallets + 1) << k;
        }

        // The next run finishes the job and leaves none of our temporary files.
        in.WriteExchange();
        ASSERT_EQ(in.Run(Args(in)), 0);
        EXPECT_EQ(Files(in.Out()), fresh) << k;
    }
}

}  // namespace
