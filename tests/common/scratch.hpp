#pragma once
// Small helpers shared by the test suites: a scratch folder per test, whole-file reads and writes, text
// replacement, and environment variables set for one test and put back afterwards.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace dovo::test_support {

// A fresh folder under the temp folder, named after the running test, removed with everything in it at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "dovo_") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = prefix;
        if (info) {
            name += std::string(info->test_suite_name()) + "_" + info->name();
        }
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        name.resize(std::min<std::size_t>(name.size(), 120));  // long parameter names stay within a file name
        name += "_" + std::to_string(std::random_device{}());
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of an entry as text, with '/' between the parts.
    std::string operator/(const std::string& rel) const { return (path_ / rel).string(); }
    // Writes an entry (its folders made as needed) and gives its path as text.
    std::string Write(const std::string& rel, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// The whole file as bytes; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Writes the bytes as the whole file, making its folder first.
inline void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    if (!path.parent_path().empty()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ScratchFolder::Write(const std::string& rel, const std::string& bytes) const {
    WriteAll(path_ / rel, bytes);
    return (path_ / rel).string();
}

// The names of a folder's entries, sorted.
inline std::vector<std::string> EntryNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every occurrence of `from` replaced by `to`, left to right, never rescanning replaced text.
inline std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Sets or unsets environment variables for one test and puts the old values back afterwards.
class EnvGuard {
public:
    EnvGuard() = default;
    ~EnvGuard() {
        for (const auto& [name, old] : saved_) {
            if (old) {
                setenv(name.c_str(), old->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    void Set(const std::string& name, const std::optional<std::string>& value) {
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
    void Unset(const std::string& name) { Set(name, std::nullopt); }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// A parameter's printed form for test names: CTest shows it, so only letters, digits and '_' are kept.
inline std::string SafeLabel(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        out.push_back(keep ? c : '_');
    }
    return out.empty() ? std::string("empty") : out;
}

}  // namespace dovo::test_support
