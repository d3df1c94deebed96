#pragma once
// A temporary installation for running the real skidbook program: its own program folder (DOVO_HOME) with
// dvsetup.ini and the tutor folder, its own Windows folder (DOVO_WINDIR) with the exchange file, registry file
// (DOVO_REGISTRY), home and XDG folders, and an output folder. The program runs as a child process with exactly
// this environment, so the test process's own settings never leak in. Everything is removed at the end.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pallet_files.hpp"
#include "run_program.hpp"
#include "temp_install.hpp"

namespace dovo::skidbook::test {

namespace fs = std::filesystem;

using dovo::test_support::ReadAll;
using dovo::test_support::ReplaceAll;
using dovo::test_support::WriteAll;

class Installation : public dovo::test_support::InstallFolders {
public:
    Installation() : InstallFolders("skidbook-test-") {
        fs::create_directories(Tutor());
        fs::create_directories(Out());
        fs::create_directories(Root() / "runtime");
        fs::permissions(Root() / "runtime", fs::perms::owner_all);
    }

    fs::path Tutor() const { return Home() / "Tutor"; }
    fs::path Out() const { return Root() / "out"; }
    // Where the exchange file lies when the Windows folder holds none: the user's suite folder.
    fs::path UserSuiteFolder() const { return UserConfig() / "dovo pack"; }
    fs::path Log() const { return Home() / "skidbook.log"; }

    // dvsetup.ini with the given [Paths] Tutor line (nullopt: no Tutor key), CR LF lines.
    void WriteSetup(const std::optional<std::string>& tutor) const {
        std::string text = "[Paths]\r\nProgram=" + Home().string() + "/\r\n";
        if (tutor) {
            text += "Tutor=" + *tutor + "\r\n";
        }
        text += "[International]\r\nUnits=0\r\n";
        WriteAll(Home() / "dvsetup.ini", text);
    }
    void WriteSetup() const { WriteSetup(Tutor().string() + "/"); }

    // The exchange file as the suite's main program leaves it: picture settings, a live link and the returns of an
    // earlier run, which the exporter must clear.
    void WriteExchange(const std::string& settings = "units=0\r\n") const {
        WriteAll(WinDir() / "dvExt.ini", "[SkidbookUtility]\r\n" + settings +
                                             "ActiveCon=1\r\n[SkidbookUtilityReturns]\r\nsuccess=1\r\n"
                                             "logfile=old.log\r\n[Other]\r\nkept=yes\r\n");
    }

    void AddFile(const std::string& name, const std::string& bytes) const { WriteAll(Tutor() / name, bytes); }

    // Runs the program with these arguments; returns its exit code (-1 when it did not end normally,
    // dovo::test_support::kTimedOut when it was still running after a minute and had to be killed).
    int Run(const std::vector<std::string>& args, const std::map<std::string, std::string>& extra_env = {}) const {
        std::map<std::string, std::string> env = {
            {"DOVO_HOME", Home().string()},
            {"DOVO_WINDIR", WinDir().string()},
            {"DOVO_REGISTRY", Registry().string()},
            {"HOME", UserHome().string()},
            {"XDG_CONFIG_HOME", UserConfig().string()},
            {"QT_QPA_PLATFORM", "offscreen"},
            {"XDG_RUNTIME_DIR", (Root() / "runtime").string()},
            {"LC_ALL", "C"},
        };
        for (const char* pass : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
            if (const char* value = std::getenv(pass)) {
                env[pass] = value;
            }
        }
        for (const auto& [name, value] : extra_env) {
            env[name] = value;
        }
        return dovo::test_support::RunProgram(SKIDBOOK_EXE, args, &env, Root(), std::chrono::minutes(1));
    }

    // A text with the installation's root in place of @ROOT@.
    std::string Expand(const std::string& text) const { return ReplaceAll(text, "@ROOT@", Root().string()); }
    // The reverse, for writing expected files.
    std::string Generalise(const std::string& text) const { return ReplaceAll(text, Root().string(), "@ROOT@"); }
};

}  // namespace dovo::skidbook::test
