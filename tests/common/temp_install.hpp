#pragma once
// Temporary installations: a program folder, a Windows folder and a home under one root made for the test and
// removed at the end. TempInstall also points this process's environment at them (DOVO_HOME, DOVO_WINDIR,
// DOVO_REGISTRY, HOME, XDG_CONFIG_HOME; XDG_DATA_HOME unset) and restores it when it goes away.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "scratch.hpp"

namespace dovo::test_support {

class InstallFolders {
public:
    explicit InstallFolders(const std::string& prefix = "dovo-test-") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::filesystem::filesystem_error("cannot make a temporary installation", pattern,
                                                    std::error_code(errno, std::generic_category()));
        }
        root_ = pattern;
        std::filesystem::create_directories(Home());
        std::filesystem::create_directories(WinDir());
        std::filesystem::create_directories(UserConfig());
    }
    ~InstallFolders() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    InstallFolders(const InstallFolders&) = delete;
    InstallFolders& operator=(const InstallFolders&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Home() const { return root_ / "install"; }
    std::filesystem::path WinDir() const { return root_ / "windows"; }
    std::filesystem::path UserHome() const { return root_ / "user"; }
    std::filesystem::path UserConfig() const { return UserHome() / ".config"; }
    std::filesystem::path Registry() const { return WinDir() / "registry.ini"; }

private:
    std::filesystem::path root_;
};

class TempInstall : public InstallFolders {
public:
    TempInstall() {
        env_.Set("DOVO_HOME", Home().string());
        env_.Set("DOVO_WINDIR", WinDir().string());
        env_.Set("DOVO_REGISTRY", Registry().string());
        env_.Set("HOME", UserHome().string());
        env_.Set("XDG_CONFIG_HOME", UserConfig().string());
        env_.Set("XDG_DATA_HOME", std::nullopt);
    }

    EnvGuard& Env() { return env_; }

private:
    EnvGuard env_;
};

}  // namespace dovo::test_support
