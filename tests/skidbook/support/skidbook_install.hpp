#pragma once
// A temporary installation for running the real skidbook program: its own program folder (DOVO_HOME) with
// dvsetup.ini and the tutor folder, its own Windows folder (DOVO_WINDIR) with the exchange file, registry file
// (DOVO_REGISTRY), home and XDG folders, and an output folder. The program runs as a child process with exactly
// this environment, so the test process's own settings never leak in. Everything is removed at the end.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pallet_fixtures.hpp"

namespace dovo::skidbook_test {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteAll(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

class Installation {
public:
    Installation()
    {
        std::string pattern = (fs::temp_directory_path() / "skidbook-test-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        fs::create_directories(Home() / "Tutor");
        fs::create_directories(WinDir());
        fs::create_directories(Out());
        fs::create_directories(UserConfig());
        fs::create_directories(root_ / "runtime");
        fs::permissions(root_ / "runtime", fs::perms::owner_all);
    }
    ~Installation()
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    const fs::path& Root() const { return root_; }
    fs::path Home() const { return root_ / "install"; }
    fs::path Tutor() const { return Home() / "Tutor"; }
    fs::path WinDir() const { return root_ / "windows"; }
    fs::path Out() const { return root_ / "out"; }
    fs::path UserConfig() const { return root_ / "user" / ".config"; }
    // Where the exchange file lies when the Windows folder holds none: the user's suite folder.
    fs::path UserSuiteFolder() const { return UserConfig() / "dovo pack"; }
    fs::path Log() const { return Home() / "skidbook.log"; }

    // dvsetup.ini with the given [Paths] Tutor line (nullopt: no Tutor key), CR LF lines.
    void WriteSetup(const std::optional<std::string>& tutor) const
    {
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
    void WriteExchange(const std::string& settings = "units=0\r\n") const
    {
        WriteAll(WinDir() / "dvExt.ini", "[SkidbookUtility]\r\n" + settings +
                                             "ActiveCon=1\r\n[SkidbookUtilityReturns]\r\nsuccess=1\r\n"
                                             "logfile=old.log\r\n[Other]\r\nkept=yes\r\n");
    }

    void AddFile(const std::string& name, const std::string& bytes) const { WriteAll(Tutor() / name, bytes); }

    // Runs the program with these arguments; returns its exit code (-1 when it did not end normally).
    int Run(const std::vector<std::string>& args, const std::map<std::string, std::string>& extra_env = {}) const
    {
        std::map<std::string, std::string> env = {
            {"DOVO_HOME", Home().string()},
            {"DOVO_WINDIR", WinDir().string()},
            {"DOVO_REGISTRY", (WinDir() / "registry.ini").string()},
            {"HOME", (root_ / "user").string()},
            {"XDG_CONFIG_HOME", UserConfig().string()},
            {"QT_QPA_PLATFORM", "offscreen"},
            {"XDG_RUNTIME_DIR", (root_ / "runtime").string()},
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
        std::vector<std::string> env_text;
        for (const auto& [name, value] : env) {
            env_text.push_back(name + "=" + value);
        }
        std::vector<std::string> argv_text{SKIDBOOK_EXE};
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::vector<char*> argv, envp;
        for (auto& a : argv_text) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        for (auto& e : env_text) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);

        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(root_.c_str()) != 0) {
                _exit(126);
            }
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A text with the installation's root in place of @ROOT@.
    std::string Expand(const std::string& text) const { return ReplaceAll(text, "@ROOT@", root_.string()); }
    // The reverse, for writing expected files.
    std::string Generalise(const std::string& text) const { return ReplaceAll(text, root_.string(), "@ROOT@"); }

private:
    fs::path root_;
};

} // namespace dovo::skidbook_test
