#pragma once
// A temporary installation for exporter tests: its own program folder (DOVO_HOME), Windows folder (DOVO_WINDIR),
// registry file (DOVO_REGISTRY) and home (HOME, XDG_CONFIG_HOME), all under one scratch folder that is removed at
// the end. The environment is restored when the object goes away.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace dovo::testing {

class ScopedEnv {
public:
    void Set(const std::string& name, const std::optional<std::string>& value)
    {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    ~ScopedEnv()
    {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

inline std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteAll(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class TempInstall {
public:
    TempInstall()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "dovo-test-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(Home());
        std::filesystem::create_directories(WinDir());
        std::filesystem::create_directories(UserConfig());
        env_.Set("DOVO_HOME", Home().string());
        env_.Set("DOVO_WINDIR", WinDir().string());
        env_.Set("DOVO_REGISTRY", (WinDir() / "registry.ini").string());
        env_.Set("HOME", (root_ / "user").string());
        env_.Set("XDG_CONFIG_HOME", (root_ / "user" / ".config").string());
        env_.Set("XDG_DATA_HOME", std::nullopt);
    }
    ~TempInstall()
    {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempInstall(const TempInstall&) = delete;
    TempInstall& operator=(const TempInstall&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Home() const { return root_ / "install"; }
    std::filesystem::path WinDir() const { return root_ / "windows"; }
    std::filesystem::path UserConfig() const { return root_ / "user" / ".config"; }
    ScopedEnv& Env() { return env_; }

private:
    std::filesystem::path root_;
    ScopedEnv env_;
};

} // namespace dovo::testing

namespace dovo::testing {

// A parameter's printed form for test names: CTest shows it, so only letters, digits and '_' are kept.
inline std::string SafeLabel(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        out.push_back(keep ? c : '_');
    }
    return out.empty() ? std::string("empty") : out;
}

} // namespace dovo::testing
