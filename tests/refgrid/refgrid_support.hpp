#pragma once
// Helpers for the RefGrid tests: an installation made from the bundled sample, and running the real program.
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "temp_install.hpp"

extern char** environ;

namespace dovo::test {

// Copies the sample installation into the program folder of a temporary installation, with its own folders in
// dvsetup.ini, and gives the Windows folder an exchange file as the suite's main program leaves it.
inline void CopySampleInstall(TempInstall& install)
{
    namespace fs = std::filesystem;
    fs::copy(DOVO_SAMPLE_INSTALL, install.Home(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path setup = install.Home() / "dvsetup.ini";
    WriteAll(setup, ReplaceAll(ReadAll(setup), "@INSTALL@", install.Home().string()));
    WriteAll(install.WinDir() / "dvExt.ini", "[general]\r\nActiveConnection=1\r\n");
}

// Runs a program with the given arguments in the current environment; returns its exit code (-1 when it did not
// end normally).
inline int RunProgram(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    for (auto& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// An expected file of tests/data/refgrid with "@HOME@" standing for the program folder.
inline std::string Expected(const std::string& name, const std::string& home = {})
{
    return ReplaceAll(ReadAll(std::filesystem::path(DOVO_TEST_DATA_DIR) / "refgrid" / name), "@HOME@", home);
}

} // namespace dovo::test
